// DrvDocumentProperties, DrvAdvancedDocumentProperties and PrinterProperties: each sets up a call of
// the common property-sheet interface, or the silent path when no sheet is asked for.
#include "ui2k/document_properties.h"

#include "common/devmode/devmode_layout.h"
#include "common/system/printer_data.h"
#include "platform/windows/user32.h"
#include "platform/spooler/winddiui.h"
#include "ui2k/sheets/silent_document_properties.h"
#include "ui2k/ui_entry_needs.h"
#include "ui2k/ui_exports.h"

namespace tavl {

namespace {
constexpr DWORD kAdvancedSheetMode = DM_ADVANCED | DM_PROMPT | DM_COPY;
constexpr DWORD kPermissionGranted = 1;
}  // namespace

LONG DocumentPropertiesCore(HWND window, HANDLE printer, LPWSTR deviceName, DEVMODEW* output, DEVMODEW* input,
                            DWORD mode) {
    DOCUMENTPROPERTYHEADER header{};
    header.cbSize = sizeof header;
    header.hPrinter = printer;
    header.pszPrinterName = deviceName;
    header.pdmIn = input;
    header.pdmOut = output;
    header.fMode = mode;
    if (!(mode & DM_PROMPT)) return ApplyDocumentPropertiesSilently(&header);
    DWORD result = 0;
    if (ui::CallCommonPropertySheetUI(window, DrvDocumentPropertySheets, reinterpret_cast<LPARAM>(&header), &result) < 0) {
        return -1;
    }
    return static_cast<LONG>(result);
}

LONG RunDocumentProperties(HWND window, HANDLE printer, LPWSTR deviceName, DEVMODEW* output, DEVMODEW* input,
                           DWORD mode) {
    if (mode == 0 || !output) return static_cast<LONG>(GetFullDevModeSize());
    CheckInstallState(printer);
    const LONG result = DocumentPropertiesCore(window, printer, deviceName, output, input, mode);
    if (result > 0) return IDOK;
    return result == 0 ? IDCANCEL : result;
}

LONG RunAdvancedDocumentProperties(HWND window, HANDLE printer, LPWSTR deviceName, DEVMODEW* output,
                                   DEVMODEW* input) {
    if (!output) return static_cast<LONG>(GetFullDevModeSize());
    CheckInstallState(printer);
    return DocumentPropertiesCore(window, printer, deviceName, output, input, kAdvancedSheetMode) > 0 ? 1 : 0;
}

BOOL ShowPrinterProperties(HWND window, HANDLE printer) {
    DEVICEPROPERTYHEADER header{};
    header.cbSize = sizeof header;
    header.hPrinter = printer;
    if (!StorePermissionValue(printer, &kPermissionGranted, sizeof kPermissionGranted)) header.Flags |= DPS_NOPERMISSION;
    DWORD result = 1;
    ui::CallCommonPropertySheetUI(window, DrvDevicePropertySheets, reinterpret_cast<LPARAM>(&header), &result);
    return result != 0 ? TRUE : FALSE;
}

}  // namespace tavl
