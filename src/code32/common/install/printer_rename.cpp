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

// Where the printer's section waits, whole, while the rename's install steps rewrite the section
// of its new name; followed by the new name.
constexpr WCHAR kStagedPrefix[] = u"DrvRenameKept ";

std::u16string StagedSectionName(const WCHAR* newName) { return std::u16string(kStagedPrefix) + newName; }

// Whether the section carries the printer's mark.
bool HoldsMark(const WCHAR* ini, const WCHAR* section, const WCHAR* printerMark) {
    WCHAR found[kInstallMarkChars] = {};
    ReadIniString(section, install_record_key::kDrvInstMark, u"", found, kInstallMarkChars, ini);
    return WideCompare(found, printerMark) == 0;
}

// The printer's section of the settings INI takes the new name's place, marked with the rename,
// unless it already did for this rename; true when it did now. The printer's section is the old
// name's, unless that one carries another printer's mark: then the one the printer's mark names
// (printerMark), under whatever name an earlier rename left it.
bool CarrySectionOnce(const WCHAR* ini, const WCHAR* oldName, const WCHAR* newName, const WCHAR* printerMark) {
    const std::u16string mark = NextRenameMark(ini, oldName);
    WCHAR carried[kNameSlotChars + 16] = {};
    ReadIniString(newName, rename_key::kRenameMark, u"", carried, kNameSlotChars + 16, ini);
    if (mark == carried) return false;
    std::u16string source = oldName;
    if (printerMark != nullptr && printerMark[0] != 0 && !HoldsMark(ini, oldName, printerMark) &&
        !HoldsMark(ini, oldName, u"")) {
        // The old name's section is another printer's (one that took the name since): the
        // printer's own is where its mark is, if anywhere.
        source = HoldsMark(ini, newName, printerMark)
                     ? std::u16string(newName)
                     : SectionMarkedAs(ini, install_record_key::kDrvInstMark, printerMark, oldName);
    }
    // A section of the new name that another printer still needs (as after two printers swapped
    // names) moves to the name the printer's leaves.
    if (!source.empty()) CarrySectionTo(ini, source.c_str(), newName, install_record_key::kDrvInstMark, printerMark);
    WriteRenameMark(ini, newName, oldName, mark);
    return true;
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
    WCHAR printerMark[kInstallMarkChars] = {};
    // The shared state is moved once, by a caller who may store the new name in printer data: the
    // driver's name, which a rename leaves as it was, is written again to find out. Any other
    // caller leaves the rest to that one.
    if (!StoreDriverNameValue(context->printer)) {
        ReadPrinterMark(context->printer, printerMark);
        if (!perUser && hadOldName) CarrySectionOnce(machineIni, oldName, newName, printerMark);
        return FALSE;
    }
    // A printer installed before printers were marked is marked now, by its section's old name.
    AdoptPrinterMark(context->printer, machineIni, hadOldName ? oldName : newName);
    ReadPrinterMark(context->printer, printerMark);

    // Each step can be done again: a process killed half-way leaves the printer's old name in its
    // printer data, so the next open repeats the rename's handling, and that name is stored last.
    bool recordCarried = false;
    {
        // The printer's settings section and its install record are in the machine scope.
        MachineScope scope(context);
        const std::u16string staged = StagedSectionName(newName);
        bool kept = SectionHoldsKeys(machineIni, staged.c_str());
        if (!kept) {
            // The printer's own section takes the new name's place whole, leftovers of a deleted
            // printer of that name giving way, together with its install record: a rename is not
            // an install, so the users' settings stay current. A section a caller who may not store
            // the name carried already (and its user may have changed since) stays as it is.
            if (hadOldName) {
                CarrySectionOnce(machineIni, oldName, newName, printerMark);
                CopyDeviceCacheSection(context, oldName, newName);
            }
            // What the section holds is what it holds after the rename: kept aside while the
            // model's bundle rewrites the section.
            kept = CopySectionAs(machineIni, newName, staged.c_str()) != FALSE;
        }
        WCHAR time[16] = {};
        ReadIniString(staged.c_str(), install_record_key::kDrvInstTime, u"", time, 16, machineIni);
        recordCarried = time[0] != 0;
        SyncPrinterIniKeys(context, 0, nullptr);
        // The bundle only fills in what the section lacked: a rename changes no setting, the lists
        // included. Where the file's bound refused to keep the section aside, the bundle does not
        // run, rather than rewrite settings that could not be put back.
        if (kept) {
            ApplyModelDefaultBundle(kInstallFill, kInstallEventRename, context);
            // A staged section not put back (the file's bound refused it) stays for the next open.
            if (!RestoreSectionOver(machineIni, staged.c_str(), newName)) return FALSE;
            WriteIniString(staged.c_str(), nullptr, nullptr, machineIni);
        }
        RepairUserFreeSizesAndStamps(context);
        SaveCommonModuleValues(newName, context);
    }
    // The record that decides is the printer data's, which the rename leaves as it was.
    if (!recordCarried && !HasPrinterInstallRecord(context->printer) &&
        !WriteInstallRecord(context->printer, kInstallTypeFull, kRecordMachine)) {
        return FALSE;
    }
    StorePrinterNameValue(context->printer);
    return TRUE;
}

}  // namespace tavl
