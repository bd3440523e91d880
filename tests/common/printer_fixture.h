// A printer installed in a test machine for the common helpers' tests, opened for the test.
#pragma once

#include <string>

#include "platform/machine_control.h"
#include "platform/winspool.h"
#include "support/test_machine.h"

namespace tavl::test {

constexpr char16_t kDriverFolder[] = u"C:\\WINDOWS\\system32\\spool\\drivers\\w32x86\\3";

struct PrinterOptions {
    std::u16string name = u"Office Copier";
    std::u16string serverName;
    DWORD attributes = PRINTER_ATTRIBUTE_LOCAL;
};

// Installs the driver "TAVL Test Driver" (files in the driver folder) and a printer using it,
// and opens the printer; closes it when the fixture ends.
class InstalledPrinter {
public:
    InstalledPrinter(const TestMachine& machine, const PrinterOptions& options = {}) {
        const std::u16string folder = kDriverFolder;
        for (const char16_t* file : {u"tavlgr.dll", u"tavlui.dll", u"model.tmd"})
            machine.WriteHostFile(folder + u"\\" + file, "package file");
        machine::DriverSetup driver;
        driver.name = u"TAVL Test Driver";
        driver.driverFile = u"tavlgr.dll";
        driver.configFile = u"tavlui.dll";
        driver.dataFile = u"model.tmd";
        machine::InstallDriver(driver);
        machine::PrinterSetup printer;
        printer.name = options.name;
        printer.serverName = options.serverName;
        printer.driverName = driver.name;
        printer.attributes = options.attributes;
        machine::InstallPrinter(printer);
        std::u16string name = options.name;
        if (!OpenPrinterW(name.data(), &handle_, nullptr)) handle_ = nullptr;
    }
    ~InstalledPrinter() {
        if (handle_) ClosePrinter(handle_);
    }
    InstalledPrinter(const InstalledPrinter&) = delete;
    InstalledPrinter& operator=(const InstalledPrinter&) = delete;

    HANDLE Handle() const { return handle_; }

private:
    HANDLE handle_ = nullptr;
};

}  // namespace tavl::test
