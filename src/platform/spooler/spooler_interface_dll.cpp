// The printer's interface DLL as the spooler loads it: by the printer's handle or name, or from the
// driver folder by a registration's file name.
#include "spooler/spooler_interface_dll.h"

#include <vector>

#include "platform/spooler/winspool.h"

namespace tavl::platform::spooler {
namespace {

// The configuration file the printer's driver names, loaded; null when there is none or it does not load.
HMODULE LoadConfigFileOf(HANDLE printer) {
    DWORD needed = 0;
    GetPrinterDriverW(printer, nullptr, 2, nullptr, 0, &needed);
    if (needed < sizeof(DRIVER_INFO_2W)) return nullptr;
    std::vector<BYTE> buffer(needed);
    if (!GetPrinterDriverW(printer, nullptr, 2, buffer.data(), needed, &needed)) return nullptr;
    const auto* info = reinterpret_cast<const DRIVER_INFO_2W*>(buffer.data());
    return info->pConfigFile ? LoadLibraryW(info->pConfigFile) : nullptr;
}

}  // namespace

InterfaceDll::InterfaceDll(HANDLE printer) : module_(LoadConfigFileOf(printer)) {}

InterfaceDll InterfaceDll::OfPrinterNamed(const std::u16string& printerName) {
    HANDLE printer = nullptr;
    HMODULE module = nullptr;
    if (OpenPrinterW(const_cast<LPWSTR>(printerName.c_str()), &printer, nullptr)) {
        module = LoadConfigFileOf(printer);
        ClosePrinter(printer);
    }
    return InterfaceDll(module);
}

InterfaceDll InterfaceDll::InDriverFolder(const std::u16string& driverFolder, const std::u16string& configFile) {
    return InterfaceDll(LoadLibraryW((driverFolder + u'\\' + configFile).c_str()));
}

InterfaceDll::~InterfaceDll() {
    if (module_) FreeLibrary(module_);
}

FARPROC InterfaceDll::FindEntry(const char* name) const {
    return module_ ? GetProcAddress(module_, name) : nullptr;
}

}  // namespace tavl::platform::spooler
