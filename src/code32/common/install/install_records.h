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
};

namespace install_record_key {
constexpr WCHAR kDrvInstTime[] = u"DrvInstTime";
constexpr WCHAR kDrvFirstInstTime[] = u"DrvFirstInstTime";
constexpr WCHAR kDrvInstType[] = u"DrvInstType";
constexpr WCHAR kDrvInstVersion[] = u"DrvInstVersion";
}  // namespace install_record_key

// The driver version ("2.23"): the FileVersion text of the model record.
const WCHAR* GetInstalledDriverVersion();
// Compares two "major.minor" versions split at their last '.': TRUE when the first is not older.
bool IsVersionNotOlder(const WCHAR* version, const WCHAR* reference);

// In per-user settings mode, writes the record of an install of the type into the settings INI of
// the scope (the printer's section); TRUE outside that mode, FALSE when the path cannot be built.
BOOL WriteInstallRecord(HANDLE printer, int installType, int scope);
// What the per-user settings need after the machine's last install (states above); FALSE only
// when memory runs out.
BOOL CompareInstallRecords(HANDLE printer, uint16_t* state);

}  // namespace tavl
