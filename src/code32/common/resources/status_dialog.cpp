// The modeless status window the driver shows while it waits (dialog 4000 of the language DLL).
#include "common/resources/status_dialog.h"

#include "common/context/printer_context.h"
#include "common/system/printer_identity.h"
#include "common/resources/resource_dlls.h"
#include "platform/base/win32.h"

namespace tavl {
namespace {

constexpr WORD kStatusDialogId = 4000;     // TPD_IDD_DLG_STATUS
constexpr int kStatusMessageControl = 5005;

}  // namespace

HWND OpenStatusDialog(PrinterContext* context, uint16_t textId) {
    HMODULE resources = LoadLanguageResourceDll(context);
    if (!resources) return nullptr;
    HWND window = CreateDialogParamW(resources, MAKEINTRESOURCEW(kStatusDialogId), GetActiveWindow(),
                                     nullptr, 0);
    if (!window) return nullptr;
    SetWindowTextW(window, GetPrinterName(context));
    WCHAR* text = context->workArea->scratchText;
    LoadDriverString(context, textId, text, kScratchTextChars, ExpandValue::Yes);
    SetDlgItemTextW(window, kStatusMessageControl, text);
    return window;
}

void CloseStatusDialog(HWND window) {
    if (window) DestroyWindow(window);
}

}  // namespace tavl
