// Width and length of a paper in the context's display unit.
#include "common/paper/paper_extent.h"

#include <utility>

#include "common/context/printer_context.h"
#include "common/devmode/merge_steps.h"
#include "common/library_variant/library_variant.h"
#include "common/model_image/model_image.h"
#include "common/model_image/model_image_layout.h"
#include "common/paper/free_size_entries.h"
#include "common/paper/free_size_records.h"
#include "common/rules/rules_items.h"
#include "common/settings/display_units.h"
#include "common/settings/free_size_slots.h"
#include "common/settings/setting_access.h"
#include "common/settings/setting_ids.h"
#include "common/settings/setting_lookup.h"
#include "platform/spooler/devmode.h"

namespace tavl {
namespace {

// Measures a paper in display units from one of two sources. Codes in the custom slot table are
// measured from the context's size records, which are brought up to date first; other codes are
// looked up in the compiled model's paper list. GetPaperExtent chooses the source and then
// exchanges the sides for landscape if asked, and the oriented and upright forms only fix that
// choice.
constexpr int32_t kTenthsMmPerInch = 254;   // the compiled papers' unit, as a resolution

// Covers the whole slot table, so the device mode's own custom sizes count as well as the user
// slots.
bool IsSlotPaper(LONG_PTR paper) {
    const FreeSizeSlot* rows = GetFreeSizeSlotTable();
    for (int i = 0; i < kFreeSizeSlotCount; ++i) {
        if (rows[i].paperCode == paper) return true;
    }
    return false;
}

// A custom size from its slot's record (1/1200 inch).
bool GetCustomExtent(PrinterContext* context, LONG_PTR paper, PaperExtent* extent) {
    if (!context->workArea) return false;
    LoadAllFreeSizes(context);
    // The slot indexes freeSizes directly, which relies on GetPaperExtent sending only codes from
    // the slot table here. The next call refreshes the record if the paper is one of the device
    // mode's own sizes and changes nothing for a user slot.
    const int slot = GetFreeSizeSlot(context, paper);
    LoadCurrentFreeSize(context, paper, slot);
    const FreeSizeRecord& record = context->workArea->freeSizes[slot];
    extent->width = GetItemInDisplayUnits(context, 0, record.width);
    extent->length = GetItemInDisplayUnits(context, 0, record.length);
    return true;
}

// A paper of the compiled paper-size item (0.1 mm).
bool GetModelPaperExtent(PrinterContext* context, LONG_PTR paper, PaperExtent* extent) {
    if (!context->modelImage) return false;
    const ImageRecord item = FindImageItem(context, kSettingPaperSize);
    if (!item || (item.U16(image::item::kKind) & image::kind::kBlockMask) != image::kind::kPickPage) return false;
    // The list nodes carry option ids, not paper codes, so the code first goes through the value
    // map of the paper size setting.
    const auto option = static_cast<uint16_t>(
        MapToOptionValue(context, FindSettingItem(context, kSettingPaperSize), paper));
    bool found = false;
    const ModelImageView view(context->modelImage);
    ForEachInList(view, item.Link(image::item::kValueBlock), image::option::kNext, LinkForm::Plain,
                  [&](ImageRecord node) {
                      if (node.U16(image::option::kValueId) != option) return true;
                      const auto width = static_cast<int32_t>(node.U32(image::option::kPageWidth));
                      const auto length = static_cast<int32_t>(node.U32(image::option::kPageHeight));
                      const bool metric = IsMetricDisplayUnit(context) != 0;
                      // Metric display units are already 0.1 mm, so the stored number passes
                      // through. Otherwise it is converted as a length at 254 units per inch: 2100
                      // is 8.27 inches, about 827 in units of 0.01 inch.
                      extent->width = metric ? width : DeviceToDisplayUnits(2, width, kTenthsMmPerInch);
                      extent->length = metric ? length : DeviceToDisplayUnits(2, length, kTenthsMmPerInch);
                      found = true;
                      return false;
                  });
    return found;
}

}  // namespace

BOOL GetPaperExtent(PrinterContext* context, PaperExtent* extent, LONG_PTR paper, bool oriented) {
    if (!extent) return FALSE;
    *extent = {};
    if (!context) return FALSE;
    const bool found =
        IsSlotPaper(paper) ? GetCustomExtent(context, paper, extent) : GetModelPaperExtent(context, paper, extent);
    if (!found) return FALSE;
    // In a variant with this flag, papers from the model stay upright even when oriented is set;
    // custom sizes are still exchanged.
    const bool keepsUpright = GetLibraryVariant().orientedModelPaperUpright && !IsSlotPaper(paper);
    if (oriented && !keepsUpright && GetItemValue(context, kSettingOrientation) == DMORIENT_LANDSCAPE) {
        std::swap(extent->width, extent->length);
    }
    return TRUE;
}

BOOL GetPaperExtentOriented(PrinterContext* context, PaperExtent* extent, LONG_PTR paper) {
    return GetPaperExtent(context, extent, paper, true);
}

BOOL GetPaperExtentUpright(PrinterContext* context, PaperExtent* extent, LONG_PTR paper) {
    return GetPaperExtent(context, extent, paper, false);
}

}  // namespace tavl
