// The custom-paper module's actions, as tables of controls and setting pairs, and its page messages.
#include "ui2k/custom_paper/custom_paper_module.h"

#include "common/context/printer_context.h"
#include "common/devmode/paper_geometry.h"
#include "common/model_tables/page_lookup.h"
#include "common/paper/free_size_entries.h"
#include "common/paper/free_size_records.h"
#include "common/settings/setting_access.h"
#include "common/settings/setting_ids.h"
#include "common/settings/setting_lookup.h"
#include "ui2k/custom_paper/custom_paper_pages.h"

namespace tavl {
namespace {

// Runs the custom-paper actions by number and hands page messages to the handler of the dialog
// they belong to. Actions 200 and 201 point the same input-page controls at one of two groups of
// settings, so whichever ran last decides which size that dialog edits. The slot in
// CustomPaperState links the actions to the size-list dialog: the dialog moves it through
// SetEditedFreeSizeSlot, and actions 202 and 205 read it to pick the record they store into.
constexpr uint16_t kSizesPage = 1023;
constexpr uint16_t kInputPage = 1024;

// Which of the custom size's four settings a field of the input dialog shows.
enum class SizePart { Length, Width, Tray, Orientation };
struct SizeControl {
    uint16_t controlId;
    SizePart part;
};
// An edit field and the spin bar beside it carry the same part, so typing and stepping change one
// setting.
constexpr SizeControl kSizeControls[] = {
    {2332, SizePart::Length}, {2333, SizePart::Length}, {2334, SizePart::Length}, {2335, SizePart::Length},
    {2336, SizePart::Length}, {2337, SizePart::Length}, {25533, SizePart::Length}, {25534, SizePart::Length},
    {25535, SizePart::Length}, {25536, SizePart::Length},
    {2339, SizePart::Width}, {2340, SizePart::Width}, {2341, SizePart::Width}, {2342, SizePart::Width},
    {2343, SizePart::Width}, {2344, SizePart::Width}, {25537, SizePart::Width}, {25538, SizePart::Width},
    {25539, SizePart::Width}, {25540, SizePart::Width},
    {2347, SizePart::Tray}, {2351, SizePart::Orientation}, {2352, SizePart::Orientation},
};

// The settings of one custom size: length, width, tray, orientation.
struct SizeSettings {
    // Indexed by the numeric value of SizePart, so the order here must follow the enumerators:
    // Tray is 2, which picks 342 for the paper size and 346 for the print size.
    uint16_t ids[4];
};
constexpr SizeSettings kPaperCustomSize{{341, 340, 342, 343}};  // tdmPaperFreeSize*
constexpr SizeSettings kPrintCustomSize{{345, 344, 346, 347}};  // tdmPrintFreeSize*

// {length, width} pairs kept portrait; the first is the dialog's own size.
struct SwapPair {
    uint16_t length;
    uint16_t width;
};
constexpr SwapPair kSwapPairs[] = {{833, 832}, {341, 340}, {345, 344}};

void BindInputControls(PrinterContext* context, const SizeSettings& settings) {
    PageRecord* page = FindPage(context, kInputPage);
    for (const SizeControl& row : kSizeControls) {
        // A control the page does not have is skipped, and the remaining rows are still bound.
        ControlRecord* control = FindControl(context, page, row.controlId);
        if (control) control->setting = FindSettingItem(context, settings.ids[static_cast<int>(row.part)]);
    }
}

}  // namespace

int32_t EditedFreeSizeSlot(const void* privateData) {
    const auto* state = static_cast<const CustomPaperState*>(privateData);
    // The slot is checked on reading too, so callers can use the result as a record index without
    // a test: with ten sizes, -1 and 10 both give 0.
    return state && state->currentSlot >= 0 && state->currentSlot < GetFreeSizeCount() ? state->currentSlot : 0;
}

void SetEditedFreeSizeSlot(void* privateData, int32_t slot) {
    auto* state = static_cast<CustomPaperState*>(privateData);
    if (state && slot >= 0 && slot < GetFreeSizeCount()) state->currentSlot = slot;
}

int CustomPaperAction(PrinterContext* context, uint16_t action, void* privateData) {
    if (!HasWorkArea(context)) return 0;
    switch (action) {
        case 200:
            BindInputControls(context, kPaperCustomSize);
            return 1;
        case 201:
            BindInputControls(context, kPrintCustomSize);
            return 1;
        case 202: {
            bool firstExchanged = false;
            for (const SwapPair& pair : kSwapPairs) {
                // Both values are read before either is written, since the first write would
                // otherwise destroy the one still needed. A length of 2100 with a width of 2970
                // becomes 2970 by 2100; equal sides are left alone.
                const LONG_PTR length = GetItemValue(context, pair.length);
                const LONG_PTR width = GetItemValue(context, pair.width);
                if (length >= width) continue;
                SetItemValue(context, pair.length, width);
                SetItemValue(context, pair.width, length);
                if (&pair == &kSwapPairs[0]) firstExchanged = true;
            }
            // Stored after the exchange so that the record receives the new order. The other two
            // pairs do not belong to the edited slot and leave its record untouched.
            if (firstExchanged) StoreFreeSizeRecord(context, EditedFreeSizeSlot(privateData));
            return 1;
        }
        case 203:
            GetFreeSizePaperTray(context, GetItemValue(context, kSettingPaperSize), 1);
            return 1;
        case 204:
            GetFreeSizePaperTray(context, GetItemValue(context, kSettingOutPaperSize), 1);
            return 1;
        case 205:
            StoreFreeSizeRecord(context, EditedFreeSizeSlot(privateData));
            return 1;
        default:
            return 0;
    }
}

LRESULT CustomPaperPageMessage(PrinterContext* context, PageRecord* page, ControlRecord* control, UINT message,
                               WPARAM wParam, LPARAM lParam, void* privateData) {
    if (!page) return 0;
    if (page->pageId == kSizesPage)
        return FreeSizeDialogMessage(context, page, control, message, wParam, lParam, privateData);
    // This handler takes no module data because it changes settings only and stores no slot
    // record.
    if (page->pageId == kInputPage) return FreeSizeInputMessage(context, page, control, message, wParam, lParam);
    return 0;
}

}  // namespace tavl
