// Refilling list controls whose options may have changed (new presets, another paper source, another
// stamp): each refresh names its controls, and those on an open page run their kind's OnInit again.
#include "common/devmode/user_list_index.h"
#include "common/model_tables/page_lookup.h"
#include "common/settings/setting_access.h"
#include "common/settings_files/preset_list.h"
#include "platform/windows/commctrl.h"
#include "ui2k/controls/control_bindings.h"
#include "ui2k/controls/control_kinds.h"

namespace tavl {
namespace {

// Each entry is a page id and a control id. ReinitPageControls stops at page id 0, so every table
// has to keep its closing {0, 0}, and new entries go before it.
constexpr PageControlRef kSourceTrayList[] = {{1001, 2028}, {0, 0}};
constexpr PageControlRef kPaperSizeLists[] = {{1002, 2041}, {1002, 2050}, {0, 0}};
constexpr PageControlRef kPrintSizeList[] = {{1002, 2050}, {0, 0}};
constexpr PageControlRef kLayoutTypeLists[] = {{1003, 2084}, {1003, 2086}, {0, 0}};
// The order matters: RefreshPresetLists corrects the stored values of the leading entries only,
// while all of them are refilled.
constexpr PageControlRef kPresetLists[] = {{1012, 2171}, {1001, 2023}, {1002, 2023}, {1003, 2023}, {0, 0}};
constexpr size_t kPresetListsKeptInRange = 2;  // the first two entries
constexpr PageControlRef kStampTypeList[] = {{1003, 2088}, {0, 0}};
// Preset options are counted from this value: with 3 presets the values 119 to 121 are in range.
constexpr LONG_PTR kFirstPresetOption = 119;

// Sets *page even when the control is not found, and to null when the page itself is not found, so
// callers test the returned control before they use the page.
ControlRecord* FindListed(PrinterContext* context, const PageControlRef& entry, PageRecord** page) {
    *page = FindPage(context, entry.pageId);
    return *page ? FindControl(context, *page, entry.controlId) : nullptr;
}

}  // namespace

void ReinitPageControls(PrinterContext* context, const PageControlRef* controls) {
    if (!context || !controls) return;
    for (const PageControlRef* entry = controls; entry->pageId != 0; ++entry) {
        PageRecord* page = nullptr;
        ControlRecord* control = FindListed(context, *entry, &page);
        // A control on a page without a window is skipped, as there is nothing to refill.
        if (control && page->window) AttachControl(context, page, control);
    }
}

void RefreshSourceTrayList(PrinterContext* context) { ReinitPageControls(context, kSourceTrayList); }
void RefreshPaperSizeLists(PrinterContext* context) { ReinitPageControls(context, kPaperSizeLists); }
void RefreshPrintSizeList(PrinterContext* context) { ReinitPageControls(context, kPrintSizeList); }
void RefreshNoList(PrinterContext*) {}
void RefreshLayoutTypeLists(PrinterContext* context) { ReinitPageControls(context, kLayoutTypeLists); }

void RefreshPresetLists(PrinterContext* context) {
    if (!context) return;
    const int presets = GetPresetCount(context);
    for (size_t i = 0; i < kPresetListsKeptInRange; ++i) {
        PageRecord* page = nullptr;
        ControlRecord* control = FindListed(context, kPresetLists[i], &page);
        if (!control || !control->setting) continue;
        // With 3 presets a stored 122 gives 3 and falls back to 119, while 121 gives 2 and stays.
        // Values below 119 give a negative difference and are left alone.
        if (GetControlOptionValue(context, control) - kFirstPresetOption >= presets)
            SetControlOptionValue(context, control, kFirstPresetOption);
    }
    // The refill comes after the correction, so that the controls start again from values that are
    // in range.
    ReinitPageControls(context, kPresetLists);
}

void RefreshStampTypeList(PrinterContext* context) {
    // While no stamp is active (-1) the list is neither emptied nor refilled.
    if (!context || GetActiveStampIndex(context) == -1) return;
    PageRecord* page = nullptr;
    ControlRecord* combo = FindListed(context, kStampTypeList[0], &page);
    // The combo box is emptied first, whether or not the refill below finds the page open.
    if (combo && combo->window) SendMessageW(combo->window, CB_RESETCONTENT, 0, 0);
    ReinitPageControls(context, kStampTypeList);
}

}  // namespace tavl
