// Where the spooler keeps its printers and drivers in HKLM, and reading their records.
#include "spooler/spooler_store.h"

#include <algorithm>
#include <cstring>

#include "machine/machine_state.h"
#include "platform/base/kernel32.h"
#include "platform/security/advapi32.h"
#include "platform/base/wide_string.h"
#include "registry/registry_access.h"

namespace tavl::platform::spooler {

using registry::DwordOf;
using registry::Key;
using registry::MultiStringOf;
using registry::ReadKeyAt;
using registry::SplitKeyPath;
using registry::StringOf;
using registry::Value;

namespace {

// One row pairs an environment's registered name with its folder; DriverFolderOf compares the
// first column and copies the second into the path.
struct EnvironmentFolder {
    const char16_t* environment;
    const char16_t* folder;  // below C:\WINDOWS\system32\spool\drivers
};

constexpr EnvironmentFolder kEnvironmentFolders[] = {
    {u"Windows NT x86", u"w32x86"},
    {u"Windows x64", u"x64"},
    {u"Windows 4.0", u"win40"},
};

// Byte offsets into a raw DEVMODEW: two 16-bit version fields follow the 64 bytes of the name,
// which puts dmSize at 68 and dmDriverExtra at 70.
constexpr size_t kDevModeSizeOffset = 68;
constexpr size_t kDevModeExtraOffset = 70;
constexpr size_t kDeviceNameChars = 32;  // CCHDEVICENAME, at the start of the device mode

}  // namespace

std::u16string PrinterKeyPath(std::u16string_view printerName) {
    std::u16string path = std::u16string(kPrintersKey) + u'\\';
    // \\server\printer becomes ,,server,printer, so the path gains no extra key levels. The key
    // name no longer tells a comma from a backslash, which is why readers take the printer's name
    // from the key's Name value.
    for (WCHAR c : printerName) path += c == u'\\' ? u',' : c;
    return path;
}

std::u16string DriverKeyPath(std::u16string_view environment, DWORD version, std::u16string_view name) {
    return std::u16string(kEnvironmentsKey) + u'\\' + std::u16string(environment) + u"\\Drivers\\Version-" +
           WideFromUtf8(std::to_string(version)) + u'\\' + std::u16string(name);
}

std::u16string DriverFolderOf(std::u16string_view environment, DWORD version) {
    for (const EnvironmentFolder& row : kEnvironmentFolders) {
        // Case is ignored in the match and the folder comes from the table, so the path is the
        // same however the caller spells the environment.
        if (WideEqualsNoCase(row.environment, environment)) {
            return SystemFolder() + u"\\spool\\drivers\\" + row.folder + u'\\' + WideFromUtf8(std::to_string(version));
        }
    }
    return {};
}

// The caller shares ownership of the object, so it stays valid while the returned pointer is held.
std::shared_ptr<PrinterHandle> LookupPrinter(HANDLE printer) { return LookupHandle<PrinterHandle>(printer); }

namespace {

// Runs read over HKEY_LOCAL_MACHINE's tree in one read of the hive; false when read is.
template <typename Read>
bool ReadMachine(Read read) {
    // Stays false when the callback never runs, so a tree that cannot be read looks to callers
    // like a missing printer or driver.
    bool found = false;
    ReadKeyAt(HKEY_LOCAL_MACHINE, u"", [&](const Key& machine) -> LONG {
        // The answer leaves through found, as the callback itself reports success either way. The
        // reads passed in copy what they need into their records here and let no Key pointer out.
        found = read(machine);
        return ERROR_SUCCESS;
    });
    return found;
}

const Key* KeyAt(const Key& machine, const std::u16string& path) { return machine.Find(SplitKeyPath(path)); }

// Fills every field, so a reused record keeps nothing of an earlier printer; when the answer is
// false the record is left as it was. An empty name is refused first, since its path would hold no
// printer's name after the printers' key.
bool PrinterFrom(const Key& machine, std::u16string_view name, PrinterRecord& record) {
    const Key* key = name.empty() ? nullptr : KeyAt(machine, PrinterKeyPath(name));
    if (!key) return false;
    const Key& k = *key;
    record.name = StringOf(k, u"Name");
    // A key without a Name value still gives a named record: the name the caller asked for.
    if (record.name.empty()) record.name = std::u16string(name);
    record.shareName = StringOf(k, u"Share Name");
    record.portName = StringOf(k, u"Port");
    record.driverName = StringOf(k, u"Printer Driver");
    record.comment = StringOf(k, u"Description");
    record.location = StringOf(k, u"Location");
    record.separatorFile = StringOf(k, u"Separator File");
    record.printProcessor = StringOf(k, u"Print Processor");
    if (record.printProcessor.empty()) record.printProcessor = u"winprint";
    record.datatype = StringOf(k, u"Datatype");
    if (record.datatype.empty()) record.datatype = u"RAW";
    record.parameters = StringOf(k, u"Parameters");
    record.objectGuid = StringOf(k, u"ObjectGUID");
    record.attributes = DwordOf(k, u"Attributes", 0);
    record.priority = DwordOf(k, u"Priority", 1);
    record.defaultPriority = DwordOf(k, u"Default Priority", 0);
    record.startTime = DwordOf(k, u"StartTime", 0);
    record.untilTime = DwordOf(k, u"UntilTime", 0);
    record.devMode.clear();
    const Value* devMode = k.FindValue(u"Default DevMode");
    const size_t devModeBytes = devMode ? DevModeBytes(devMode->data.data(), devMode->data.size()) : 0;
    // Only the bytes the device mode claims are kept: with dmSize 220 and dmDriverExtra 100, a
    // 400-byte value is cut to 320, while a 300-byte one is too short and leaves devMode empty.
    // The spooler's start takes an empty one as a printer not set up.
    if (devModeBytes != 0) record.devMode.assign(devMode->data.begin(), devMode->data.begin() + devModeBytes);
    NameDevMode(record.devMode, record.name);
    return true;
}

// Version 3 is tried before version 2 and the first key found wins, so a driver registered under
// both is read as version 3. The record is untouched when neither key exists.
bool DriverFrom(const Key& machine, std::u16string_view environment, std::u16string_view name, DriverRecord& record) {
    constexpr DWORD kVersions[] = {3, 2};
    for (DWORD version : kVersions) {
        const Key* key = KeyAt(machine, DriverKeyPath(environment, version, name));
        if (!key) continue;
        const Key& k = *key;
        record.name = std::u16string(name);
        record.environment = std::u16string(environment);
        // The number in the key's path stands in when the key has no Version value.
        record.version = DwordOf(k, u"Version", version);
        record.driverFile = StringOf(k, u"Driver");
        record.dataFile = StringOf(k, u"Data File");
        record.configFile = StringOf(k, u"Configuration File");
        record.helpFile = StringOf(k, u"Help File");
        record.dependentFiles = MultiStringOf(k, u"Dependent Files");
        record.monitorName = StringOf(k, u"Monitor");
        record.defaultDataType = StringOf(k, u"Datatype");
        return true;
    }
    return false;
}

}  // namespace

// Each record comes from one read of the hive: one consistent view, and one check of the hive's
// files for all its values.
std::vector<std::u16string> PrinterNames(std::u16string_view driverName) {
    std::vector<std::u16string> names;
    registry::ScopedKey printers;
    if (printers.Open(HKEY_LOCAL_MACHINE, kPrintersKey) != ERROR_SUCCESS) return names;
    for (DWORD index = 0;; ++index) {
        WCHAR subKey[MAX_PATH + 1] = {};
        // Set anew on each pass: the call takes the buffer's size here and replaces it with the
        // length of the name it wrote.
        DWORD chars = MAX_PATH + 1;
        const LSTATUS status = RegEnumKeyExW(printers.Get(), index, subKey, &chars, nullptr, nullptr, nullptr, nullptr);
        if (status == ERROR_NO_MORE_ITEMS) break;
        if (status != ERROR_SUCCESS) continue;
        registry::ScopedKey printer;
        if (printer.Open(printers.Get(), subKey) != ERROR_SUCCESS) continue;
        // The name comes from the value, not from the subkey, whose backslashes were turned into
        // commas. A key without one is left out here, though LoadPrinter would still read it.
        const std::u16string name = registry::ReadString(printer.Get(), u"Name");
        if (name.empty()) continue;
        if (driverName.empty() || WideEqualsNoCase(registry::ReadString(printer.Get(), u"Printer Driver"), driverName)) {
            names.push_back(name);
        }
    }
    return names;
}

bool LoadPrinter(std::u16string_view name, PrinterRecord& record) {
    return ReadMachine([&](const Key& machine) { return PrinterFrom(machine, name, record); });
}

bool LoadDriver(std::u16string_view environment, std::u16string_view name, DriverRecord& record) {
    return ReadMachine([&](const Key& machine) { return DriverFrom(machine, environment, name, record); });
}

PrinterDriverLoad LoadPrinterDriver(std::u16string_view printerName, std::u16string_view environment,
                                    DriverRecord& driver) {
    // This answer stands unless the printer's key is found, so an unreadable hive also gives
    // NoPrinter.
    PrinterDriverLoad result = PrinterDriverLoad::NoPrinter;
    ReadMachine([&](const Key& machine) {
        // Only the printer's driver name is needed, not its whole record.
        const Key* printer = printerName.empty() ? nullptr : KeyAt(machine, PrinterKeyPath(printerName));
        if (!printer) return false;
        // Reading the driver inside the same callback keeps the pair consistent: no change to the
        // printer's driver can fall between the two lookups.
        result = DriverFrom(machine, environment, StringOf(*printer, u"Printer Driver"), driver)
                     ? PrinterDriverLoad::Loaded
                     : PrinterDriverLoad::NoDriver;
        return true;
    });
    return result;
}

// The caller must provide at least 64 writable bytes, as this overload has no length to check.
void NameDevMode(BYTE* devMode, std::u16string_view printerName) {
    size_t units = std::min(printerName.size(), kDeviceNameChars - 1);
    // Applies only to a name that is cut: for 40 units with a high surrogate at index 30, units
    // drops from 31 to 30, so its half is left out too.
    if (units > 0 && units < printerName.size() && printerName[units - 1] >= 0xD800 && printerName[units - 1] <= 0xDBFF) {
        units -= 1;  // a pair is not cut in two
    }
    // Clearing the whole field first ends the name with a zero and removes the tail of a longer
    // earlier name.
    std::memset(devMode, 0, kDeviceNameChars * sizeof(char16_t));
    std::memcpy(devMode, printerName.data(), units * sizeof(char16_t));
}

void NameDevMode(std::vector<BYTE>& devMode, std::u16string_view printerName) {
    if (devMode.size() >= kDeviceNameChars * sizeof(char16_t)) NameDevMode(devMode.data(), printerName);
}

size_t DevModeBytes(const BYTE* devMode, size_t available) {
    // Both size fields must lie within the buffer before they are read, so fewer than 72 bytes
    // give 0. With the default for available, the caller vouches for the memory.
    if (!devMode || available < kDevModeExtraOffset + sizeof(WORD)) return 0;
    WORD size = 0;
    WORD extra = 0;
    // Copied rather than read through a cast, since a byte buffer need not be aligned for a WORD.
    std::memcpy(&size, devMode + kDevModeSizeOffset, sizeof size);
    std::memcpy(&extra, devMode + kDevModeExtraOffset, sizeof extra);
    if (size < kDevModeExtraOffset + sizeof extra) return 0;
    // Summed as size_t, so even 65535 + 65535 = 131070 is held whole and compared correctly with
    // what is available.
    size_t total = size_t{size} + extra;
    return total <= available ? total : 0;
}

}  // namespace tavl::platform::spooler
