// An install of a printer cut short and finished at a later open.
#include "common/install/unfinished_install.h"

#include <string>

#include "common/devmode/devmode_conversion.h"
#include "common/files/file_ops.h"
#include "common/ini/ini_access.h"
#include "common/install/install_needs.h"
#include "common/install/install_records.h"
#include "common/install/install_state_sync.h"
#include "common/install/installing_flag.h"
#include "common/install/printer_install.h"
#include "common/install/renamed_section.h"
#include "common/system/printer_data.h"
#include "common/system/printer_identity.h"
#include "common/system/printer_paths.h"
#include "common/system/settings_mutex.h"
#include "common/system/spooler_queries.h"
#include "common/system/system_tests.h"
#include "platform/base/wide_string.h"
#include "platform/spooler/winspool.h"

namespace tavl {

namespace {

// Where a user's section made while the install was unfinished waits while it is rebuilt.
constexpr WCHAR kKeptPrefix[] = u"DrvInstKept ";
// The values of a rebuilt section that are the rebuild's own, never put back.
constexpr const WCHAR* kRecordKeys[] = {install_record_key::kDrvInstTime,     install_record_key::kDrvFirstInstTime,
                                        install_record_key::kDrvInstType,     install_record_key::kDrvInstVersion,
                                        install_record_key::kDrvInstMark,     install_record_key::kDrvInstUnfinished,
                                        nullptr};

// The user's settings INI and the printer's section name; false when either cannot be had.
bool UserSection(HANDLE printer, WCHAR (&userIni)[kPathChars], WCHAR (&section)[kNameSlotChars]) {
    return BuildSettingsIniPath(userIni, kPathChars, 1, printer) && CopyPrinterInfoName(printer, section);
}

}  // namespace

void MarkInstallBegun(HANDLE printer) {
    if (IsRemotePrinterHandle(printer)) return;
    constexpr WCHAR kBegun[] = u"1";
    WritePrinterDataString(printer, kBegun, sizeof kBegun, install_record_key::kDrvInstUnfinished);
}

void MarkInstallWhole(HANDLE printer) {
    if (IsRemotePrinterHandle(printer)) return;
    DeletePrinterDataW(printer, const_cast<LPWSTR>(install_record_key::kDrvInstUnfinished));
}

bool IsInstallUnfinished(HANDLE printer) {
    if (IsRemotePrinterHandle(printer)) return false;
    WCHAR begun[4] = {};
    if (ReadPrinterDataText(printer, install_record_key::kDrvInstUnfinished, begun, 4) && begun[0] != 0) return true;
    // A printer the spooler added and the driver never installed (its process killed in between):
    // no mark, no name and no default device mode in its data, as StartNewPrinterSection tells a
    // new printer.
    WCHAR mark[kInstallMarkChars] = {};
    WCHAR name[kNameSlotChars] = {};
    return !ReadPrinterMark(printer, mark) && !LoadPrinterNameValue(printer, name, nullptr) &&
           HasPrinterDefaultDevMode(printer) == 0;
}

BOOL FinishUnfinishedInstall(HANDLE printer) {
    // The install is the printer's and its administrators': no other user's open runs it.
    if (!CheckAdministratorAccess()) return FALSE;
    // One open finishes it: another that waited for the mutex finds it whole.
    SettingsLock finishing;
    if (!IsInstallUnfinished(printer)) return TRUE;
    // The record of the first install, when the install cut short was the first.
    WCHAR first[16] = {};
    const bool installedBefore =
        ReadPrinterDataText(printer, install_record_key::kDrvFirstInstTime, first, 16) && first[0] != 0;
    // The printer's section of the machine settings INI, when it is the printer's own (it carries
    // the printer's mark), waits aside while the install runs again: what users saved in it
    // meanwhile (a workstation's users share it) is put back after.
    WCHAR machineIni[kPathChars] = {};
    WCHAR section[kNameSlotChars] = {};
    WCHAR mark[kInstallMarkChars] = {};
    WCHAR sectionMark[kInstallMarkChars] = {};
    // A printer the driver never installed has no mark: its section is one users made meanwhile
    // (marked so, without a printer's mark), else a deleted printer's, which gives way.
    std::u16string kept;
    if (BuildSettingsIniPath(machineIni, kPathChars, 0, printer) && CopyPrinterInfoName(printer, section)) {
        kept = std::u16string(kKeptPrefix) + section;
        ReadPrinterMark(printer, mark);
        ReadIniString(section, install_record_key::kDrvInstMark, u"", sectionMark, kInstallMarkChars, machineIni);
        WCHAR madeMeanwhile[4] = {};
        ReadIniString(section, install_record_key::kDrvInstUnfinished, u"", madeMeanwhile, 4, machineIni);
        const bool printers = mark[0] != 0 ? WideCompare(sectionMark, mark) == 0
                                           : sectionMark[0] == 0 && madeMeanwhile[0] != 0;
        SettingsLock lock;
        if (!SectionHoldsKeys(machineIni, kept.c_str()) && printers &&
            !CopySectionAs(machineIni, section, kept.c_str())) {
            return FALSE;
        }
    }
    bool installed = false;
    {
        InstallingFlagScope installing;
        SettingsLock lock;
        installed = InstallPrinterSettings(printer, nullptr, kInstallFull) != FALSE;
        if (installed && !kept.empty()) {
            installed = MergeSectionOver(machineIni, kept.c_str(), section, kRecordKeys) != FALSE;
            if (installed) WriteIniString(kept.c_str(), nullptr, nullptr, machineIni);
        }
    }
    return installed && WriteInstallRecord(printer, kInstallTypeFull, installedBefore ? kRecordMachine : kRecordFirstInstall)
               ? TRUE
               : FALSE;
}

BOOL WaitForUnfinishedInstall(HANDLE printer) {
    WCHAR section[kNameSlotChars] = {};
    WCHAR ini[kPathChars] = {};
    if (!IsPerUserSettingsMode(printer)) {
        // The users' settings are the printer's section of the machine settings INI.
        if (!BuildSettingsIniPath(ini, kPathChars, 0, printer) || !CopyPrinterInfoName(printer, section)) return TRUE;
    } else {
        if (!UserSection(printer, ini, section)) return TRUE;
        if (!FileExists(ini) && !MigrateUserLists(printer)) return FALSE;
    }
    SettingsLock lock;
    WCHAR marked[4] = {};
    if (ReadIniString(section, install_record_key::kDrvInstUnfinished, u"", marked, 4, ini) > 0) return TRUE;
    // A section another printer of the name left (its mark neither the printer's nor the one of the
    // machine's section the install has begun) is not one made meanwhile: the records set it aside.
    WCHAR sectionMark[kInstallMarkChars] = {};
    WCHAR printerMark[kInstallMarkChars] = {};
    WCHAR machineMark[kInstallMarkChars] = {};
    WCHAR machineIni[kPathChars] = {};
    ReadIniString(section, install_record_key::kDrvInstMark, u"", sectionMark, kInstallMarkChars, ini);
    ReadPrinterMark(printer, printerMark);
    if (BuildSettingsIniPath(machineIni, kPathChars, 0, printer)) {
        ReadIniString(section, install_record_key::kDrvInstMark, u"", machineMark, kInstallMarkChars, machineIni);
    }
    if (sectionMark[0] != 0 && WideCompare(sectionMark, printerMark) != 0 && WideCompare(sectionMark, machineMark) != 0) {
        return TRUE;
    }
    return WriteIniString(section, install_record_key::kDrvInstUnfinished, u"1", ini) ? TRUE : FALSE;
}

BOOL RebuildSectionOfUnfinishedInstall(HANDLE printer, bool* handled) {
    *handled = false;
    WCHAR userIni[kPathChars] = {};
    WCHAR section[kNameSlotChars] = {};
    if (!UserSection(printer, userIni, section) || !FileExists(userIni)) return TRUE;
    const std::u16string kept = std::u16string(kKeptPrefix) + section;
    WCHAR madeMeanwhile[4] = {};
    ReadIniString(section, install_record_key::kDrvInstUnfinished, u"", madeMeanwhile, 4, userIni);
    const bool rebuilding = SectionHoldsKeys(userIni, kept.c_str());
    if (madeMeanwhile[0] == 0 && !rebuilding) return TRUE;
    *handled = true;
    // The section waits aside until what it holds is back, so a process killed meanwhile loses
    // nothing: the next open finds it there and goes on.
    {
        SettingsLock lock;
        if (!rebuilding && !CopySectionAs(userIni, section, kept.c_str())) return FALSE;
        WriteIniString(section, nullptr, nullptr, userIni);
    }
    // Rebuilt as for a user who never had the printer's settings.
    if (!ReinstallForUser(printer, kUserRecordMissing)) return FALSE;
    SettingsLock lock;
    if (!MergeSectionOver(userIni, kept.c_str(), section, kRecordKeys)) return FALSE;
    WriteIniString(kept.c_str(), nullptr, nullptr, userIni);
    return TRUE;
}

}  // namespace tavl
