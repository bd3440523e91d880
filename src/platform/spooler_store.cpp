// Where the spooler keeps its printers and drivers in HKLM, and reading their records.
#include "spooler_store.h"

#include <cstring>

#include "machine_state.h"
#include "platform/kernel32.h"
#include "platform/advapi32.h"
#include "platform/wide_string.h"
#include "registry_access.h"

namespace tavl::platform::spooler {

using registry::ReadDword;
using registry::ReadString;
using registry::ScopedKey;

namespace {

struct EnvironmentFolder {
    const char16_t* environment;
    const char16_t* folder;  // below C:\WINDOWS\system32\spool\drivers
};

// Also serves as the list of known environments: a name without a row here gets an empty folder
// from DriverFolderOf.
constexpr EnvironmentFolder kEnvironmentFolders[] = {
    {u"Windows NT x86", u"w32x86"},
    {u"Windows x64", u"x64"},
    {u"Windows 4.0", u"win40"},
};

// Byte offset of dmSize in DEVMODEW: 64 bytes of device name, then two WORDs of version numbers.
constexpr size_t kDevModeSizeOffset = 68;
constexpr size_t kDevModeExtraOffset = 70;

}  // namespace

// A backslash would split the name into subkeys, so each becomes a comma: \\server\laser is kept
// under ",,server,laser". The key therefore doesn't give back the exact name, which LoadPrinter
// takes from the "Name" value.
std::u16string PrinterKeyPath(std::u16string_view printerName) {
    std::u16string path = std::u16string(kPrintersKey) + u'\\';
    for (WCHAR c : printerName) path += c == u'\\' ? u',' : c;
    return path;
}

std::u16string DriverKeyPath(std::u16string_view environment, DWORD version, std::u16string_view name) {
    return std::u16string(kEnvironmentsKey) + u'\\' + std::u16string(environment) + u"\\Drivers\\Version-" +
           WideFromUtf8(std::to_string(version)) + u'\\' + std::u16string(name);
}

// Ignores the case of the environment and puts the version in unchecked: "windows X64" with 3 ends
// in \spool\drivers\x64\3. Empty for an unknown environment.
std::u16string DriverFolderOf(std::u16string_view environment, DWORD version) {
    for (const EnvironmentFolder& row : kEnvironmentFolders) {
        if (WideEqualsNoCase(row.environment, environment)) {
            return SystemFolder() + u"\\spool\\drivers\\" + row.folder + u'\\' + WideFromUtf8(std::to_string(version));
        }
    }
    return {};
}

std::shared_ptr<PrinterHandle> LookupPrinter(HANDLE printer) { return LookupHandle<PrinterHandle>(printer); }

// False leaves the record untouched. Once the key opens the result is true, with defaults standing
// in for several empty or absent values.
bool LoadPrinter(std::u16string_view name, PrinterRecord& record) {
    ScopedKey key;
    // An empty name would give the path of the key above all printers, so it is refused before the
    // open.
    if (name.empty() || key.Open(HKEY_LOCAL_MACHINE, PrinterKeyPath(name)) != ERROR_SUCCESS) return false;
    HKEY k = key.Get();
    record.name = ReadString(k, u"Name");
    if (record.name.empty()) record.name = std::u16string(name);
    record.shareName = ReadString(k, u"Share Name");
    record.portName = ReadString(k, u"Port");
    record.driverName = ReadString(k, u"Printer Driver");
    record.comment = ReadString(k, u"Description");
    record.location = ReadString(k, u"Location");
    record.separatorFile = ReadString(k, u"Separator File");
    record.printProcessor = ReadString(k, u"Print Processor");
    if (record.printProcessor.empty()) record.printProcessor = u"winprint";
    record.datatype = ReadString(k, u"Datatype");
    if (record.datatype.empty()) record.datatype = u"RAW";
    record.parameters = ReadString(k, u"Parameters");
    record.objectGuid = ReadString(k, u"ObjectGUID");
    record.attributes = ReadDword(k, u"Attributes", 0);
    record.priority = ReadDword(k, u"Priority", 1);
    record.defaultPriority = ReadDword(k, u"Default Priority", 0);
    record.startTime = ReadDword(k, u"StartTime", 0);
    record.untilTime = ReadDword(k, u"UntilTime", 0);
    DWORD type = 0;
    std::vector<BYTE> devMode;
    // The caller's record may hold an earlier printer's device mode; clearing it first leaves it
    // empty when this printer has none or a malformed one.
    record.devMode.clear();
    if (registry::ReadValue(k, u"Default DevMode", type, devMode) == ERROR_SUCCESS &&
        DevModeBytes(devMode.data(), devMode.size()) != 0) {
        // Drops bytes past the declared length: 300 stored bytes declaring 220 plus 40 extra are
        // cut to 260.
        devMode.resize(DevModeBytes(devMode.data(), devMode.size()));
        record.devMode = std::move(devMode);
    }
    return true;
}

bool LoadDriver(std::u16string_view environment, std::u16string_view name, DriverRecord& record) {
    // Tried in this order, so version 3 wins when a driver has keys under both.
    constexpr DWORD kVersions[] = {3, 2};
    for (DWORD version : kVersions) {
        ScopedKey key;
        if (key.Open(HKEY_LOCAL_MACHINE, DriverKeyPath(environment, version, name)) != ERROR_SUCCESS) continue;
        HKEY k = key.Get();
        record.name = std::u16string(name);
        record.environment = std::u16string(environment);
        // The stored value overrides the version in the key's path, and PathsOf later builds the
        // driver's folder from it.
        record.version = ReadDword(k, u"Version", version);
        record.driverFile = ReadString(k, u"Driver");
        record.dataFile = ReadString(k, u"Data File");
        record.configFile = ReadString(k, u"Configuration File");
        record.helpFile = ReadString(k, u"Help File");
        record.dependentFiles = registry::ReadMultiString(k, u"Dependent Files");
        record.monitorName = ReadString(k, u"Monitor");
        record.defaultDataType = ReadString(k, u"Datatype");
        return true;
    }
    return false;
}

// Length of the device mode, its public part plus the driver's extra bytes, or 0 when the buffer
// can't hold what it declares. With 220 and 100 declared, 400 available bytes give 320, but 300
// give 0.
size_t DevModeBytes(const BYTE* devMode, size_t available) {
    if (!devMode || available < kDevModeExtraOffset + sizeof(WORD)) return 0;
    WORD size = 0;
    WORD extra = 0;
    // Copied out because a byte buffer promises no alignment for a WORD read.
    std::memcpy(&size, devMode + kDevModeSizeOffset, sizeof size);
    std::memcpy(&extra, devMode + kDevModeExtraOffset, sizeof extra);
    // A declared size under 72 would not even cover the two fields just read.
    if (size < kDevModeExtraOffset + sizeof extra) return 0;
    size_t total = size_t{size} + extra;
    return total <= available ? total : 0;
}

}  // namespace tavl::platform::spooler
