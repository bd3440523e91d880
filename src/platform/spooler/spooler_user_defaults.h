// The printers' default device modes the spooler keeps: the global one (PRINTER_INFO_8, the
// printer key's "Default DevMode") and each user's own (PRINTER_INFO_9, in the user's registry).
#pragma once

#include <string>
#include <vector>

#include "platform/base/win_types.h"

namespace tavl::platform::spooler {

// The user's default device mode of the printer as stored (empty when the user has none or it is
// not sound).
std::vector<BYTE> LoadUserDefaultDevMode(const std::u16string& printerName);
// Stores the device mode (DevModeBytes of it) as the user's default of the printer; null removes
// it. A Win32 error code.
DWORD StoreUserDefaultDevMode(const std::u16string& printerName, const DEVMODEW* devMode);

}  // namespace tavl::platform::spooler
