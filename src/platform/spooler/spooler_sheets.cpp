// PrinterProperties and AdvancedDocumentPropertiesW: the printer's own sheets, shown by the printer's
// interface DLL through the common property-sheet interface.
#include <memory>
#include <string>

#include "files/file_errors.h"
#include "platform/dialogs/compstui.h"
#include "platform/spooler/devmode.h"
#include "platform/spooler/winddiui.h"
#include "platform/spooler/winspool.h"
#include "spooler/spooler_interface_dll.h"
#include "spooler/spooler_store.h"

using namespace tavl::platform;
using namespace tavl::platform::spooler;

namespace {

using AdvancedDocumentPropertiesEntry = LONG (*)(HWND, HANDLE, LPWSTR, DEVMODEW*, DEVMODEW*);

// A handle of the printer with the right to administer it, opened as the calling user; null when
// the user may not administer it.
HANDLE OpenAdministered(const std::u16string& printerName) {
    std::u16string name = printerName;
    PRINTER_DEFAULTSW administer{nullptr, nullptr, PRINTER_ALL_ACCESS};
    HANDLE printer = nullptr;
    return OpenPrinterW(name.data(), &printer, &administer) ? printer : nullptr;
}

}  // namespace

extern "C" {

// The device sheets are the driver's (DrvDevicePropertySheets), shown through the common
// property-sheet interface on a handle the spooler opens as the caller: one that administers the
// printer when the caller may, else the caller's own handle with DPS_NOPERMISSION, so that the
// driver lets the user change nothing and the printer's stores refuse what it would write.
BOOL PrinterProperties(HWND window, HANDLE printer) {
    const std::shared_ptr<PrinterHandle> handle = LookupPrinter(printer);
    if (!handle) return Fail(ERROR_INVALID_HANDLE);
    const InterfaceDll dll(printer);
    const auto sheets = dll.Find<PFNPROPSHEETUI>("DrvDevicePropertySheets");
    if (!sheets) return FALSE;
    std::u16string name = handle->Name();
    const HANDLE administered = OpenAdministered(name);
    const std::unique_ptr<void, BOOL (*)(HANDLE)> closer(administered, ClosePrinter);
    DEVICEPROPERTYHEADER header{sizeof(DEVICEPROPERTYHEADER), static_cast<WORD>(administered ? 0 : DPS_NOPERMISSION),
                                administered ? administered : printer, name.data()};
    DWORD result = 0;
    // OK and Cancel both answer that the sheets were shown.
    return CommonPropertySheetUIW(window, sheets, reinterpret_cast<LPARAM>(&header), &result) >= 0 ? TRUE : FALSE;
}

// The driver's answer (DrvAdvancedDocumentProperties): the size of its device mode for a null
// output, else 1 when the user pressed OK (the output then holds the settings, naming the printer
// as DocumentPropertiesW names it) and 0 when the user cancelled; 0 also when the printer's
// interface DLL cannot be called.
LONG AdvancedDocumentPropertiesW(HWND window, HANDLE printer, LPWSTR deviceName, DEVMODEW* output,
                                 DEVMODEW* input) {
    const std::shared_ptr<PrinterHandle> handle = LookupPrinter(printer);
    if (!handle) return Fail(ERROR_INVALID_HANDLE);
    const InterfaceDll dll(printer);
    const auto entry = dll.Find<AdvancedDocumentPropertiesEntry>("DrvAdvancedDocumentProperties");
    if (!entry) return 0;
    const LONG answer = entry(window, printer, deviceName, output, input);
    if (output && answer > 0) NameDevMode(reinterpret_cast<BYTE*>(output), handle->Name());
    return answer;
}

}  // extern "C"
