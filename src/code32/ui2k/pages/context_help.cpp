// Context help of a page's controls.
#include "common/model_tables/page_lookup.h"
#include "common/system/printer_paths.h"
#include "platform/windows/winhelp.h"
#include "ui2k/pages/page_context.h"
#include "ui2k/pages/page_dialog.h"

namespace tavl::ui {
namespace {

constexpr uint16_t kGroupBoxKind = 4;  // a frame: the page itself answers its context menu

}  // namespace

void ShowContextHelp(HWND page, HWND controlWindow, UINT message) {
    PrinterContext* context = PageContextOf(page);
    if (!context || !controlWindow) return;
    const ControlRecord* control = FindControlByWindow(context, FindPageByWindow(context, page), controlWindow);
    if (!control || !IsWindowVisible(controlWindow)) return;
    // WinHelp reads this array as pairs of control id and help id and stops at the zero pair, so
    // the terminator must stay. Control 2171 with help id 500 would give 2171, 500, 0, 0.
    const DWORD pairs[] = {control->controlId, control->helpId, 0, 0};
    // The array is local, so this pointer is good only until the function returns.
    const auto data = reinterpret_cast<ULONG_PTR>(pairs);
    // A message other than these two falls through without opening help.
    if (message == WM_HELP) {
        WinHelpW(controlWindow, GetHelpFilePath(context), HELP_WM_HELP, data);
    } else if (message == WM_CONTEXTMENU) {
        HWND target = control->kind == kGroupBoxKind ? page : controlWindow;
        WinHelpW(target, GetHelpFilePath(context), HELP_CONTEXTMENU, data);
    }
}

}  // namespace tavl::ui
