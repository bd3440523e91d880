// Registry values of the driver's identity under HKLM.
#pragma once

#include "platform/base/win_types.h"

// Registry values of the driver's identity under HKLM: the driver's own key, the print-log
// defaults, the spooler's driver files and the add-on and custom-setup switches.

namespace tavl {

// Reads a value of HKLM "SOFTWARE\ZORVI\TavlDrv" into at most sizeInBytes bytes; true on success.
bool ReadDriverRegistryValue(const WCHAR* valueName, void* buffer, DWORD sizeInBytes);
// Writes REG_SZ text of sizeInBytes bytes under HKLM "SOFTWARE\ZORVI\TavlDrv" (the key is created
// when missing); true on success.
bool WriteDriverRegistryValue(const WCHAR* valueName, const WCHAR* text, DWORD sizeInBytes);

// Reads a value of any HKLM key into at most sizeInBytes bytes; true on success.
bool ReadMachineRegistryValue(const WCHAR* keyName, const WCHAR* valueName, void* buffer,
                              DWORD sizeInBytes);
// Writes a value of the given type under any HKLM key (created when missing); true on success.
bool WriteMachineRegistryValue(const WCHAR* keyName, const WCHAR* valueName, const void* data,
                               DWORD sizeInBytes, DWORD type);

// The spooler's registered "Driver" file of a driver (Version-3 key from Windows 2000 on, else
// Version-2); true on success.
bool ReadDriverFileFromRegistry(const WCHAR* driverName, WCHAR* buffer, DWORD sizeInBytes);
// The registered "Help File" of a driver, tried once more under the Version-2 key; true on success.
bool ReadDriverHelpFileFromRegistry(const WCHAR* driverName, WCHAR* buffer, DWORD sizeInBytes);

// Writes "LogFileDirectory" (Windows folder + "\temp\PrintLog") when absent or empty and
// "MaxLogFileSize" (64) when absent; false only when its work block cannot be allocated.
bool EnsurePrintLogRegistryDefaults();

// Kind 2: the job-binding application's "INSTALL_COUNT" is readable and non-zero; false for any
// other kind.
bool IsAddOnInstalled(int kind);

// "SaveDeviceSetup" holds a number whose low 16 bits are 1.
bool IsSaveDeviceSetupEnabled();

}  // namespace tavl
