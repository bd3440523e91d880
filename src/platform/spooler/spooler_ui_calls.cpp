// DocumentPropertiesW and DeviceCapabilitiesW: the spooler loads the printer's interface DLL (the
// configuration file of the printer's driver), calls its entry point and unloads it again.
#include <memory>
#include <vector>

#include "platform/base/kernel32.h"
#include "platform/spooler/winddiui.h"
#include "platform/spooler/winspool.h"
#include "platform/windows/user32.h"
#include "spooler/spooler_store.h"

namespace {

using DocumentPropertiesEntry = LONG (*)(HWND, HANDLE, LPWSTR, DEVMODEW*, DEVMODEW*, DWORD);
using DeviceCapabilitiesEntry = DWORD (*)(HANDLE, LPWSTR, WORD, void*, DEVMODEW*);

// The printer's interface DLL, loaded for one call.
class InterfaceDll {
public:
    explicit InterfaceDll(HANDLE printer) {
        DWORD needed = 0;
        GetPrinterDriverW(printer, nullptr, 2, nullptr, 0, &needed);
        if (needed == 0) return;
        std::vector<BYTE> buffer(needed);
        if (!GetPrinterDriverW(printer, nullptr, 2, buffer.data(), needed, &needed)) return;
        const auto* info = reinterpret_cast<const DRIVER_INFO_2W*>(buffer.data());
        if (info->pConfigFile) module_ = LoadLibraryW(info->pConfigFile);
    }
    ~InterfaceDll() {
        if (module_) FreeLibrary(module_);
    }
    InterfaceDll(const InterfaceDll&) = delete;
    InterfaceDll& operator=(const InterfaceDll&) = delete;

    // The entry point of that name, or null (the last error says why).
    template <typename Entry>
    Entry Find(const char* name) const {
        return module_ ? reinterpret_cast<Entry>(GetProcAddress(module_, name)) : nullptr;
    }

private:
    HMODULE module_ = nullptr;
};

}  // namespace

extern "C" {

// The size of the driver's device mode for mode 0; otherwise IDOK or IDCANCEL, or a negative answer
// when the printer, its interface DLL or the call fails. A device mode the driver wrote out names
// the printer in its dmDeviceName, as the spooler keeps the printer's own.
LONG DocumentPropertiesW(HWND window, HANDLE printer, LPWSTR deviceName, DEVMODEW* output, DEVMODEW* input,
                         DWORD mode) {
    const InterfaceDll dll(printer);
    const auto entry = dll.Find<DocumentPropertiesEntry>("DrvDocumentProperties");
    if (!entry) return -1;
    const LONG answer = entry(window, printer, deviceName, output, input, mode);
    const std::shared_ptr<tavl::platform::spooler::PrinterHandle> handle = tavl::platform::spooler::LookupPrinter(printer);
    if (answer == IDOK && (mode & DM_OUT_BUFFER) && output && handle) {
        tavl::platform::spooler::NameDevMode(reinterpret_cast<BYTE*>(output), handle->Name());
    }
    return answer;
}

// The capability's answer, or -1 when the printer cannot be opened or its DLL does not answer.
int DeviceCapabilitiesW(LPCWSTR device, LPCWSTR, WORD capability, LPWSTR output, const DEVMODEW* devmode) {
    HANDLE printer = nullptr;
    if (!OpenPrinterW(const_cast<LPWSTR>(device), &printer, nullptr)) return -1;
    const std::unique_ptr<void, BOOL (*)(HANDLE)> closer(printer, ClosePrinter);
    const InterfaceDll dll(printer);
    const auto entry = dll.Find<DeviceCapabilitiesEntry>("DrvDeviceCapabilities");
    if (!entry) return -1;
    return static_cast<int>(entry(printer, const_cast<LPWSTR>(device), capability, output,
                                  const_cast<DEVMODEW*>(devmode)));
}

}  // extern "C"
