// Where the spooler keeps its printers and drivers: the printers' and drivers' keys of HKLM, and
// the records read from them.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "kernel/handle_table.h"
#include "platform/base/win_types.h"

namespace tavl::platform::spooler {

inline constexpr char16_t kPrintersKey[] = u"SYSTEM\\CurrentControlSet\\Control\\Print\\Printers";
inline constexpr char16_t kEnvironmentsKey[] = u"SYSTEM\\CurrentControlSet\\Control\\Print\\Environments";
inline constexpr char16_t kDefaultEnvironment[] = u"Windows NT x86";
inline constexpr char16_t kPrinterDataKey[] = u"PrinterDriverData";

// Windows' ERROR_INVALID_LEVEL: an info level a call does not know.
inline constexpr DWORD kErrorInvalidLevel = 124;

// The key of a printer below the printers' key. A connection's name (\\server\printer) cannot be
// a key name, so its backslashes become commas, as Windows names connections' keys.
std::u16string PrinterKeyPath(std::u16string_view printerName);
// The key of a driver: ...\Environments\<environment>\Drivers\Version-<version>\<name>.
std::u16string DriverKeyPath(std::u16string_view environment, DWORD version, std::u16string_view name);
// The printer-driver folder of an environment and version: for Windows NT x86 version 3,
// C:\WINDOWS\system32\spool\drivers\w32x86\3. Empty for an unknown environment.
std::u16string DriverFolderOf(std::u16string_view environment, DWORD version);

// The object behind a printer handle: the printer's name (as stored) and the access granted.
class PrinterHandle : public KernelObject {
public:
    PrinterHandle(std::u16string name, ACCESS_MASK access) : name_(std::move(name)), access_(access) {}
    const std::u16string& Name() const { return name_; }
    void Rename(std::u16string name) { name_ = std::move(name); }
    ACCESS_MASK Access() const { return access_; }

private:
    std::u16string name_;
    ACCESS_MASK access_;
};
// The printer behind a handle; null for any other handle, the print server's included.
std::shared_ptr<PrinterHandle> LookupPrinter(HANDLE printer);

// The object behind the local print server's handle (OpenPrinterW with a null name). It names no
// printer, so the printer calls refuse it as an invalid handle.
class PrintServerHandle : public KernelObject {
public:
    explicit PrintServerHandle(ACCESS_MASK access) : access_(access) {}
    ACCESS_MASK Access() const { return access_; }

private:
    ACCESS_MASK access_;
};

// A printer as its key holds it.
struct PrinterRecord {
    std::u16string name;
    std::u16string shareName;
    std::u16string portName;
    std::u16string driverName;
    std::u16string comment;
    std::u16string location;
    std::u16string separatorFile;
    std::u16string printProcessor;
    std::u16string datatype;
    std::u16string parameters;
    std::u16string objectGuid;
    DWORD attributes = 0;
    DWORD priority = 1;
    DWORD defaultPriority = 0;
    DWORD startTime = 0;
    DWORD untilTime = 0;
    std::vector<BYTE> devMode;  // empty when the printer has no default device mode
};
// False when there is no such printer.
bool LoadPrinter(std::u16string_view name, PrinterRecord& record);
// The names of the machine's printers, as their keys hold them; with a driver's name, only those of
// that driver (compared without regard to case).
std::vector<std::u16string> PrinterNames(std::u16string_view driverName = {});

// A driver as its key holds it (file names only, as registered).
struct DriverRecord {
    std::u16string name;
    std::u16string environment;
    DWORD version = 3;
    std::u16string driverFile;
    std::u16string dataFile;
    std::u16string configFile;
    std::u16string helpFile;
    std::vector<std::u16string> dependentFiles;
    std::u16string monitorName;
    std::u16string defaultDataType;
};
// False when the driver is not registered for that environment.
bool LoadDriver(std::u16string_view environment, std::u16string_view name, DriverRecord& record);

// The driver of a printer for an environment, read with the printer in one read of the hive.
enum class PrinterDriverLoad { Loaded, NoPrinter, NoDriver };
PrinterDriverLoad LoadPrinterDriver(std::u16string_view printerName, std::u16string_view environment,
                                    DriverRecord& driver);

// The bytes of a device mode: its dmSize (offset 68) plus its dmDriverExtra (offset 70); 0 for a
// null pointer, a dmSize too small to hold those fields, or more bytes than are available.
size_t DevModeBytes(const BYTE* devMode, size_t available = SIZE_MAX);
// Puts the printer's name into a device mode's dmDeviceName (its first 64 bytes), as the spooler
// keeps a printer's default device mode: cut to 31 characters (a surrogate pair is not cut), the
// rest of the field zero. Nothing for bytes too short to hold the field.
void NameDevMode(BYTE* devMode, std::u16string_view printerName);
void NameDevMode(std::vector<BYTE>& devMode, std::u16string_view printerName);

}  // namespace tavl::platform::spooler
