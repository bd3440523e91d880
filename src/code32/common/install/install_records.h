// The install records of per-user settings mode ("DrvInstTime", "DrvFirstInstTime", "DrvInstType",
// "DrvInstVersion") and their comparison after a driver upgrade.
#pragma once

#include <cstdint>

#include "platform/base/win_types.h"

namespace tavl {

// Install types.
enum : int {
    kInstallTypeFull = 1,
    kInstallTypeRepair = 2,
    kInstallTypePendingSection = 3,
};
// Record scopes: the machine settings INI, the per-user one, the machine one with the first time.
enum : int {
    kRecordMachine = 0,
    kRecordUser = 1,
    kRecordFirstInstall = 2,
};
// States of CompareInstallRecords.
enum : uint16_t {
    kUserRecordCurrent = 0,
    kUserNeedsMigration = 1,
    kUserNeedsReinstallIfOlder = 2,
    kUserNeedsReinstall = 3,
    kUserRecordMissing = 4,
    // The user's section of the printer's name is another printer's: a deleted printer's of that
    // name, the printer having been added again since.
    kUserSectionOfOtherPrinter = 5,
};

namespace install_record_key {
constexpr WCHAR kDrvInstTime[] = u"DrvInstTime";
constexpr WCHAR kDrvFirstInstTime[] = u"DrvFirstInstTime";
constexpr WCHAR kDrvInstType[] = u"DrvInstType";
constexpr WCHAR kDrvInstVersion[] = u"DrvInstVersion";
// Which printer a section belongs to: "<number of printers of the name>:<time of the printer's
// first install>:<its name then>", made when a printer is installed for the first time and kept in
// the printer's data, where only the administrators and the spooler write; copied into the
// printer's section of the machine settings INI and into each user's section of the printer.
constexpr WCHAR kDrvInstMark[] = u"DrvInstMark";
}  // namespace install_record_key

// The room a mark is read into.
constexpr size_t kInstallMarkChars = 320;

// The driver version ("2.23"): the FileVersion text of the model record.
const WCHAR* GetInstalledDriverVersion();
// Compares two "major.minor" versions split at their last '.': TRUE when the first is not older.
bool IsVersionNotOlder(const WCHAR* version, const WCHAR* reference);

// The printer's mark as its printer data keeps it; false (mark empty) when it has none.
bool ReadPrinterMark(HANDLE printer, WCHAR (&mark)[kInstallMarkChars]);
// For a printer being added (no "TAVLPrinterName", no mark and no default device mode in its printer
// data, which only the administrators and the spooler write): the machine settings INI's section of
// its name (a deleted printer's of that name) is dropped, and the printer gets the mark of the next
// printer of that name. TRUE when the printer was new. A printer installed before, by a driver that
// kept no name or no mark in printer data, keeps its section and gets a mark (the section's, when
// it has one), when the caller may write printer data.
BOOL StartNewPrinterSection(HANDLE printer);
// Gives a printer without a mark in its printer data the mark of its section of the machine
// settings INI (section: the name its settings are under), else a new one written there too.
// Nothing for a caller who may not write printer data.
void AdoptPrinterMark(HANDLE printer, const WCHAR* machineIni, const WCHAR* section);

// In per-user settings mode, writes the record of an install of the type into the settings INI of
// the scope (the printer's section); TRUE outside that mode, FALSE when the path cannot be built.
// The machine's record ("DrvInstTime", "DrvFirstInstTime", "DrvInstType", "DrvInstVersion") goes
// into the printer's data too, for a caller who may write it (the administrators and the spooler).
BOOL WriteInstallRecord(HANDLE printer, int installType, int scope);
// Whether the printer's data keeps the machine's install record.
bool HasPrinterInstallRecord(HANDLE printer);
// Writes the machine's install record the printer's data keeps into the section of the settings
// INI: the times it keeps, and its driver version, or none when it keeps none. A user's copy of the
// machine settings INI takes the record from there, not from the shared file it was copied from.
void CopyPrinterInstallRecord(HANDLE printer, const WCHAR* ini, const WCHAR* section);
// What the per-user settings need after the machine's last install (states above); FALSE only
// when memory runs out. The machine's record is the one the printer's data keeps (a connection's:
// the one of its client's machine settings INI); the copy in the shared machine settings INI, which
// every user may write, decides nothing.
BOOL CompareInstallRecords(HANDLE printer, uint16_t* state);

}  // namespace tavl
