// The static controls of every page: ControlRecord rows built from the control list page_controls.inc.
#pragma once

#include <cstdint>
#include <span>

#include "common/model_tables/page_controls.inc"
#include "common/model_tables/page_table.h"

namespace tavl {

namespace page_controls_detail {
struct ListedPage {
    uint16_t pageId;
    uint16_t controlCount;
};
#define TAVL_COUNT_CONTROL(...) +1
#define TAVL_LISTED_PAGE(id, name, ...) ListedPage{id, 0 TAVL_CONTROLS_##name(TAVL_COUNT_CONTROL)},
inline constexpr ListedPage kListedPages[] = {TAVL_PAGE_LIST(TAVL_LISTED_PAGE)};
#undef TAVL_LISTED_PAGE
#undef TAVL_COUNT_CONTROL
}  // namespace page_controls_detail

// How many controls the control list gives the page; 0 for a page it does not list.
constexpr uint16_t CountListedControls(uint16_t pageId) {
    for (const auto& page : page_controls_detail::kListedPages) {
        if (page.pageId == pageId) return page.controlCount;
    }
    return 0;
}

// The static control rows of the page in list order (read-only; a context works on its own copy). Each
// row is bound to the template's SettingItem of the setting its option key names, or to none. Empty
// for a page the list does not hold.
std::span<const ControlRecord> GetPageControls(uint16_t pageId);

}  // namespace tavl
