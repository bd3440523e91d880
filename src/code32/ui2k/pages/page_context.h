// What every part of the page procedure works on: the page window, its context and page record.
#pragma once

#include "common/context/printer_context.h"
#include "common/model_tables/page_table.h"
#include "platform/windows/user32.h"

namespace tavl::ui {

// The preset dialog's edit control of the preset name.
constexpr int kPresetNameControl = 2177;

struct PageCall {
    HWND window;
    PrinterContext* context;  // never null, and has a work area
    PageRecord* page;         // null when the window is no page of the context
};

// The context kept in the page window's DWLP_USER; null when none or without a work area.
PrinterContext* PageContextOf(HWND window);
// Sets DWLP_MSGRESULT, the answer a dialog gives to notifications.
void SetDialogResult(HWND window, LRESULT result);
// Text of a child control of the page, at most capacity - 1 characters.
void GetControlText(HWND page, int controlId, WCHAR* buffer, int capacity);
// A descendant window's rectangle in the client coordinates of the window holding it.
RECT ChildRectIn(HWND holder, HWND child);

// PSN_APPLY of a page; answers whether the message is finished (else the controls see it too).
bool ApplyPageSettings(const PageCall& call);
// The extra sheet button's command: the settings saved as a preset, then OK pressed again.
void RunSavePresetCommand(const PageCall& call, UINT command);
// OK, Cancel, Yes, No and Close of a page shown as a dialog; the message's answer.
INT_PTR RunDialogButton(const PageCall& call, UINT command);
// The page's own rules, run through the change path on a control bound to the page's item; 1
// when a rule refused. Nothing (0) for a page without option key.
int RunPageRules(const PageCall& call);
// Adds the extra sheet button (or relabels OK) when the change flags ask for it.
void AddExtraSheetButton(PrinterContext* context, HWND sheet);

}  // namespace tavl::ui
