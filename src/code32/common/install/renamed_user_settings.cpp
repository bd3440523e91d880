// Rename marks and each user's settings following the printer to its new name.
#include "common/install/renamed_user_settings.h"

#include <vector>

#include "common/context/printer_context.h"
#include "common/files/file_ops.h"
#include "common/ini/ini_access.h"
#include "common/install/install_records.h"
#include "common/install/renamed_section.h"
#include "common/system/printer_data.h"
#include "common/system/printer_identity.h"
#include "common/system/printer_paths.h"
#include "common/system/settings_mutex.h"
#include "common/system/spooler_queries.h"
#include "common/system/system_tests.h"
#include "platform/base/wide_string.h"

namespace tavl {
namespace {

constexpr size_t kMarkChars = kNameSlotChars + 16;
// The most earlier names a user's settings are looked for under.
constexpr int kNameChainLimit = 64;

std::u16string ReadValue(const WCHAR* ini, const WCHAR* section, const WCHAR* key) {
    WCHAR value[kMarkChars] = {};
    ReadIniString(section, key, u"", value, kMarkChars, ini);
    return value;
}

bool HoldsKeys(const WCHAR* ini, const WCHAR* section) {
    WCHAR keys[8] = {};
    return ReadIniString(section, nullptr, u"", keys, 8, ini) > 0;
}

bool SameName(const std::u16string& a, const std::u16string& b) { return WideCompareNoCase(a.c_str(), b.c_str()) == 0; }

bool Seen(const std::vector<std::u16string>& names, const std::u16string& name) {
    for (const std::u16string& seen : names) {
        if (SameName(seen, name)) return true;
    }
    return false;
}

// The printer's earlier names, latest first, from the first one on through the machine's marks.
std::vector<std::u16string> EarlierNames(const WCHAR* machineIni, const std::u16string& current, std::u16string name) {
    std::vector<std::u16string> names{current};
    while (!name.empty() && !Seen(names, name) && static_cast<int>(names.size()) <= kNameChainLimit) {
        names.push_back(name);
        name = ReadValue(machineIni, name.c_str(), rename_key::kRenamedFrom);
    }
    names.erase(names.begin());
    return names;
}

// The earlier name whose section in the user's settings INI holds the user's latest settings: the
// first (latest) whose section followed the same rename as the machine's section of that name;
// else the latest the user has a section for (the user's settings under a name the printer had
// more than once). Empty when the user has none.
std::u16string LatestUserSection(const WCHAR* userIni, const WCHAR* machineIni, const std::vector<std::u16string>& names) {
    for (const std::u16string& name : names) {
        if (HoldsKeys(userIni, name.c_str()) &&
            ReadValue(userIni, name.c_str(), rename_key::kRenameMark) ==
                ReadValue(machineIni, name.c_str(), rename_key::kRenameMark)) {
            return name;
        }
    }
    for (const std::u16string& name : names) {
        if (HoldsKeys(userIni, name.c_str())) return name;
    }
    return {};
}

}  // namespace

std::u16string NextRenameMark(const WCHAR* machineIni, const WCHAR* oldName) {
    const std::u16string mark = ReadValue(machineIni, oldName, rename_key::kRenameMark);
    unsigned long count = 0;
    for (const char16_t c : mark) {
        if (c < u'0' || c > u'9' || count >= 100000000ul) break;
        count = count * 10 + static_cast<unsigned long>(c - u'0');
    }
    WCHAR number[16] = {};
    FormatWide(number, 16, u"%lu:", count + 1);
    return std::u16string(number) + oldName;
}

void WriteRenameMark(const WCHAR* machineIni, const WCHAR* newName, const WCHAR* oldName, const std::u16string& mark) {
    WriteIniString(newName, rename_key::kRenamedFrom, QuoteIniValue(oldName).c_str(), machineIni);
    WriteIniString(newName, rename_key::kRenameMark, QuoteIniValue(mark.c_str()).c_str(), machineIni);
}

bool FollowRenameInUserSettings(HANDLE printer) {
    if (!IsPerUserSettingsMode(printer) || IsRemotePrinterHandle(printer)) return false;
    WCHAR userIni[kPathChars] = {};
    WCHAR machineIni[kPathChars] = {};
    WCHAR name[kNameSlotChars] = {};
    if (!BuildSettingsIniPath(userIni, kPathChars, 1, printer) ||
        !BuildSettingsIniPath(machineIni, kPathChars, 0, printer) || !CopyPrinterInfoName(printer, name)) {
        return false;
    }
    WCHAR stored[kNameSlotChars] = {};
    const bool known = LoadPrinterNameValue(printer, stored, nullptr);
    stored[kNameSlotChars - 1] = 0;
    const bool pending = known && stored[0] != 0 && WideCompareNoCase(stored, name) != 0;
    // A user without a settings INI yet is left to the migration; a user whose settings INI is the
    // machine's has their section carried with the machine's.
    if (!FileExists(userIni) || WideCompareNoCase(userIni, machineIni) == 0) return pending;

    WCHAR printerMark[kInstallMarkChars] = {};
    ReadPrinterMark(printer, printerMark);
    SettingsLock lock;
    std::u16string mark;
    std::u16string first;
    if (pending) {
        // Renamed, and not yet handled by someone who may store the new name.
        mark = NextRenameMark(machineIni, stored);
        first = stored;
    } else {
        mark = ReadValue(machineIni, name, rename_key::kRenameMark);
        first = ReadValue(machineIni, name, rename_key::kRenamedFrom);
    }
    std::u16string source;
    const bool unfollowed = !mark.empty() && ReadValue(userIni, name, rename_key::kRenameMark) != mark;
    const std::u16string nameMark = ReadValue(userIni, name, install_record_key::kDrvInstMark);
    if (printerMark[0] != 0 && nameMark != printerMark && (unfollowed || !nameMark.empty() || !HoldsKeys(userIni, name))) {
        // The user's settings of the printer, under whatever name they were left (a second rename
        // before the first was handled, two printers that swapped names).
        source = SectionMarkedAs(userIni, install_record_key::kDrvInstMark, printerMark, name);
    }
    // A section of the name that carries the printer's own mark is the printer's: the rename
    // values of the shared INI, which every user may write, never replace it. Only the section of
    // the name the printer's data keeps from before a rename not yet handled takes its place, once,
    // while it has followed no rename (a first copy of the machine settings INI made meanwhile).
    const bool ownSection = printerMark[0] != 0 && nameMark == printerMark;
    const bool replaceable = !ownSection || (pending && ReadValue(userIni, name, rename_key::kRenameMark).empty());
    if (source.empty() && unfollowed && replaceable) {
        // Settings kept without the printer's mark: the user's section of the printer's latest
        // earlier name, found through the machine's marks, unless it carries another printer's mark
        // (a printer that took that name since).
        std::vector<std::u16string> names = EarlierNames(machineIni, name, first);
        if (ownSection && names.size() > 1) names.resize(1);
        source = LatestUserSection(userIni, machineIni, names);
        const std::u16string sourceMark =
            source.empty() ? std::u16string() : ReadValue(userIni, source.c_str(), install_record_key::kDrvInstMark);
        if (!sourceMark.empty() && sourceMark != printerMark) source.clear();
    }
    if (!source.empty() && !SameName(source, name)) {
        CarrySectionTo(userIni, source.c_str(), name, install_record_key::kDrvInstMark, printerMark);
    }
    if (unfollowed) {
        WriteIniString(name, rename_key::kRenameMark, QuoteIniValue(mark.c_str()).c_str(), userIni);
    }
    // The user's section is the printer's from now on, whatever name the printer takes.
    if (printerMark[0] != 0 && HoldsKeys(userIni, name) &&
        ReadValue(userIni, name, install_record_key::kDrvInstMark).empty()) {
        WriteIniString(name, install_record_key::kDrvInstMark, printerMark, userIni);
    }
    return pending;
}

}  // namespace tavl
