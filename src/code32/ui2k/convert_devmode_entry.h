// DrvConvertDevMode: the spooler's device-mode conversions, with the install work a driver default
// or a first conversion of the printer's stored default brings along.
#pragma once

#include "platform/base/win_types.h"

struct DEVMODEW;

namespace tavl {

// TRUE only when the conversion (and any install it needs) ended with status 1.
BOOL ConvertDevModeEntry(const WCHAR* printerName, DEVMODEW* input, DEVMODEW* output, DWORD* needed, DWORD mode);

}  // namespace tavl
