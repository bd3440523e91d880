// The pages a sheet adds through the common property-sheet interface, and the loader of that
// interface's library.
#include "common/availability/control_state.h"
#include "common/context/printer_context.h"
#include "common/model_tables/page_table.h"
#include "common/resources/resource_dlls.h"
#include "platform/base/kernel32.h"
#include "ui2k/sheets/property_sheets.h"
#include "ui2k/sheets/sheets_needs.h"

namespace tavl::ui {

// Turns the context's page table into property pages and hands them to the common property-sheet
// interface, whose library a second function loads for the length of one call. The callback and
// handle must already be in the work area, otherwise no page is added and the count is 0. Each
// page carries the context in lParam, so the context has to outlive the pages.
int AddPropertyPages(PrinterContext* context, uint32_t kindMask) {
    if (!context || !context->workArea) return 0;
    ContextWorkArea& work = *context->workArea;
    work.dialogAccepted = 0;
    if (!work.sheetCallback || !work.sheetHandle || !context->pages) return 0;
    HMODULE language = LoadLanguageResourceDll(context);
    int accepted = 0;
    for (int16_t i = 0; i < context->pages->count; ++i) {
        const PageRecord& record = context->pages->rows[i];
        // Kinds are bits: a record of kind 3 passes mask 1 and mask 2, one of kind 2 is skipped
        // under mask 1.
        if (!(record.kind & kindMask) || IsOptionKeyDisabled(context, record.optionKey)) continue;
        PROPSHEETPAGEW page{};
        page.dwSize = PROPSHEETPAGEW_V1_SIZE;
        page.dwFlags = PSP_HASHELP;
        page.hInstance = language;
        page.pszTemplate = MAKEINTRESOURCEW(record.pageId);
        page.pfnDlgProc = PropertyPageProc;
        page.lParam = reinterpret_cast<LPARAM>(context);
        HPROPSHEETPAGE handle = CreatePropertySheetPageW(&page);
        if (!handle) continue;
        if (work.sheetCallback(work.sheetHandle, CPSFUNC_ADD_HPROPSHEETPAGE, reinterpret_cast<LPARAM>(handle), 0)) {
            ++accepted;
        } else {
            // A page the interface did not take still belongs to this code and would leak without
            // this call.
            DestroyPropertySheetPage(handle);
        }
    }
    return accepted;
}

LONG CallCommonPropertySheetUI(HWND owner, PFNPROPSHEETUI function, LPARAM lParam, DWORD* result) {
    HMODULE library = LoadLibraryA("compstui.dll");
    if (!library) return -1;
    using Entry = LONG (*)(HWND, PFNPROPSHEETUI, LPARAM, DWORD*);
    auto entry = reinterpret_cast<Entry>(GetProcAddress(library, "CommonPropertySheetUIW"));
    const LONG answer = entry ? entry(owner, function, lParam, result) : -1;
    // The library is released only after the entry has returned, since the entry's code lives in
    // it.
    FreeLibrary(library);
    return answer;
}

}  // namespace tavl::ui
