// DocumentPropertiesW and DeviceCapabilitiesW: the spooler loads the printer's interface DLL (the
// configuration file of the printer's driver), calls its entry point and unloads it again.
#include <memory>
#include <vector>

#include "platform/base/kernel32.h"
#include "platform/security/advapi32.h"
#include "platform/spooler/devmode.h"
#include "platform/spooler/winddiui.h"
#include "platform/spooler/winspool.h"
#include "platform/windows/user32.h"
#include "spooler/spooler_interface_dll.h"
#include "spooler/spooler_store.h"
#include "spooler/spooler_user_defaults.h"

namespace {

using tavl::platform::spooler::InterfaceDll;
using DocumentPropertiesEntry = LONG (*)(HWND, HANDLE, LPWSTR, DEVMODEW*, DEVMODEW*, DWORD);
using DeviceCapabilitiesEntry = DWORD (*)(HANDLE, LPWSTR, WORD, void*, DEVMODEW*);
using ConvertDevModeEntry = BOOL (*)(LPWSTR, DEVMODEW*, DEVMODEW*, LONG*, DWORD);

// Whether two device modes are of one driver version and layout.
bool SameLayout(const DEVMODEW& a, const DEVMODEW& b) {
    return a.dmSpecVersion == b.dmSpecVersion && a.dmDriverVersion == b.dmDriverVersion && a.dmSize == b.dmSize &&
           a.dmDriverExtra == b.dmDriverExtra;
}

// The user's own default device mode of the printer as the driver takes it now: one another
// version of the driver wrote (kept from before an upgrade) goes through the driver's conversion
// into the layout of the driver's own device mode first, and is kept converted. Empty when the
// user has none or it cannot be converted.
std::vector<BYTE> UserDefaultForDriver(const InterfaceDll& dll, DocumentPropertiesEntry entry, HANDLE printer,
                                       const std::u16string& printerName) {
    std::vector<BYTE> stored = tavl::platform::spooler::LoadUserDefaultDevMode(printerName);
    if (stored.empty()) return {};
    std::u16string name = printerName;
    const LONG size = entry(nullptr, printer, name.data(), nullptr, nullptr, 0);
    if (size < static_cast<LONG>(sizeof(DEVMODEW))) return {};
    std::vector<BYTE> current(static_cast<size_t>(size));
    if (entry(nullptr, printer, name.data(), reinterpret_cast<DEVMODEW*>(current.data()), nullptr, DM_OUT_BUFFER) !=
        IDOK) {
        return {};
    }
    if (SameLayout(*reinterpret_cast<const DEVMODEW*>(stored.data()), *reinterpret_cast<const DEVMODEW*>(current.data()))) {
        return stored;
    }
    // The conversion runs as Windows' spooler runs it for a client, impersonating the client: the
    // driver reads and writes only what the user may.
    const auto convert = dll.Find<ConvertDevModeEntry>("DrvConvertDevMode");
    LONG needed = size;
    if (!convert || !convert(name.data(), reinterpret_cast<DEVMODEW*>(stored.data()),
                             reinterpret_cast<DEVMODEW*>(current.data()), &needed, CDM_CONVERT)) {
        return {};
    }
    tavl::platform::spooler::StoreUserDefaultDevMode(printerName, reinterpret_cast<const DEVMODEW*>(current.data()));
    return current;
}

}  // namespace

extern "C" {

// The size of the driver's device mode for mode 0; otherwise IDOK or IDCANCEL, or a negative answer
// when the printer, its interface DLL or the call fails. A device mode the driver wrote out names
// the printer in its dmDeviceName, as the spooler keeps the printer's own. A caller who asks for a
// device mode without giving one starts from the user's own default of the printer, when the user
// has one (SetPrinterW level 9).
LONG DocumentPropertiesW(HWND window, HANDLE printer, LPWSTR deviceName, DEVMODEW* output, DEVMODEW* input,
                         DWORD mode) {
    const InterfaceDll dll(printer);
    const auto entry = dll.Find<DocumentPropertiesEntry>("DrvDocumentProperties");
    if (!entry) return -1;
    const std::shared_ptr<tavl::platform::spooler::PrinterHandle> handle = tavl::platform::spooler::LookupPrinter(printer);
    std::vector<BYTE> userDefault;
    if (handle && output && (mode & DM_OUT_BUFFER) && (!input || !(mode & DM_IN_BUFFER))) {
        userDefault = UserDefaultForDriver(dll, entry, printer, handle->Name());
        if (!userDefault.empty()) {
            input = reinterpret_cast<DEVMODEW*>(userDefault.data());
            mode |= DM_IN_BUFFER;
        }
    }
    const LONG answer = entry(window, printer, deviceName, output, input, mode);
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
