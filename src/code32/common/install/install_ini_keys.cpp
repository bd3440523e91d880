// The install INI's path and the "*" reading convention of its keys.
#include "common/install/install_ini_keys.h"

#include "platform/base/wide_string.h"
#include "common/context/printer_context.h"
#include "common/files/folder_paths.h"
#include "common/ini/ini_access.h"

namespace tavl {

namespace {
// Locates the install INI and reads or deletes its keys, telling a missing key from an empty one.
// The path is built once per context and kept in its work area.
constexpr WCHAR kInstallIniFileName[] = u"TAVL.ini";
constexpr WCHAR kAbsentText[] = u"*";
}  // namespace

const WCHAR* GetInstallIniFileName() { return kInstallIniFileName; }

WCHAR* BuildMachineInstallIniPath(WCHAR* buffer, size_t capacity) {
    // MakeSystemFolderPath is told kPathChars whatever the capacity, so a smaller buffer is
    // returned untouched.
    if (buffer == nullptr || capacity < kPathChars) return buffer;
    return MakeSystemFolderPath(buffer, static_cast<UINT>(kPathChars), GetInstallIniFileName());
}

const WCHAR* GetMachineInstallIniPath(PrinterContext* context) {
    if (context == nullptr || context->workArea == nullptr) return nullptr;
    WCHAR* slot = context->workArea->machineInstallIniPath;
    // An empty slot means the path is not built yet.
    if (slot[0] == 0) BuildMachineInstallIniPath(slot, kPathChars);
    return slot;
}

InstallKeyState ReadInstallKey(const WCHAR* iniPath, const WCHAR* section, const WCHAR* key, WCHAR* buffer,
                               DWORD capacity) {
    // A missing key yields the default "*", an empty one length 0. A key whose text is "*"
    // therefore counts as Absent too.
    const DWORD length = ReadIniString(section, key, kAbsentText, buffer, capacity, iniPath);
    if (length == 0) return InstallKeyState::Empty;
    return WideCompare(buffer, kAbsentText) == 0 ? InstallKeyState::Absent : InstallKeyState::Value;
}

void DeleteInstallKey(const WCHAR* iniPath, const WCHAR* section, const WCHAR* key) {
    // The null value removes the key; empty text would leave it to be read as Empty.
    WriteIniString(section, key, nullptr, iniPath);
}

void DeleteInstallKeyKeepTime(const WCHAR* iniPath, const WCHAR* section, const WCHAR* key) {
    WriteIniStringKeepTime(section, key, nullptr, iniPath);
}

}  // namespace tavl
