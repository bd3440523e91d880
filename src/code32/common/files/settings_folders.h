// Where settings live: the machine-wide settings root, the per-user settings folder, the default
// preset path, and creating, repairing and removing the settings root.
#pragma once

#include "platform/base/win_types.h"

namespace tavl {

struct PrinterContext;

// Each folder query writes into buffer (capacity characters) and returns the length actually
// placed there; a folder that cannot be found or does not fit leaves the buffer empty and gives 0.

// The system folder.
UINT QuerySystemDirectory(WCHAR* buffer, UINT capacity, const PrinterContext* context);
// The settings root from Windows 2000 on, else the system folder.
UINT GetMachineSettingsDirectory(WCHAR* buffer, UINT capacity, const PrinterContext* context);
// HKLM "SOFTWARE\ZORVI\TavlDrv" "_TAVLDirectory" when readable and not empty, else the system
// folder's drive root followed by "_tavl".
UINT GetSettingsRootDirectory(WCHAR* buffer, UINT capacity);
// Always the system folder's drive root followed by "_tavl".
UINT GetDefaultSettingsRoot(WCHAR* buffer, UINT capacity);
// The folder of the context's cached settings-INI path when that is a full path (so a context
// keeps the per-user folder it found first), else GetProfileSettingsDirectory.
UINT GetUserSettingsDirectory(WCHAR* buffer, UINT capacity, const PrinterContext* context);
// The per-user settings folder: profile + "\_tavl" from Windows 2000 on; before, the system folder
// + "\zorvi\_tavl\" + the profile's last component.
UINT GetProfileSettingsDirectory(WCHAR* buffer, UINT capacity);
// The folder of the default preset belonging to a settings file, in the context's scope, + "\" +
// the settings file's name with the extension "tsr"; false for null pointers or no folder.
bool BuildDefaultPresetPath(WCHAR* destination, const WCHAR* settingsFilePath, UINT capacity,
                            const PrinterContext* context);
// The context works in the per-user scope (per-user mode and no forced machine scope).
bool IsContextInUserScope(const PrinterContext* context);

// Creates the settings root (hidden, owned by the administrators, shared as the settings root is);
// true when it was created or already existed.
bool CreateSettingsRootDirectory(HANDLE printer);
bool CreateSettingsRootForPrinter(const PrinterContext* context);
// Empties and removes the default settings root (never the folder "_TAVLDirectory" names); the
// removal's result, false when the root could not be listed.
bool RemoveSettingsRootDirectory(HANDLE printer);
// Puts the administrators' ownership and the shared access list back on the settings root and
// the files directly in it (Windows 2000 on), or re-secures the bidirectional cache file (before).
bool RepairSettingsSecurity(const PrinterContext* context);

}  // namespace tavl
