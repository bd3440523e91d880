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
// Which printer of its name a section belongs to: "<number of printers of the name>:<time of the
// printer's first install>", written when a printer is installed for the first time and carried
// into each user's section by the user's install records.
constexpr WCHAR kDrvInstMark[] = u"DrvInstMark";
}  // namespace install_record_key

// The driver version ("2.23"): the FileVersion text of the model record.
const WCHAR* GetInstalledDriverVersion();
// Compares two "major.minor" versions split at their last '.': TRUE when the first is not older.
bool IsVersionNotOlder(const WCHAR* version, const WCHAR* reference);

// For a printer the driver has never installed (no "TAVLPrinterName" in its printer data): the
// machine settings INI's section of its name (a deleted printer's of that name) is dropped, and the
// new section is marked as the next printer of that name. TRUE when the printer was new.
BOOL StartNewPrinterSection(HANDLE printer);

// In per-user settings mode, writes the record of an install of the type into the settings INI of
// the scope (the printer's section); TRUE outside that mode, FALSE when the path cannot be built.
BOOL WriteInstallRecord(HANDLE printer, int installType, int scope);
// What the per-user settings need after the machine's last install (states above); FALSE only
// when memory runs out.
BOOL CompareInstallRecords(HANDLE printer, uint16_t* state);

}  // namespace tavl
