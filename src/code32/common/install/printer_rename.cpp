// Noticing a printer's new name and moving its per-name state.
#include "common/install/printer_rename.h"

#include "common/base/owned_handles.h"
#include "common/context/printer_context.h"
#include "common/files/folder_paths.h"
#include "common/ini/ini_access.h"
#include "common/install/install_defaults.h"
#include "common/install/install_needs.h"
#include "common/install/install_records.h"
#include "common/install/bundle_files.h"
#include "common/install/renamed_section.h"
#include "common/preset_install/ini_section_copy.h"
#include "common/settings_files/user_list_files.h"
#include "common/system/printer_data.h"
#include "common/system/printer_identity.h"
#include "common/system/printer_paths.h"
#include "common/system/spooler_queries.h"
#include "platform/base/kernel32.h"
#include "platform/base/wide_string.h"

namespace tavl {

namespace {

constexpr WCHAR kDeviceCacheIni[] = u"TV22J171.ini";

// The whole section of the old name in the device cache file copied under the new name, when the
// old one holds something.
void CopyDeviceCacheSection(PrinterContext* context, const WCHAR* oldName, const WCHAR* newName) {
    WCHAR cacheIni[kPathChars] = {};
    if (!MakeMachineSettingsPath(cacheIni, kPathChars, kDeviceCacheIni, context) || cacheIni[0] == 0) return;
    WCHAR oldSection[kIniSectionChars] = {};
    WCHAR newSection[kIniSectionChars] = {};
    WideCopyN(oldSection, kIniSectionChars, oldName);
    WideCopyN(newSection, kIniSectionChars, newName);
    CopyIniSection(cacheIni, EscapeIniSectionName(oldSection), cacheIni, EscapeIniSectionName(newSection));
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
    // The user's lists and settings live in the printer's section of the settings INI, in the
    // context's own scope (per user or machine) and in the machine scope the rename works in.
    WCHAR ownIni[kPathChars] = {};
    WideCopyN(ownIni, kPathChars, GetSettingsIniPath(context));
    if (hadOldName) AddMissingSectionKeys(ownIni, oldName, newName);
    {
        MachineScope scope(context);
        WCHAR machineIni[kPathChars] = {};
        WideCopyN(machineIni, kPathChars, GetSettingsIniPath(context));
        const bool twoFiles = WideCompareNoCase(ownIni, machineIni) != 0;
        SyncPrinterIniKeys(context, 0, nullptr);
        if (hadOldName) {
            CopyDeviceCacheSection(context, oldName, newName);
            if (twoFiles) AddMissingSectionKeys(machineIni, oldName, newName);
        }
        ApplyModelDefaultBundle(kInstallFill, kInstallEventRename, context);
        // The model's bundle has just refilled the lists under the new name; the printer's own
        // lists of its old name take their place again.
        if (hadOldName) {
            CarryUserListsOver(ownIni, oldName, newName);
            if (twoFiles) CarryUserListsOver(machineIni, oldName, newName);
        }
        RepairUserFreeSizesAndStamps(context);
        SaveCommonModuleValues(newName, context);
    }
    if (!WriteInstallRecord(context->printer, kInstallTypeFull, kRecordMachine)) return FALSE;
    StorePrinterNameValue(context->printer);
    StoreDriverNameValue(context->printer);
    return TRUE;
}

}  // namespace tavl
