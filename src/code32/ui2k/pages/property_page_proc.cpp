// PropertyPageProc: the page procedure of the system property sheet, and the extra sheet button
// that saves the settings as a preset.
#include "common/context/printer_context.h"
#include "common/resources/resource_dlls.h"
#include "common/settings/change_flags.h"
#include "platform/windows/commctrl.h"
#include "platform/windows/window_geometry.h"
#include "platform/windows/window_placement.h"
#include "platform/windows/window_paint_messages.h"
#include "ui2k/pages/change_flag_bits.h"
#include "ui2k/pages/page_context.h"
#include "ui2k/pages/page_dialog.h"
#include "ui2k/pages/page_messages.h"
#include "ui2k/pages/pages_needs.h"

namespace tavl::ui {
namespace {

// Prepares the sheet and the page when a property page is initialised. PropertyPageProc handles
// WM_INITDIALOG itself, taking the context from the page structure, and hands other messages
// straight to PageDialogProc. Before it passes the initialisation on, AddExtraSheetButton widens
// OK and, depending on two change flags, relabels it or also puts a second button beside it. Those
// flags are cleared once acted on, so a further page of the same sheet does not repeat the work.
constexpr uint16_t kSaveAsPresetText = 372;
constexpr uint16_t kSavePresetText = 373;

void SetButtonText(PrinterContext* context, HWND button, uint16_t stringId) {
    WCHAR text[kScratchTextChars] = {};
    LoadDriverString(context, stringId, text, kScratchTextChars, ExpandValue::Yes);
    SetWindowTextW(button, text);
}

// A push button like OK, one button pitch to its left.
void CreateSaveAsButton(PrinterContext* context, HWND sheet, HWND ok, const RECT& okRect, const RECT& cancelRect) {
    const int width = okRect.right - okRect.left;
    const int height = okRect.bottom - okRect.top;
    // The pitch is cancel.left - ok.left, measured after OK was widened. With OK at 200 to 275 and
    // Cancel at 281, OK becomes 175 to 275, the pitch is 106 and the new button spans 69 to 169,
    // leaving the same gap of 6.
    const int x = 2 * okRect.left - cancelRect.left;
    WCHAR text[kScratchTextChars] = {};
    LoadDriverString(context, kSaveAsPresetText, text, kScratchTextChars, ExpandValue::Yes);
    // The remaining style bits are OK's own; dropping the default-button bit keeps the new button
    // from being drawn as a second default.
    const auto style = static_cast<DWORD>(GetWindowLongPtrW(ok, GWL_STYLE)) & ~static_cast<DWORD>(BS_DEFPUSHBUTTON);
    const auto exStyle = static_cast<DWORD>(GetWindowLongPtrW(ok, GWL_EXSTYLE));
    HWND button = CreateWindowExW(exStyle, u"BUTTON", text, style, x, cancelRect.top, width, height, sheet,
                                  reinterpret_cast<HMENU>(static_cast<UINT_PTR>(kSavePresetAsCommand)),
                                  reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(ok, GWLP_HINSTANCE)), nullptr);
    if (!button) return;
    // Takes over whatever window procedure and user data OK carries, so both buttons are handled
    // alike.
    SetWindowLongPtrW(button, GWLP_WNDPROC, GetWindowLongPtrW(ok, GWLP_WNDPROC));
    SetWindowLongPtrW(button, GWLP_USERDATA, GetWindowLongPtrW(ok, GWLP_USERDATA));
    SendMessageW(button, WM_SETFONT, static_cast<WPARAM>(SendMessageW(ok, WM_GETFONT, 0, 0)), FALSE);
}

}  // namespace

void AddExtraSheetButton(PrinterContext* context, HWND sheet) {
    const uint32_t flags = GetChangeFlags(context);
    HWND ok = GetDlgItem(sheet, IDOK);
    if (!(flags & (kChangeAddSaveButton | kChangeOkSavesNamed)) || !ok) return;
    // OK grows by a third to the left.
    RECT okRect = ChildRectIn(sheet, ok);
    const int width = (okRect.right - okRect.left) * 4 / 3;
    okRect.left = okRect.right - width;
    MoveWindow(ok, okRect.left, okRect.top, width, okRect.bottom - okRect.top, TRUE);
    HWND cancel = GetDlgItem(sheet, IDCANCEL);
    const RECT cancelRect = cancel ? ChildRectIn(sheet, cancel) : okRect;
    if ((flags & kChangeAddSaveButton) && (flags & kChangeOkSavesNamed)) {
        CreateSaveAsButton(context, sheet, ok, okRect, cancelRect);
        ClearChangeFlags(context, kChangeAddSaveButton);
    }
    // The flags are read again because the block above may have cleared kChangeAddSaveButton. With
    // both flags set, the new button asks for the name and OK falls to the second branch. Either
    // branch replaces the IDOK id, so a later call no longer finds this button under IDOK.
    if (GetChangeFlags(context) & kChangeAddSaveButton) {
        SetButtonText(context, ok, kSaveAsPresetText);
        SetWindowLongPtrW(ok, GWLP_ID, kSavePresetAsCommand);
        ClearChangeFlags(context, kChangeAddSaveButton);
    } else if (GetChangeFlags(context) & kChangeOkSavesNamed) {
        SetButtonText(context, ok, kSavePresetText);
        SetWindowLongPtrW(ok, GWLP_ID, kSavePresetNamedCommand);
        ClearChangeFlags(context, kChangeOkSavesNamed);
    }
    RaiseChangeFlags(context, kChangeApplySavesPreset);
    ResetForeignWindowProcs(context, sheet);
}

INT_PTR PropertyPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != WM_INITDIALOG) return PageDialogProc(page, message, wParam, lParam);
    const auto* sheetPage = reinterpret_cast<const PROPSHEETPAGEW*>(lParam);
    auto* context = sheetPage ? reinterpret_cast<PrinterContext*>(sheetPage->lParam) : nullptr;
    if (!context || !context->workArea) return FALSE;
    // The template field holds either a resource id or a pointer; only an id can become the
    // current page id.
    if (IS_INTRESOURCE(sheetPage->pszTemplate))
        context->currentPageId = static_cast<uint16_t>(reinterpret_cast<ULONG_PTR>(sheetPage->pszTemplate));
    AddExtraSheetButton(context, GetParent(page));
    // Children stay hidden while the page is set up; FitPageToClient later shows those without a
    // control record.
    for (HWND child = GetWindow(page, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) ShowWindow(child, SW_HIDE);
    // PageDialogProc receives the context as lParam here, not the PROPSHEETPAGEW pointer that the
    // system passed.
    return PageDialogProc(page, WM_INITDIALOG, wParam, reinterpret_cast<LPARAM>(context));
}

}  // namespace tavl::ui
