// Initialising a new printer through its interface DLL, as the spooler does.
#include "printer_initialize.h"

#include <vector>

#include "platform/base/kernel32.h"
#include "platform/base/wide_string.h"
#include "platform/spooler/winddiui.h"
#include "platform/spooler/winspool.h"

namespace tavl::setup {
namespace {

using PrinterEventEntry = BOOL (*)(LPWSTR, INT, DWORD, LPARAM);

// The interface DLL (DRIVER_INFO_2's configuration file) of the printer's driver; empty when it
// cannot be read.
std::u16string ConfigFileOf(const char16_t* printerName) {
    HANDLE printer = nullptr;
    if (!OpenPrinterW(const_cast<LPWSTR>(printerName), &printer, nullptr)) return {};
    DWORD needed = 0;
    GetPrinterDriverW(printer, nullptr, 2, nullptr, 0, &needed);
    std::vector<BYTE> buffer(needed);
    std::u16string path;
    if (needed && GetPrinterDriverW(printer, nullptr, 2, buffer.data(), needed, &needed)) {
        const auto* info = reinterpret_cast<const DRIVER_INFO_2W*>(buffer.data());
        if (info->pConfigFile) path = info->pConfigFile;
    }
    ClosePrinter(printer);
    return path;
}

}  // namespace

bool InitializePrinter(const char16_t* printerName, std::string& report) {
    const std::u16string configFile = ConfigFileOf(printerName);
    HMODULE module = configFile.empty() ? nullptr : LoadLibraryW(configFile.c_str());
    if (!module) {
        report += "cannot load the interface DLL of " + Utf8FromWide(printerName) + "\n";
        return false;
    }
    const auto event = reinterpret_cast<PrinterEventEntry>(GetProcAddress(module, "DrvPrinterEvent"));
    const bool initialized = event && event(const_cast<LPWSTR>(printerName), PRINTER_EVENT_INITIALIZE, 0, 0);
    FreeLibrary(module);
    report += initialized ? "initialized: " + Utf8FromWide(printerName) + "\n"
                          : "the driver did not initialize " + Utf8FromWide(printerName) + "\n";
    return initialized;
}

}  // namespace tavl::setup
