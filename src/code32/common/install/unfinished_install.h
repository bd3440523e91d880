// An install of a printer cut short (its process killed half-way) and finished at a later open,
// keeping what users saved meanwhile.
#pragma once

#include "platform/base/win_types.h"

namespace tavl {

namespace install_record_key {
// In the printer's data: an install of the printer has begun and its machine record is not yet
// written. In a user's section of the printer: the section was made while the install was unfinished.
constexpr WCHAR kDrvInstUnfinished[] = u"DrvInstUnfinished";
}  // namespace install_record_key

// An install of the machine's settings of a printer of this machine begins (for a caller who may
// write the printer's data: the administrators and the spooler).
void MarkInstallBegun(HANDLE printer);
// The install's machine record is written: the install is whole.
void MarkInstallWhole(HANDLE printer);
// Whether an install of the printer began and was never made whole.
bool IsInstallUnfinished(HANDLE printer);

// At an open of a printer whose install was cut short: a caller who may administer the machine
// runs the printer's install again and writes its record. TRUE when the install is now whole.
BOOL FinishUnfinishedInstall(HANDLE printer);
// At an open by any other user meanwhile: in per-user settings mode the user takes her first copy of
// the machine's settings as they are; her section of the printer (the machine's, where users share
// the settings) is marked as made meanwhile.
BOOL WaitForUnfinishedInstall(HANDLE printer);
// The user's section of the printer made while its install was unfinished (or one being rebuilt
// since) is rebuilt as the finished install gives it, and what the user saved in it meanwhile is
// put back: the list entries the rebuilt lists lack, and every other value. TRUE when there was
// nothing to rebuild or the rebuild ended whole; *handled tells whether there was one.
BOOL RebuildSectionOfUnfinishedInstall(HANDLE printer, bool* handled);

}  // namespace tavl
