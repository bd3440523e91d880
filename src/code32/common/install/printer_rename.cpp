// Noticing a printer's new name and moving its per-name state.
#include "common/install/printer_rename.h"

#include <string>

#include "common/base/owned_handles.h"
#include "common/context/printer_context.h"
#include "common/files/folder_paths.h"
#include "common/ini/ini_access.h"
#include "common/install/install_defaults.h"
#include "common/install/install_needs.h"
#include "common/install/install_records.h"
#include "common/install/bundle_files.h"
#include "common/install/renamed_section.h"
#include "common/install/renamed_user_settings.h"
#include "common/preset_install/ini_section_copy.h"
#include "common/settings_files/user_list_files.h"
#include "common/system/printer_data.h"
#include "common/system/printer_identity.h"
#include "common/system/printer_paths.h"
#include "common/system/spooler_queries.h"
#include "common/system/system_tests.h"
#include "platform/base/kernel32.h"
#include "platform/base/wide_string.h"

namespace tavl {

namespace {

constexpr WCHAR kDeviceCacheIni[] = u"TV22J171.ini";
// Where the new name's lists wait while the model's bundle refills them.
constexpr WCHAR kKeptListsSection[] = u"TavlRenameKeptLists";

// The whole section of the old name in the device cache file copied under the new name, when the
// old one holds something; otherwise a deleted printer's section of the new name is dropped.
void CopyDeviceCacheSection(PrinterContext* context, const WCHAR* oldName, const WCHAR* newName) {
    WCHAR cacheIni[kPathChars] = {};
    if (!MakeMachineSettingsPath(cacheIni, kPathChars, kDeviceCacheIni, context) || cacheIni[0] == 0) return;
    WCHAR oldSection[kIniSectionChars] = {};
    WCHAR newSection[kIniSectionChars] = {};
    WideCopyN(oldSection, kIniSectionChars, oldName);
    WideCopyN(newSection, kIniSectionChars, newName);
    if (!CopyIniSection(cacheIni, EscapeIniSectionName(oldSection), cacheIni, EscapeIniSectionName(newSection))) {
        WriteIniString(newName, nullptr, nullptr, cacheIni);
    }
}

// Raises the machine-scope bit of the context's access word for its lifetime.
class MachineScope {
public:
    explicit MachineScope(PrinterContext* context) : area_(*context->workArea), saved_(area_.accessWord) {
        area_.accessWord |= kAccessMachineScope;
    }
    ~MachineScope() { area_.accessWord = saved_; }
    MachineScope(const MachineScope&) = delete;
    MachineScope& operator=(const MachineScope&) = delete;

private:
    ContextWorkArea& area_;
    uint32_t saved_;
};

// The old name's section of the settings INI takes the new name's place, marked with the rename,
// unless it already did for this rename; true when it did now.
bool CarrySectionOnce(const WCHAR* ini, const WCHAR* oldName, const WCHAR* newName) {
    const std::u16string mark = NextRenameMark(ini, oldName);
    WCHAR carried[kNameSlotChars + 16] = {};
    ReadIniString(newName, rename_key::kRenameMark, u"", carried, kNameSlotChars + 16, ini);
    if (mark == carried) return false;
    ReplaceWithOldSection(ini, oldName, newName);
    WriteRenameMark(ini, newName, oldName, mark);
    return true;
}

// A copy of a section under another name (both unescaped).
void CopySectionAs(const WCHAR* ini, const WCHAR* name, const WCHAR* copyName) {
    WCHAR section[kIniSectionChars] = {};
    WideCopyN(section, kIniSectionChars, name);
    WCHAR copy[kIniSectionChars] = {};
    WideCopyN(copy, kIniSectionChars, copyName);
    CopyIniSection(ini, EscapeIniSectionName(section), ini, EscapeIniSectionName(copy));
}

}  // namespace

BOOL HandlePrinterRename(PrinterContext* context) {
    if (context == nullptr || context->workArea == nullptr || IsRemotePrinter(context)) return FALSE;
    WCHAR newName[kNameSlotChars] = {};
    WideCopyN(newName, kNameSlotChars, GetPrinterName(context));
    WCHAR oldName[kNameSlotChars] = {};
    const bool known = LoadPrinterNameValue(context->printer, oldName, context);
    oldName[kNameSlotChars - 1] = 0;
    if (known && WideCompareNoCase(oldName, newName) == 0) return FALSE;
    const bool hadOldName = known && oldName[0] != 0;
    WCHAR machineIni[kPathChars] = {};
    {
        MachineScope scope(context);
        WideCopyN(machineIni, kPathChars, GetSettingsIniPath(context));
    }
    // The user's own settings follow the printer whoever opens it: in per-user mode the user's
    // section, else the printer's section of the machine settings INI, once.
    FollowRenameInUserSettings(context->printer);
    const bool perUser = IsPerUserSettingsMode(context->printer);
    // The shared state is moved once, by a caller who may store the new name in printer data: the
    // driver's name, which a rename leaves as it was, is written again to find out. Any other
    // caller leaves the rest to that one.
    if (!StoreDriverNameValue(context->printer)) {
        if (!perUser && hadOldName) CarrySectionOnce(machineIni, oldName, newName);
        return FALSE;
    }

    bool recordCarried = false;
    {
        // The printer's settings section and its install record are in the machine scope.
        MachineScope scope(context);
        bool carriedNow = false;
        if (hadOldName) {
            // The printer's own section takes the new name's place whole, leftovers of a deleted
            // printer of that name included, together with the old name's install record: a rename
            // is not an install, so the users' settings stay current.
            carriedNow = CarrySectionOnce(machineIni, oldName, newName);
            WCHAR time[16] = {};
            ReadIniString(newName, install_record_key::kDrvInstTime, u"", time, 16, machineIni);
            recordCarried = time[0] != 0;
            CopyDeviceCacheSection(context, oldName, newName);
        }
        // Lists a user changed under the new name since its section was carried stay theirs.
        const bool keepNewLists = hadOldName && !carriedNow;
        if (keepNewLists) CopySectionAs(machineIni, newName, kKeptListsSection);
        SyncPrinterIniKeys(context, 0, nullptr);
        ApplyModelDefaultBundle(kInstallFill, kInstallEventRename, context);
        // The model's bundle has just refilled the lists under the new name; the printer's own
        // lists take their place again.
        if (keepNewLists) {
            CarryUserListsOver(machineIni, kKeptListsSection, newName);
            WriteIniString(kKeptListsSection, nullptr, nullptr, machineIni);
        } else if (hadOldName) {
            CarryUserListsOver(machineIni, oldName, newName);
        }
        RepairUserFreeSizesAndStamps(context);
        SaveCommonModuleValues(newName, context);
    }
    if (!recordCarried && !WriteInstallRecord(context->printer, kInstallTypeFull, kRecordMachine)) return FALSE;
    StorePrinterNameValue(context->printer);
    return TRUE;
}

}  // namespace tavl
