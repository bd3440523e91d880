// RunItemDialog of the user interface.
#include "ui2k/subdialogs/item_dialog.h"

#include <vector>

#include "common/availability/control_state.h"
#include "common/context/printer_context.h"
#include "common/feature_modules/feature_module_dispatch.h"
#include "common/model_tables/model_option_rules.h"
#include "common/model_tables/page_lookup.h"
#include "common/preset_install/item_dialog_runner.h"
#include "common/resources/resource_dlls.h"
#include "common/settings_files/devmode_stack.h"
#include "platform/dialogs/prsht.h"
#include "ui2k/change/page_change.h"
#include "ui2k/pages/page_dialog.h"
#include "ui2k/pages/page_messages.h"
#include "ui2k/subdialogs/file_dialog_pages.h"
#include "ui2k/subdialogs/settings_file_dialog.h"

namespace tavl::ui {
namespace {

constexpr uint32_t kNestedSheetKinds = 0xF0;
constexpr uint16_t kNestedSheetCaption = 5001;
constexpr uint32_t kNotifyItemDialogCancelled = 34;
constexpr uint32_t kNotifyItemDialogAccepted = 35;

// The rows outlast the windows, so handles left from an earlier showing are dropped before the
// sheet creates new ones.
void ForgetWindows(PageRecord& page) {
    page.window = nullptr;
    for (ControlRecord& control : ControlsOf(page)) control.window = nullptr;
}

// Builds a modal sheet from the table's pages that share a bit with the mask, leaving out those
// whose option is disabled. It opens on the given page, or on the first one if that page was left
// out.
int RunNestedSheet(PrinterContext* context, uint32_t mask, const PageRecord* page, HWND owner, HMODULE language) {
    std::vector<PROPSHEETPAGEW> pages;
    UINT startPage = 0;
    for (int16_t i = 0; i < context->pages->count; ++i) {
        PageRecord& record = context->pages->rows[i];
        if (!(record.kind & mask)) continue;
        if (record.optionKey != 0 && IsOptionKeyDisabled(context, record.optionKey)) continue;
        ForgetWindows(record);
        // Taken before the push, so it is the index this page is about to get: with two pages
        // already collected, 2.
        if (record.pageId == page->pageId) startPage = static_cast<UINT>(pages.size());
        PROPSHEETPAGEW sheetPage{};
        sheetPage.dwSize = sizeof(PROPSHEETPAGEW);  // the array's stride
        sheetPage.dwFlags = PSP_HASHELP;
        sheetPage.hInstance = language;
        sheetPage.pszTemplate = MAKEINTRESOURCEW(record.pageId);
        sheetPage.pfnDlgProc = PropertyPageProc;
        sheetPage.lParam = reinterpret_cast<LPARAM>(context);
        pages.push_back(sheetPage);
    }
    PROPSHEETHEADERW header{};
    header.dwSize = sizeof(PROPSHEETHEADERW);
    header.dwFlags = PSH_PROPSHEETPAGE | PSH_NOAPPLYNOW | PSH_HASHELP;
    header.hwndParent = owner;
    header.hInstance = language;
    header.pszCaption = mask == kPageNestedSheet ? MAKEINTRESOURCEW(kNestedSheetCaption) : context->workArea->printerName;
    header.nPages = static_cast<UINT>(pages.size());
    header.nStartPage = startPage;
    // The address is taken after the loop because a growing vector may move its pages. They stay
    // alive while PropertySheetW runs, as the sheet is modal.
    header.ppsp = pages.data();
    return static_cast<int>(PropertySheetW(&header));
}

// The parent page's sheet learns of the change and the parent page is laid out again.
void MarkParentChanged(PrinterContext* context, uint16_t pageId, HWND owner) {
    PageRecord* parent = FindPageByWindow(context, owner);
    // The owner is the parent page's window, so its own parent is the property sheet. The message
    // names the page that changed.
    if (MarksSheetChanged(pageId)) SendMessageW(GetParent(owner), PSM_CHANGED, reinterpret_cast<WPARAM>(owner), 0);
    if (parent) LayoutPage(context, parent, 1);
}

}  // namespace

// The dialog edits the device mode between a push and a single pop. Whether the edits stay depends
// on the work area's accepted flag, not on the value the dialog returned.
int RunItemDialogPage(PrinterContext* context, uint32_t kindMask, uint16_t pageId, HWND owner) {
    if (!HasWorkArea(context) || !context->pages) return 0;
    // Loaded before anything is changed, so the -1 return has nothing to undo.
    HMODULE language = LoadLanguageResourceDll(context);
    if (!language) return -1;
    ContextWorkArea& work = *context->workArea;
    const uint16_t previousPage = context->currentPageId;
    context->currentPageId = pageId;
    // Every way out below has to pop this once and put the previous page id back.
    PushDevMode(context);
    PageRecord* page = FindPage(context, pageId);
    if (!page) {
        PopDevMode(context, true);
        context->currentPageId = previousPage;
        return 0;
    }
    // Cleared so that an acceptance left by an earlier dialog can't keep the changes of this one.
    work.dialogAccepted = 0;
    int result = 0;
    if (IsFileDialogPage(page)) {
        result = RunFileDialogPage(context, page, owner, language);
    } else if ((kindMask & kNestedSheetKinds) || page->kind == kPageNestedSheet) {
        result = RunNestedSheet(context, page->kind == kPageNestedSheet ? kPageNestedSheet : kindMask, page, owner, language);
    } else {
        result = static_cast<int>(DialogBoxParamW(language, MAKEINTRESOURCEW(pageId), owner, PageDialogProc,
                                                  reinterpret_cast<LPARAM>(context)));
        if (work.firstPageId == pageId) work.firstPageId = 0;
    }
    // Restored before the notifications and the parent's layout, so they run with the outer page
    // as the current one.
    context->currentPageId = previousPage;
    PageNotification notification{page, nullptr, 0};
    if (work.dialogAccepted) {
        // The pop comes before the notification, so feature modules find the device mode already
        // settled: kept here, put back in the other branch.
        PopDevMode(context, false);
        NotifyFeatureModules(context, kNotifyItemDialogAccepted, &notification);
        if (owner) MarkParentChanged(context, pageId, owner);
    } else {
        PopDevMode(context, true);
        NotifyFeatureModules(context, kNotifyItemDialogCancelled, &notification);
    }
    return result;
}

void InstallItemDialogs() { InstallItemDialogRunner(RunItemDialogPage); }

}  // namespace tavl::ui
