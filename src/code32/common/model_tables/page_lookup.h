// Lookups of pages and their controls in a context's page table (linear, table order, first match wins).
#pragma once

#include <cstdint>

#include "common/model_tables/page_table.h"
#include "common/context/printer_context.h"

namespace tavl {

// The context's page with that page id; null when none.
PageRecord* FindPage(const PrinterContext* context, uint16_t pageId);
// The context's page whose open window is `window`; null when none or the window is null.
PageRecord* FindPageByWindow(const PrinterContext* context, HWND window);
// The page with that key name, in the context's table or the template's when the context is null.
PageRecord* FindPageByName(const PrinterContext* context, const char* name);
// The index-th control of the page; null for a null page or an index past the count.
ControlRecord* GetPageControl(const PageRecord* page, int index);
// The control with that dialog control id on `page`, or on all pages in table order when page is null.
ControlRecord* FindControl(const PrinterContext* context, const PageRecord* page, uint16_t controlId);
// The control whose window is `window` (null window: none), on one page or on all pages.
ControlRecord* FindControlByWindow(const PrinterContext* context, const PageRecord* page, HWND window);
// The control with that option key, on one page or on all pages.
ControlRecord* FindControlByKey(const PrinterContext* context, const PageRecord* page, uint16_t optionKey);
// FindOptionKeyByName, then FindControlByKey of its key; null when either finds nothing.
ControlRecord* FindControlByKeyName(const PrinterContext* context, const PageRecord* page, const char* name);

}  // namespace tavl
