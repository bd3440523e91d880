// The exported entry points of tavlui: each forwards to its worker.
#include "ui2k/ui_exports.h"

#include "ui2k/convert_devmode_entry.h"
#include "ui2k/device_capabilities_dispatch.h"
#include "ui2k/document_events.h"
#include "ui2k/document_properties.h"
#include "ui2k/library_entry.h"
#include "ui2k/printer_events.h"
#include "ui2k/ui_entry_needs.h"

using namespace tavl;

extern "C" {

// Passes calls from the print subsystem and applications to workers in the tavl namespaces, with C
// linkage so that the exported names stay unmangled. Nothing is checked or stored here: a null or
// unknown argument reaches the worker as the caller gave it, and the worker's result goes back as
// it is, apart from one cast.
BOOL DevQueryPrintEx(DEVQUERYPRINT_INFO* info) { return QueryPrintEx(info); }

// The reserved pointer is dropped, so on a detach the worker cannot tell an unload from the end of
// the process.
BOOL DllInitialize(HMODULE module, DWORD reason, void*) { return HandleDllAttachDetach(module, reason); }

LONG DrvAdvancedDocumentProperties(HWND window, HANDLE printer, LPWSTR deviceName, DEVMODEW* output,
                                   DEVMODEW* input) {
    return RunAdvancedDocumentProperties(window, printer, deviceName, output, input);
}

BOOL DrvConvertDevMode(LPWSTR printerName, DEVMODEW* input, DEVMODEW* output, LONG* needed, DWORD mode) {
    // LONG and DWORD have the same size, so the worker writes the needed size directly into the
    // caller's variable.
    return ConvertDevModeEntry(printerName, input, output, reinterpret_cast<DWORD*>(needed), mode);
}

DWORD DrvDeviceCapabilities(HANDLE printer, LPWSTR deviceName, WORD code, void* output, DEVMODEW* devmode) {
    // After the cast a result of -1 reaches the caller as 0xFFFFFFFF.
    return static_cast<DWORD>(DeviceCapabilitiesDispatch(printer, deviceName, code, output, devmode));
}

LONG DrvDevicePropertySheets(PROPSHEETUI_INFO* info, LPARAM lParam) { return ui::RunDevicePropertySheets(info, lParam); }

// The worker gets neither buffer nor size, so it can act only on the printer, the device context
// and the event number.
INT DrvDocumentEvent(HANDLE printer, HDC dc, INT event, ULONG, void*, ULONG, void*) {
    return HandleDocumentEvent(printer, dc, event);
}

LONG DrvDocumentProperties(HWND window, HANDLE printer, LPWSTR deviceName, DEVMODEW* output, DEVMODEW* input,
                           DWORD mode) {
    return RunDocumentProperties(window, printer, deviceName, output, input, mode);
}

LONG DrvDocumentPropertySheets(PROPSHEETUI_INFO* info, LPARAM lParam) {
    return ui::RunDocumentPropertySheets(info, lParam);
}

BOOL DrvPrinterEvent(LPWSTR printerName, INT event, DWORD, LPARAM) { return HandlePrinterEvent(printerName, event); }

BOOL DrvUpgradePrinter(DWORD level, LPBYTE info) { return UpgradePrinterEntry(level, info); }

BOOL PrinterProperties(HWND window, HANDLE printer) { return ShowPrinterProperties(window, printer); }

}  // extern "C"
