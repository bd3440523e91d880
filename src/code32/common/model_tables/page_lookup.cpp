// Lookups of pages and controls in a context's own page table.
#include "common/model_tables/page_lookup.h"

#include <cstring>

#include "common/model_tables/context_template.h"
#include "common/model_tables/option_lookup.h"

namespace tavl {
namespace {

template <class Match>
PageRecord* FindPageWhere(const PrinterContext* context, Match match) {
    if (context == nullptr || context->pages == nullptr) return nullptr;
    const PageTable& table = *context->pages;
    for (int16_t i = 0; i < table.count; ++i) {
        if (match(table.rows[i])) return &table.rows[i];
    }
    return nullptr;
}

template <class Match>
ControlRecord* FindControlOnPage(const PageRecord& page, Match match) {
    for (uint16_t i = 0; i < page.controlCount && page.controls != nullptr; ++i) {
        if (match(page.controls[i])) return &page.controls[i];
    }
    return nullptr;
}

// Searches the one page given, or every page of the context in table order.
template <class Match>
ControlRecord* FindControlWhere(const PrinterContext* context, const PageRecord* page, Match match) {
    if (page != nullptr) return FindControlOnPage(*page, match);
    ControlRecord* found = nullptr;
    FindPageWhere(context, [&](const PageRecord& each) { return (found = FindControlOnPage(each, match)) != nullptr; });
    return found;
}

}  // namespace

PageRecord* FindPage(const PrinterContext* context, uint16_t pageId) {
    return FindPageWhere(context, [=](const PageRecord& page) { return page.pageId == pageId; });
}

PageRecord* FindPageByWindow(const PrinterContext* context, HWND window) {
    if (window == nullptr) return nullptr;
    return FindPageWhere(context, [=](const PageRecord& page) { return page.window == window; });
}

PageRecord* FindPageByName(const PrinterContext* context, const char* name) {
    if (name == nullptr) return nullptr;
    return FindPageWhere(context != nullptr ? context : &GetContextTemplate(),
                         [=](const PageRecord& page) { return std::strcmp(page.keyName, name) == 0; });
}

ControlRecord* GetPageControl(const PageRecord* page, int index) {
    if (page == nullptr || page->controls == nullptr || index < 0 || index >= page->controlCount) return nullptr;
    return &page->controls[index];
}

ControlRecord* FindControl(const PrinterContext* context, const PageRecord* page, uint16_t controlId) {
    return FindControlWhere(context, page, [=](const ControlRecord& control) { return control.controlId == controlId; });
}

ControlRecord* FindControlByWindow(const PrinterContext* context, const PageRecord* page, HWND window) {
    if (window == nullptr) return nullptr;
    return FindControlWhere(context, page, [=](const ControlRecord& control) { return control.window == window; });
}

ControlRecord* FindControlByKey(const PrinterContext* context, const PageRecord* page, uint16_t optionKey) {
    return FindControlWhere(context, page, [=](const ControlRecord& control) { return control.optionKey == optionKey; });
}

ControlRecord* FindControlByKeyName(const PrinterContext* context, const PageRecord* page, const char* name) {
    const OptionKeyEntry* entry = FindOptionKeyByName(name);
    return entry != nullptr ? FindControlByKey(context, page, entry->optionKey) : nullptr;
}

}  // namespace tavl
