// The loop over a bundle's listed preset or quality files: expand, put in place, add to the list,
// fill and remove the settings-folder copy.
#include "common/preset_install/install_lists.h"

#include "common/base/path_pieces.h"
#include "common/context/printer_context.h"
#include "common/files/driver_file_update.h"
#include "common/files/file_ops.h"
#include "common/files/settings_folders.h"
#include "common/ini/ini_access.h"
#include "common/preset_install/condition_options.h"
#include "common/preset_install/path_macros.h"
#include "common/preset_install/settings_file_copy.h"
#include "common/settings_files/preset_list.h"
#include "common/settings_files/settings_file_mask.h"
#include "common/settings_files/settings_file_transfer.h"
#include "common/settings_files/user_list_files.h"
#include "common/system/printer_paths.h"
#include "platform/base/win32.h"

namespace tavl {
namespace {

// Walks the numbered file entries of a bundle's section and runs the steps chosen by the flags on
// them. The two public functions share one loop, InstallListedFiles, and give it a ListKind and an
// AddStep for what differs between the lists. The loop expands an entry, derives its
// settings-folder copy, then adds, fills, copies and removes in that order. The user's list must
// be settled before the loop starts, because entries are appended behind whatever it then holds.
constexpr size_t kNameChars = 260;

// What differs between the preset and the quality lists.
struct ListKind {
    const WCHAR* countKey;
    const WCHAR* entryFormat;
    uint32_t part;
    // Key set to "1" in the bundle's own section once an install INI run has succeeded.
    const WCHAR* doneKey;
};
constexpr ListKind kPresetFiles{u"NumDeficonfiles", u"Deficonfiles%u", kPartPreset, u"DrvInstPresetDone"};
constexpr ListKind kQualityFiles{u"NumDefqualityfiles", u"Defqualityfiles%u", kPartQuality, u"DrvInstQualityDone"};

// One listed file of the loop.
struct ListedFile {
    unsigned index;             // 1 ... n
    WCHAR listed[kPathChars];   // the expanded listed path
    WCHAR copy[kPathChars];     // its settings-folder copy
};

// Adds the listed file to its list; false when the list is full and the loop must end.
using AddStep = bool (*)(const ListedFile& file, const WCHAR* section, uint32_t flags, PrinterContext* context,
                         int& count, int oldCount, const PresetRow* oldRows);

// The [disable] test comes first, so the conditions of a file switched off for this driver are not
// evaluated.
bool HoldsForDriver(const WCHAR* file, PrinterContext* context) {
    return IsSettingsFileEnabled(file, context) && EvaluateConditionOptions(file, context);
}

// Without kInstallCheck the [disable] test alone decides. With it the conditions must hold too; an
// INI run then adds the file outright, a refresh only when the old rows lack it. The count tracks
// the list length for the loop: starting at 14, the first added file makes 15 and the loop goes
// on, the next makes 16 and the answer is false.
bool AddPreset(const ListedFile& file, const WCHAR* section, uint32_t flags, PrinterContext* context, int& count,
               int oldCount, const PresetRow* oldRows) {
    // ReadPresetNameAndComment is given no size and may fill 260 characters, so these buffers must
    // not shrink.
    WCHAR name[kNameChars] = {};
    WCHAR comment[kNameChars] = {};
    ReadPresetNameAndComment(file.listed, section, name, comment);
    const WCHAR* settingsIni = GetSettingsIniPath(context);
    bool added = false;
    if (flags & kInstallCheck) {
        if (HoldsForDriver(file.listed, context)) {
            if (flags & kInstallFromIni) {
                InstallPresetEntry(settingsIni, file.copy, name, comment, flags, context);
                added = true;
            } else if (!FindPresetByFileName(file.copy, oldCount, oldRows, nullptr) && file.index != 1 &&
                       (flags & kInstallRefresh)) {
                // Reached only in a refresh, for a file that is not the first entry (index counts
                // from 1) and whose name FindPresetByFileName did not find among the old rows.
                InstallPresetEntry(settingsIni, file.copy, name, comment, flags, context);
                added = true;
                // A copy whose header the settings-file read refuses (version, machine or
                // language) is filled again from the listed file.
                if (!IsSettingsFileHeaderCurrent(file.copy, kPartPreset, context)) {
                    CopySettingsFile(file.copy, file.listed, kPartPreset, context);
                }
            }
        }
    } else if (IsSettingsFileEnabled(file.listed, context)) {
        InstallPresetEntry(settingsIni, file.copy, name, comment, flags, context);
        added = true;
    }
    if (added) ++count;
    return !(added && count >= kPresetInstallLimit);
}

// Answers true each time and leaves the count alone, so the quality loop runs to its last entry;
// AppendQualityEntry keeps the stored count itself.
bool AddQuality(const ListedFile& file, const WCHAR* section, uint32_t, PrinterContext* context, int&, int,
                const PresetRow*) {
    WCHAR name[kNameChars] = {};
    ReadQualityName(file.listed, section, name);
    AppendQualityEntry(context, file.copy, name[0] ? name : u"NoName");
    return true;
}

// The copy step: the listed file from the driver directory, then its settings-folder copy.
BOOL CopyListedFile(const ListedFile& file, const ListKind& kind, uint32_t flags, PrinterContext* context) {
    const WCHAR* sourceName = FindFileNamePart(file.listed);
    BOOL result = InstallDriverFile(file.listed, sourceName, kUpdateRefresh, context);
    if (!result && (flags & kInstallFromIni)) result = InstallDriverFile(file.listed, sourceName, kUpdateRefresh, context);
    // A missing copy is tested for its version after the attempt to place it: a placed file that
    // carries "TstVersion" is left as it is, anything else is filled from the listed file.
    if (!FileExists(file.copy)) {
        result = TRUE;
        if (flags & kInstallFromIni) result = InstallDriverFile(file.copy, sourceName, kUpdateWhenMissing, context);
        if (!HasSettingsFileVersion(file.copy, context)) CopySettingsFile(file.copy, file.listed, kind.part, context);
        return TRUE;
    }
    // The result still speaks of putting the listed file in place; the outcome of this fill does
    // not enter it.
    if (!(flags & kInstallKeep)) CopySettingsFile(file.copy, file.listed, kind.part, context);
    return result;
}

BOOL InstallListedFiles(const WCHAR* bundle, const WCHAR* section, uint32_t flags, PrinterContext* context,
                        const ListKind& kind, AddStep add, int count, int oldCount, const PresetRow* oldRows) {
    const int listed = ReadIniInt(section, kind.countKey, kAbsentIniNumber, bundle);
    // A bundle without a list counts as success, but returns before the done marker is written.
    if (listed == kAbsentIniNumber || listed <= 0) return TRUE;
    if (!IsFullPath(GetSettingsIniPath(context))) return FALSE;
    BOOL result = TRUE;
    // The count is positive here, so the cast keeps its value.
    const unsigned last = static_cast<unsigned>(std::min(listed, kMostListedFiles));
    for (unsigned j = 1; j <= last; ++j) {
        ListedFile file{j, {}, {}};
        WCHAR key[32];
        FormatWide(key, 32, kind.entryFormat, j);
        ReadIniString(section, key, u"", file.listed, kPathChars, bundle);
        // An empty or refused entry is passed over without touching the result, so gaps in the
        // numbering do no harm: with Deficonfiles2 missing, Deficonfiles3 is still handled.
        if (!file.listed[0] || !ExpandInstallFilePath(file.listed, kPathChars, context)) continue;
        if (!BuildDefaultPresetPath(file.copy, file.listed, kPathChars, context)) continue;
        if (!AcceptInstallFile(file.copy, context)) continue;
        if (flags & kInstallAdd) {
            if (!add(file, section, flags, context, count, oldCount, oldRows)) break;
            if (flags & kInstallFill) CopySettingsFile(file.copy, file.listed, kind.part, context);
        }
        if (flags & kInstallCopy) result = CopyListedFile(file, kind, flags, context);
        if (flags & kInstallRemove) DeleteFileForced(file.copy);
    }
    // The result starts as TRUE and only the copy step changes it, so a run without kInstallCopy
    // is marked done as well.
    if ((flags & kInstallFromIni) && result) WriteIniString(section, kind.doneKey, u"1", bundle);
    return result;
}

}  // namespace

BOOL InstallPresetFiles(const WCHAR* bundle, const WCHAR* section, uint32_t flags, PrinterContext* context,
                        int oldCount, const PresetRow* oldRows) {
    if (!bundle || !section || !context) return FALSE;
    // A refresh, or an INI run that checks conditions, appends to the list as it stands; other
    // adding runs start from a cleared one.
    const bool keepList = (flags & kInstallRefresh) || ((flags & kInstallFromIni) && (flags & kInstallCheck));
    if ((flags & kInstallAdd) && !keepList) ClearPresetList(context);
    // Must follow the clearing, since this count is where the limit of 16 starts from.
    const int count = GetPresetCount(context);
    if (count >= kPresetInstallLimit) return TRUE;
    return InstallListedFiles(bundle, section, flags, context, kPresetFiles, AddPreset, count, oldCount, oldRows);
}

// The list is rebuilt from the bundle on each adding run, even when the caller asks for a refresh.
// The zero counts and null rows are placeholders for arguments AddQuality does not use.
BOOL InstallQualityFiles(const WCHAR* bundle, const WCHAR* section, uint32_t flags, PrinterContext* context) {
    if (!bundle || !section || !context) return FALSE;
    if (flags & kInstallAdd) ClearQualityList(context);
    const uint32_t qualityFlags = flags & ~(kInstallCheck | kInstallRefresh);
    return InstallListedFiles(bundle, section, qualityFlags, context, kQualityFiles, AddQuality, 0, 0, nullptr);
}

}  // namespace tavl
