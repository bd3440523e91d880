// Installing drivers and printers into the spooler's keys, and deleting printers (the machine
// controls that tools and tests use).
#include "files/file_errors.h"
#include "platform/base/kernel32.h"
#include "platform/security/advapi32.h"
#include "platform/machine/machine_control.h"
#include "registry/registry_access.h"
#include "security/security_token.h"
#include "spooler/spooler_job_records.h"
#include "spooler/spooler_start.h"
#include "spooler/spooler_store.h"

namespace tavl::platform::spooler {
namespace {

// Writes each row's value; the first failure ends the writes.
struct StringRow {
    const char16_t* valueName;
    const std::u16string* text;
};

LONG WriteStrings(HKEY key, std::initializer_list<StringRow> rows) {
    for (const StringRow& row : rows) {
        LONG status = registry::WriteString(key, row.valueName, *row.text);
        if (status != ERROR_SUCCESS) return status;
    }
    return ERROR_SUCCESS;
}

// The printer's full name: a printer set up with a server is the one that server shares,
// \\server\name, which a user connects to with AddPrinterConnectionW.
std::u16string FullPrinterName(const machine::PrinterSetup& printer) {
    if (printer.serverName.empty() || printer.name.rfind(u"\\\\", 0) == 0) return printer.name;
    std::u16string server = printer.serverName;
    while (!server.empty() && server.front() == u'\\') server.erase(0, 1);
    return u"\\\\" + server + u'\\' + printer.name;
}

// The printer's key is made with all its values in one change of the hive, as Windows' spooler adds
// a printer whole or not at all: a process killed meanwhile leaves no printer without its driver.
bool AddPrinterKey(const machine::PrinterSetup& printer, const std::u16string& name) {
    const SystemIdentityScope spooler;
    if (printer.name.empty() || name.find(u',') != std::u16string::npos) return Fail(ERROR_INVALID_PRINTER_NAME);
    DriverRecord driver;
    if (!LoadDriver(kDefaultEnvironment, printer.driverName, driver)) return Fail(ERROR_UNKNOWN_PRINTER_DRIVER);
    const auto text = [](const char16_t* valueName, const std::u16string& value) {
        return registry::NewValue{valueName, REG_SZ, registry::StringBytes(value)};
    };
    const auto number = [](const char16_t* valueName, DWORD value) {
        return registry::NewValue{valueName, REG_DWORD,
                                  {static_cast<BYTE>(value), static_cast<BYTE>(value >> 8),
                                   static_cast<BYTE>(value >> 16), static_cast<BYTE>(value >> 24)}};
    };
    // A printer of this name the spooler ran before (deleted since) is none of this one.
    ForgetPrinterInSpoolerRecord(name);
    const LONG status = registry::CreateKeyWithValues(
        HKEY_LOCAL_MACHINE, PrinterKeyPath(name),
        {text(u"Name", name), text(u"Share Name", printer.shareName), text(u"Port", printer.portName),
         text(u"Printer Driver", printer.driverName), text(u"Description", printer.comment),
         text(u"Location", printer.location), number(u"Attributes", printer.attributes), number(u"Priority", 1)});
    if (status == ERROR_ALREADY_EXISTS) return Fail(ERROR_PRINTER_ALREADY_EXISTS);
    return status == ERROR_SUCCESS ? true : Fail(static_cast<DWORD>(status));
}

}  // namespace
}  // namespace tavl::platform::spooler

namespace tavl::machine {

using namespace tavl::platform::spooler;
using tavl::platform::Fail;
namespace registry = tavl::platform::registry;

// The machine controls stand for the spooler's own installing (an administrator's setup): they
// write the spooler's keys as the spooler.
bool InstallDriver(const DriverSetup& driver) {
    const platform::SystemIdentityScope spooler;
    if (driver.name.empty() || driver.driverFile.empty()) return Fail(ERROR_INVALID_PARAMETER);
    if (DriverFolderOf(driver.environment, driver.version).empty()) return Fail(ERROR_INVALID_ENVIRONMENT);
    registry::ScopedKey key;
    LONG status = key.Create(HKEY_LOCAL_MACHINE, DriverKeyPath(driver.environment, driver.version, driver.name));
    if (status == ERROR_SUCCESS) {
        status = WriteStrings(key.Get(), {{u"Driver", &driver.driverFile},
                                          {u"Data File", &driver.dataFile},
                                          {u"Configuration File", &driver.configFile},
                                          {u"Help File", &driver.helpFile},
                                          {u"Monitor", &driver.monitorName},
                                          {u"Datatype", &driver.defaultDataType}});
    }
    if (status == ERROR_SUCCESS) {
        status = registry::WriteValue(key.Get(), u"Dependent Files", REG_MULTI_SZ,
                                      registry::MultiStringBytes(driver.dependentFiles));
    }
    if (status == ERROR_SUCCESS) status = registry::WriteDword(key.Get(), u"Version", driver.version);
    return status == ERROR_SUCCESS ? true : Fail(static_cast<DWORD>(status));
}

// The spooler adds the printer's key, then runs its driver at once, as Windows' spooler asks a new
// printer's driver for its default device mode: what the driver makes there (its lock) is the
// spooler's from the printer's add on (spooler_start.h).
bool InstallPrinter(const PrinterSetup& printer) {
    const std::u16string name = FullPrinterName(printer);
    if (!AddPrinterKey(printer, name)) return false;
    if (printer.runDriver) RunDriverOfAddedPrinter(name);
    return true;
}

bool DeletePrinter(const std::u16string& name) {
    const platform::SystemIdentityScope spooler;
    if (name.empty()) return Fail(ERROR_INVALID_PRINTER_NAME);
    registry::ScopedKey printers;
    LONG status = printers.Open(HKEY_LOCAL_MACHINE, kPrintersKey);
    std::u16string prefix = std::u16string(kPrintersKey) + u'\\';
    if (status == ERROR_SUCCESS) status = registry::DeleteKeyTree(printers.Get(), PrinterKeyPath(name).substr(prefix.size()));
    if (status == ERROR_FILE_NOT_FOUND) return Fail(ERROR_INVALID_PRINTER_NAME);
    if (status == ERROR_SUCCESS) platform::spooler::ForgetPrinterJobs(name);
    return status == ERROR_SUCCESS ? true : Fail(static_cast<DWORD>(status));
}

bool RunInSpooler(const std::function<bool()>& work) {
    const platform::SpoolerClientScope spooler;
    return work();
}

}  // namespace tavl::machine
