// The steps of a scenario export after the bundle was saved.
#include "common/scenario/scenario_export.h"

#include <string>

#include "common/base/path_pieces.h"
#include "common/context/printer_context.h"
#include "common/context/printer_context_open.h"
#include "common/ini/ini_access.h"
#include "common/paper/free_size_entries.h"
#include "common/paper/stamp_entries.h"
#include "common/paper/user_list_sections.h"
#include "common/preset_install/ini_section_copy.h"
#include "common/preset_install/install_lists.h"
#include "common/scenario/package_names.h"
#include "common/scenario/scenario_header.h"
#include "common/settings_files/printer_level_transfer.h"
#include "common/settings_files/preset_list.h"
#include "common/settings_files/quality_list.h"
#include "common/settings_files/settings_file_header.h"
#include "common/settings_files/settings_file_mask.h"
#include "common/settings_files/user_list_files.h"
#include "common/system/printer_paths.h"
#include "platform/base/win32.h"

namespace tavl {
namespace {

constexpr size_t kValueChars = 520;
constexpr size_t kKeyChars = 40;
constexpr WCHAR kListMacro[] = u"%sysdir%";

// One list of the package: presets ("tsd", stamp S) or qualities ("tsq", stamp S+1).
struct PackageList {
    const WCHAR* countKey;  // in the bundle's language section
    const WCHAR* fileKey;   // "...%u" with 1, 2, ...
    const WCHAR* extension;
    int stampStep;
    bool presets;
};
constexpr PackageList kPresetFiles{u"NumDeficonfiles", u"Deficonfiles%u", u"tsd", 0, true};
constexpr PackageList kQualityFiles{u"NumDefqualityfiles", u"Defqualityfiles%u", u"tsq", 1, false};

// What every step of one export shares.
struct Package {
    PrinterContext* context;
    std::u16string folder;  // the package folder, without a trailing backslash
    PackageStamp stamp;     // S
    std::u16string language;
    std::u16string printerSection;  // the printer name escaped as a section name
    int presetCount;
    int qualityCount;
};

std::u16string Decimal(int value) {
    WCHAR text[16] = {};
    FormatWide(text, 16, u"%d", value);
    return text;
}

// The stamp S of a bundle named "T<stamp>1.tsb"; false for any other name.
bool ReadBundleStamp(const WCHAR* bundle, PackageStamp& stamp) {
    const std::u16string name(FindFileNamePart(bundle));
    if (name.size() != 12 || name[0] != u'T') return false;
    for (int i = 0; i < 6; ++i) {
        stamp[i] = name[1 + i];
        if (!(stamp[i] >= u'0' && stamp[i] <= u'9') && !(stamp[i] >= u'A' && stamp[i] <= u'Z')) return false;
    }
    stamp[6] = 0;
    return MakePackageFileName(stamp, 1, u"tsb") == name;
}

std::u16string PackageFileName(const Package& package, const PackageList& list, int index) {
    const PackageStamp stamp = list.stampStep ? StepPackageStamp(package.stamp, list.stampStep) : package.stamp;
    return MakePackageFileName(stamp, index, list.extension);
}

bool WriteValue(const Package& package, const WCHAR* key, const std::u16string& value, const WCHAR* file) {
    return WriteIniString(package.language.c_str(), key, value.c_str(), file);
}

// The bundle's list of one kind: its count and "%sysdir%<file name>" per entry.
bool WriteBundleList(const Package& package, const PackageList& list, int count, const WCHAR* bundle) {
    if (!WriteValue(package, list.countKey, Decimal(count), bundle)) return false;
    for (int i = 0; i < count; ++i) {
        WCHAR key[kKeyChars] = {};
        FormatWide(key, kKeyChars, list.fileKey, static_cast<unsigned>(i + 1));
        if (!WriteValue(package, key, kListMacro + PackageFileName(package, list, i), bundle)) return false;
    }
    return true;
}

// The custom-size and stamp sections of the per-printer settings INI, each copied whole.
bool CopyEntrySections(Package& package, const WCHAR* bundle, int count,
                       WCHAR* (*makeSection)(PrinterContext*, int, WCHAR (&)[kSectionChars])) {
    const WCHAR* settingsIni = GetSettingsIniPath(package.context);
    for (int i = 0; i < count; ++i) {
        WCHAR section[kSectionChars] = {};
        makeSection(package.context, i, section);
        if (!CopyIniSection(settingsIni, section, bundle, section)) return false;
    }
    return true;
}

bool WriteBundle(Package& package, const WCHAR* chosenPath, const WCHAR* bundle) {
    PrinterContext* context = package.context;
    if (!WriteBundleList(package, kPresetFiles, package.presetCount, bundle) ||
        !WriteBundleList(package, kQualityFiles, package.qualityCount, bundle) ||
        !WriteSettingsFileHeader(bundle, nullptr, context, package.language.c_str(), false)) {
        return false;
    }
    for (const SettingIdRange& range : kPrinterLevelRanges) {
        TransferItemRange(bundle, kPartWrite | kPartBundle, context, package.language.c_str(), range.first, range.last);
    }
    const int freeSizes = GetFreeSizeCount();
    const int stamps = GetStampCount(context);
    if (!WriteValue(package, kFreeSizeCountKey, Decimal(freeSizes), bundle) ||
        !WriteValue(package, kStampCountKey, Decimal(stamps), bundle) ||
        !CopyEntrySections(package, bundle, freeSizes, MakeFreeSizeSection) ||
        !CopyEntrySections(package, bundle, stamps, MakeStampSection)) {
        return false;
    }
    WriteScenarioHeader(bundle, context);
    return WriteIniString(kScenarioSection, u"DefaultTstName", chosenPath, bundle);
}

// One preset or quality file: the printer's section of the list entry's own settings file under the
// language code, its name (and comment), the condition sections of a preset, the header.
bool WriteListFile(Package& package, const PackageList& list, int index) {
    PrinterContext* context = package.context;
    const bool preset = list.presets;
    WCHAR key[kPresetKeyChars] = {};
    if (preset) {
        MakePresetKey(key, index, PresetKeyKind::Path);
    } else {
        MakeQualityListKey(key, index, false);
    }
    WCHAR source[kListPathChars] = {};
    ReadListEntryPath(context, key, source);
    const std::u16string target = package.folder + u"\\" + PackageFileName(package, list, index);
    if (!source[0] || !CopyIniSection(source, package.printerSection.c_str(), target.c_str(),
                                   package.language.c_str())) {
        return false;
    }
    WCHAR value[kValueChars] = {};
    if (preset) {
        ReadListValue(context, MakePresetKey(key, index, PresetKeyKind::Name), value, kValueChars);
        WriteValue(package, u"setname", value, target.c_str());
        ReadListValue(context, MakePresetKey(key, index, PresetKeyKind::Comment), value, kValueChars);
        WriteValue(package, u"setcomment", value, target.c_str());
        for (const WCHAR* section : {u"condition", u"disable"}) {
            CopyIniSection(source, section, target.c_str(), section);
        }
    } else {
        ReadListValue(context, MakeQualityListKey(key, index, true), value, kValueChars);
        WriteValue(package, u"qualityname", value, target.c_str());
    }
    return WriteScenarioHeader(target.c_str(), context) == 1;
}

bool WriteListFiles(Package& package, const PackageList& list, int count) {
    for (int i = 0; i < count; ++i) {
        if (!WriteListFile(package, list, i)) return false;
    }
    return true;
}

// The list file beside the chosen file: the bundle and every preset and quality file by full path.
bool WriteFileList(const Package& package, const WCHAR* chosenPath, const WCHAR* bundle) {
    WCHAR list[kPathChars] = {};
    if (!ReplaceFileExtension(list, chosenPath, u"lst")) return false;
    WriteScenarioHeader(list, package.context);
    bool written = WriteIniString(kScenarioSection, u"ZORVITAVLDriverFileList", u"1", list) &&
                   WriteIniString(kScenarioSection, u"DefaultTst", bundle, list);
    int other = 0;
    for (const auto& [kind, count] : {std::pair{&kPresetFiles, package.presetCount},
                                      std::pair{&kQualityFiles, package.qualityCount}}) {
        for (int i = 0; i < count && written; ++i) {
            WCHAR key[kKeyChars] = {};
            FormatWide(key, kKeyChars, u"OtherFiles%d", ++other);
            const std::u16string path = package.folder + u"\\" + PackageFileName(package, *kind, i);
            written = WriteIniString(kScenarioSection, key, path.c_str(), list);
        }
    }
    return written;
}

}  // namespace

int ExportScenarioPackage(const WCHAR* chosenPath, WCHAR* bundle, PrinterContext* context) {
    if (!chosenPath || !bundle || !context || !IsFullPath(bundle)) return 0;
    const WCHAR* language = GetFileLanguageSection(context);
    const WCHAR* printerName = GetPrinterSection(context);
    if (!language || !language[0] || !printerName || !printerName[0]) return 0;
    Package package{context, {}, {}, language, printerName, GetPresetCount(context), GetQualityCount(context)};
    if (!ReadBundleStamp(bundle, package.stamp)) return 0;
    // Each file of a list needs an index character of its own.
    if (package.presetCount < 0 || package.presetCount > kPackageIndexCount || package.qualityCount < 0 ||
        package.qualityCount > kPackageIndexCount) {
        return 0;
    }
    const std::u16string bundlePath(bundle);
    package.folder = bundlePath.substr(0, bundlePath.rfind(u'\\'));
    WCHAR section[kIniSectionChars + 1] = {};
    WideCopyN(section, kIniSectionChars + 1, package.printerSection.c_str());
    package.printerSection = EscapeIniSectionName(section);

    WriteScenarioHeader(chosenPath, context);
    const bool exported = WriteBundle(package, chosenPath, bundle) &&
                          WriteListFiles(package, kPresetFiles, package.presetCount) &&
                          WriteListFiles(package, kQualityFiles, package.qualityCount) &&
                          WriteFileList(package, chosenPath, bundle);
    return exported ? 1 : 0;
}

}  // namespace tavl
