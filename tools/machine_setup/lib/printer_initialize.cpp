// Initialising a new printer through its interface DLL, as the spooler does.
#include "printer_initialize.h"

#include <cstring>
#include <vector>

#include "platform/base/kernel32.h"
#include "platform/base/wide_string.h"
#include "platform/machine/machine_control.h"
#include "platform/spooler/devmode.h"
#include "platform/spooler/winddiui.h"
#include "platform/spooler/winspool.h"
#include "printer_driver_files.h"

namespace tavl::setup {
namespace {

using PrinterEventEntry = BOOL (*)(LPWSTR, INT, DWORD, LPARAM);
using ConvertDevModeEntry = BOOL (*)(LPWSTR, DEVMODEW*, DEVMODEW*, LONG*, DWORD);

// The driver's default device mode (DrvConvertDevMode with CDM_DRIVER_DEFAULT), stored as the
// printer's default device mode, as the spooler keeps one for every printer it adds: once. A printer
// that holds one already (its setup was stopped after this step) keeps it: stored again over the one
// the driver's finished initialisation left, it lost what the initialisation put in it, which a
// second initialisation does not put in again.
bool StoreDriverDefaultDevMode(HMODULE module, const char16_t* printerName) {
    const auto convert = reinterpret_cast<ConvertDevModeEntry>(GetProcAddress(module, "DrvConvertDevMode"));
    if (!convert) return false;
    LPWSTR name = const_cast<LPWSTR>(printerName);
    LONG needed = 0;
    convert(name, nullptr, nullptr, &needed, CDM_DRIVER_DEFAULT);
    if (needed < static_cast<LONG>(sizeof(DEVMODEW))) return false;
    std::vector<BYTE> devMode(static_cast<size_t>(needed));
    auto* output = reinterpret_cast<DEVMODEW*>(devMode.data());
    if (!convert(name, nullptr, output, &needed, CDM_DRIVER_DEFAULT)) return false;
    HANDLE printer = nullptr;
    PRINTER_DEFAULTSW access{nullptr, nullptr, PRINTER_ALL_ACCESS};
    if (!OpenPrinterW(name, &printer, &access)) return false;
    // Level 2 writes every number it is given: they are the printer's own, only the device mode is new.
    DWORD infoBytes = 0;
    GetPrinterW(printer, 2, nullptr, 0, &infoBytes);
    std::vector<BYTE> current(infoBytes);
    bool stored = infoBytes >= sizeof(PRINTER_INFO_2W) && GetPrinterW(printer, 2, current.data(), infoBytes, &infoBytes);
    if (stored) {
        PRINTER_INFO_2W info;
        std::memcpy(&info, current.data(), sizeof info);
        if (!info.pDevMode) {
            info.pDevMode = output;
            stored = SetPrinterW(printer, 2, reinterpret_cast<LPBYTE>(&info), 0);
        }
    }
    ClosePrinter(printer);
    return stored;
}

}  // namespace

bool InitializePrinter(const char16_t* printerName, std::string& report) {
    const std::u16string configFile = ConfigFileOf(printerName);
    HMODULE module = configFile.empty() ? nullptr : LoadLibraryW(configFile.c_str());
    if (!module) {
        report += "cannot load the interface DLL of " + Utf8FromWide(printerName) + "\n";
        return false;
    }
    // The spooler asks the driver for its default device mode in its own process: what the driver
    // makes there (its settings lock, in the global namespace) is the spooler's, kept from then on.
    if (!machine::RunInSpooler([&] { return StoreDriverDefaultDevMode(module, printerName); })) {
        report += "the driver gave no default device mode for " + Utf8FromWide(printerName) + "\n";
    }
    const auto event = reinterpret_cast<PrinterEventEntry>(GetProcAddress(module, "DrvPrinterEvent"));
    const bool initialized = event && event(const_cast<LPWSTR>(printerName), PRINTER_EVENT_INITIALIZE, 0, 0);
    FreeLibrary(module);
    report += initialized ? "initialized: " + Utf8FromWide(printerName) + "\n"
                          : "the driver did not initialize " + Utf8FromWide(printerName) + "\n";
    return initialized;
}

}  // namespace tavl::setup
