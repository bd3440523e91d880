// Registry values of the driver's identity under HKLM.
#include "common/system/registry_values.h"

#include <cstring>
#include <string>

#include "common/base/owned_handles.h"
#include "common/system/system_tests.h"
#include "platform/base/win32.h"

// Registry values of the driver's identity under HKLM: the driver's own key, the print-log
// defaults, the spooler's driver files and the add-on and custom-setup switches.

namespace tavl {
namespace {

// Reads and writes values under HKEY_LOCAL_MACHINE, opening the key anew for each call and caching
// nothing. Reads go through QueryMachineValue, which keeps the raw status;
// ReadMachineRegistryValue reduces it to success or failure for the callers that need no more.
// EnsurePrintLogRegistryDefaults uses the status itself, because a value too long for its buffer
// must count as present. Sizes are in bytes throughout, also for text.
constexpr const WCHAR* kDriverKey = u"SOFTWARE\\ZORVI\\TavlDrv";
constexpr const WCHAR* kPrintLogKey = u"Software\\ZORVI\\PrintLog";
constexpr const WCHAR* kJobStackerKey = u"Software\\ZORVI\\FeatureBlend\\JobStacker";
constexpr const WCHAR* kCustomSetupKey = u"Software\\ZORVI\\TavlDrvCustomSetup";
constexpr const WCHAR* kDriversKeyBase =
    u"SYSTEM\\CurrentControlSet\\Control\\Print\\Environments\\Windows NT x86\\Drivers\\";
constexpr DWORD kValueBlockBytes = 520;
constexpr DWORD kDefaultMaxLogFileSize = 64;

// RegQueryValueExW of an HKLM key's value; *size is the buffer's size in bytes on entry.
LSTATUS QueryMachineValue(const WCHAR* keyName, const WCHAR* valueName, void* buffer, DWORD* size) {
    RegistryKey key;
    const LSTATUS opened = RegOpenKeyExW(HKEY_LOCAL_MACHINE, keyName, 0, KEY_READ, key.Receive());
    if (opened != ERROR_SUCCESS) return opened;
    return RegQueryValueExW(key.Get(), valueName, nullptr, nullptr, static_cast<BYTE*>(buffer),
                            size);
}

// The spooler's key of a driver under the Version-3 or Version-2 drivers key.
std::u16string DriverKeyName(const WCHAR* driverName, bool version3) {
    // The name is appended unchecked, so callers rule out null first. For "Drv" and version3 the
    // key ends in "Drivers\Version-3\Drv".
    std::u16string name = kDriversKeyBase;
    name += version3 ? u"Version-3\\" : u"Version-2\\";
    name += driverName;
    return name;
}

}  // namespace

bool ReadMachineRegistryValue(const WCHAR* keyName, const WCHAR* valueName, void* buffer,
                              DWORD sizeInBytes) {
    // A null buffer is refused because RegQueryValueExW would then succeed with the size alone,
    // and true would be returned with nothing read.
    if (!keyName || !buffer) return false;
    // The size is a by-value copy, so the stored length is lost to the caller; a value larger than
    // the buffer gives false.
    return QueryMachineValue(keyName, valueName, buffer, &sizeInBytes) == ERROR_SUCCESS;
}

bool WriteMachineRegistryValue(const WCHAR* keyName, const WCHAR* valueName, const void* data,
                               DWORD sizeInBytes, DWORD type) {
    if (!keyName || !data) return false;
    RegistryKey key;
    // Opens the key when it exists and creates it otherwise, so a first write needs no
    // preparation.
    if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, keyName, 0, nullptr, REG_OPTION_NON_VOLATILE,
                        KEY_WRITE, nullptr, key.Receive(), nullptr) != ERROR_SUCCESS) {
        return false;
    }
    return RegSetValueExW(key.Get(), valueName, 0, type, static_cast<const BYTE*>(data),
                          sizeInBytes) == ERROR_SUCCESS;
}

bool ReadDriverRegistryValue(const WCHAR* valueName, void* buffer, DWORD sizeInBytes) {
    return ReadMachineRegistryValue(kDriverKey, valueName, buffer, sizeInBytes);
}

// As the value is REG_SZ, sizeInBytes has to count the terminator: "us" takes 6 bytes.
bool WriteDriverRegistryValue(const WCHAR* valueName, const WCHAR* text, DWORD sizeInBytes) {
    return WriteMachineRegistryValue(kDriverKey, valueName, text, sizeInBytes, REG_SZ);
}

bool ReadDriverFileFromRegistry(const WCHAR* driverName, WCHAR* buffer, DWORD sizeInBytes) {
    if (!driverName) return false;
    const std::u16string key = DriverKeyName(driverName, IsWindows2000OrLater());
    return ReadMachineRegistryValue(key.c_str(), u"Driver", buffer, sizeInBytes);
}

bool ReadDriverHelpFileFromRegistry(const WCHAR* driverName, WCHAR* buffer, DWORD sizeInBytes) {
    if (!driverName) return false;
    const std::u16string key = DriverKeyName(driverName, IsWindows2000OrLater());
    if (ReadMachineRegistryValue(key.c_str(), u"Help File", buffer, sizeInBytes)) return true;
    // Before Windows 2000 the first attempt already used Version-2, so this repeats the same
    // lookup.
    const std::u16string olderKey = DriverKeyName(driverName, false);
    return ReadMachineRegistryValue(olderKey.c_str(), u"Help File", buffer, sizeInBytes);
}

bool EnsurePrintLogRegistryDefaults() {
    MemoryBlock<WCHAR[]> block = AllocArrayBlock<WCHAR>(kValueBlockBytes / sizeof(WCHAR));
    if (!block) return false;

    // A folder too long for the block is still a folder: only an absent or empty one is replaced.
    DWORD size = kValueBlockBytes;
    const LSTATUS folder = QueryMachineValue(kPrintLogKey, u"LogFileDirectory", block.get(), &size);
    const bool hasFolder = folder == ERROR_MORE_DATA || (folder == ERROR_SUCCESS && block[0] != 0);
    if (!hasFolder) {
        const size_t capacity = kValueBlockBytes / sizeof(WCHAR);
        std::memset(block.get(), 0, kValueBlockBytes);
        const UINT length = GetWindowsDirectoryW(block.get(), static_cast<UINT>(capacity));
        // On success the length excludes the terminator; when the buffer is too small it is the
        // size required, which this test rejects.
        if (length > 0 && length < capacity) {
            const size_t total = WideAppend(block.get(), capacity, u"\\temp\\PrintLog");
            // The terminator is stored too: "C:\Windows" gives 10 + 14 = 24 characters, hence 50
            // bytes.
            WriteMachineRegistryValue(kPrintLogKey, u"LogFileDirectory", block.get(),
                                      static_cast<DWORD>((total + 1) * sizeof(WCHAR)), REG_SZ);
        }
    }

    DWORD maxSize = 0;
    // The folder query overwrote size, so it is set again for the 4-byte value.
    size = sizeof maxSize;
    const LSTATUS limit = QueryMachineValue(kPrintLogKey, u"MaxLogFileSize", &maxSize, &size);
    // Only the status counts: a stored 0 or a value longer than 4 bytes stays as it is.
    if (limit != ERROR_SUCCESS && limit != ERROR_MORE_DATA) {
        WriteMachineRegistryValue(kPrintLogKey, u"MaxLogFileSize", &kDefaultMaxLogFileSize,
                                  sizeof kDefaultMaxLogFileSize, REG_DWORD);
    }
    // Failed registry writes are not reported; false means only that the block could not be
    // allocated.
    return true;
}

bool IsAddOnInstalled(int kind) {
    if (kind != 2) return false;
    DWORD count = 0;
    return ReadMachineRegistryValue(kJobStackerKey, u"INSTALL_COUNT", &count, sizeof count) &&
           count != 0;
}

bool IsSaveDeviceSetupEnabled() {
    BYTE block[kValueBlockBytes] = {};
    if (!ReadMachineRegistryValue(kCustomSetupKey, u"SaveDeviceSetup", block, sizeof block)) {
        return false;
    }
    // Compares the low 16 bits, little-endian: bytes 01 00 give 1, while the text "1" (31 00)
    // gives 49 and false. The zeroed block lets a one-byte value work, and later bytes are
    // ignored.
    return (block[0] | (block[1] << 8)) == 1;
}

}  // namespace tavl
