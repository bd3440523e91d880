// The one-key INI copy the installer's list copy and the model default lists use.
#pragma once

#include "platform/base/win_types.h"

namespace tavl {

// Key "ZORVIINFO" of section "PrinterInformation" of the source (260 characters, empty when
// absent) written, also when empty, into the same section and key of the target. TRUE.
BOOL CopyPrinterInformationKey(const WCHAR* target, const WCHAR* source);

}  // namespace tavl
