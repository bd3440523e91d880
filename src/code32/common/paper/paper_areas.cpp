// Paper sizes and printable areas of the compiled paper-size item, for the current settings.
#include "common/paper/paper_areas.h"

#include <utility>

#include "common/paper/free_size_entries.h"
#include "common/settings/paper_codes.h"
#include "common/context/printer_context.h"
#include "common/model_image/model_image.h"
#include "common/paper/custom_paper_size.h"
#include "common/rules/rules_items.h"
#include "common/settings/setting_access.h"
#include "common/settings/setting_ids.h"
#include "common/settings/setting_lookup.h"
#include "platform/spooler/devmode.h"

namespace tavl {
namespace {

// The compiled paper-size item (the slot of setting 8) when it is a page list.
ImageRecord PaperItem(PrinterContext* context) {
    const ImageRecord item = FindImageItem(context, kSettingPaperSize);
    // Only the block bits of the kind tell a page list from other item forms. Any other form is
    // returned as an empty record, which callers treat as having no paper item.
    const uint16_t kind = item.U16(image::item::kKind) & image::kind::kBlockMask;
    return kind == image::kind::kPickPage ? item : ImageRecord{};
}

// The paper option node with that option id; null when none.
ImageRecord FindPaperNode(PrinterContext* context, ImageRecord item, uint16_t paper) {
    ImageRecord found;
    // An empty item gives an empty node, so the result of PaperItem can be passed in untested.
    if (!item) return found;
    const ModelImageView view(context->modelImage);
    // The callback returns true to go on and false to stop, so the first node with the id wins.
    ForEachInList(view, item.Link(image::item::kValueBlock), image::option::kNext, LinkForm::Plain,
                  [&](ImageRecord node) {
                      if (node.U16(image::option::kValueId) != paper) return true;
                      found = node;
                      return false;
                  });
    return found;
}

// An area may depend on another setting. Key 0 means no condition; otherwise the setting found by
// that key must currently have the stored option value, compared in 16 bits. A key that matches no
// setting fails, and the area is skipped.
bool AreaConditionHolds(PrinterContext* context, ImageRecord area) {
    const uint16_t key = area.U16(image::page_area::kConditionKey);
    if (key == 0) return true;
    const SettingItem* row = FindSettingItemByKey(context, key);
    return row && static_cast<uint16_t>(ReadItemOptionValue(context, row)) ==
                      area.U16(image::page_area::kConditionValue);
}

// The first area record for the resolution (and the orientation, when given) whose condition holds.
ImageRecord FindArea(PrinterContext* context, ImageRecord node, uint16_t resolution, const uint16_t* orientation) {
    ImageRecord found;
    const ModelImageView view(context->modelImage);
    ForEachInList(view, node.Link(image::option::kPageAreas), image::page_area::kNext, LinkForm::Plain,
                  [&](ImageRecord area) {
                      if (area.U16(image::page_area::kFirstValue) != resolution) return true;
                      // A null orientation drops this test, which LookupPaperArea uses for its
                      // second search.
                      if (orientation && area.U16(image::page_area::kSecondValue) != *orientation) return true;
                      if (!AreaConditionHolds(context, area)) return true;
                      found = area;
                      return false;
                  });
    return found;
}

// The six numbers of an area record: x and y offset, printable width and length, paper width and length.
struct AreaNumbers {
    LONG x, y, printableWidth, printableLength, paperWidth, paperLength;
};
// The numbers are consecutive 32-bit fields, hence the byte steps of 4: four from kAreas and two
// from kFurther, each taken as a signed LONG.
AreaNumbers ReadArea(ImageRecord area) {
    auto at = [&](uint32_t field) { return static_cast<LONG>(area.U32(field)); };
    return {at(image::page_area::kAreas), at(image::page_area::kAreas + 4), at(image::page_area::kAreas + 8),
            at(image::page_area::kAreas + 12), at(image::page_area::kFurther), at(image::page_area::kFurther + 4)};
}

}  // namespace

int LookupPaperArea(PrinterContext* context, RECT* rectangle, SIZE* size, uint16_t paper) {
    // Zeroed before the argument checks, so each return of 0 leaves zeros in whichever outputs
    // were given.
    if (rectangle) *rectangle = {};
    if (size) *size = {};
    if (!context || !context->modelImage || !rectangle || !size) return 0;
    const auto resolution = static_cast<uint16_t>(GetItemOptionValue(context, kSettingDstResolutionW));
    const auto orientation = static_cast<uint16_t>(GetItemOptionValue(context, kSettingOrientation));
    const ImageRecord node = FindPaperNode(context, PaperItem(context), paper);
    if (!node) return 0;
    if (const ImageRecord area = FindArea(context, node, resolution, &orientation)) {
        // The record stores offsets and extents while RECT needs edges: x 100 with a printable
        // width of 4760 gives left 100 and right 4860.
        const AreaNumbers a = ReadArea(area);
        *rectangle = {a.x, a.y, a.x + a.printableWidth, a.y + a.printableLength};
        *size = {a.paperWidth, a.paperLength};
        return 1;
    }
    // Reached when no usable record exists for the current orientation, so a match here was made
    // for another one and its axes are exchanged. With x 100, y 50, width 4760 and length 6800 the
    // rectangle becomes left 50, top 100, right 6850, bottom 4860.
    if (const ImageRecord area = FindArea(context, node, resolution, nullptr)) {
        const AreaNumbers a = ReadArea(area);
        *rectangle = {a.y, a.x, a.y + a.printableLength, a.x + a.printableWidth};
        *size = {a.paperLength, a.paperWidth};
        return 1;
    }
    return 0;
}

// Unlike LookupPaperArea, a return of 0 leaves size as the caller passed it.
int GetPaperOptionSize(PrinterContext* context, SIZE* size, LONG_PTR option, LONG_PTR orientation) {
    if (!context || !context->modelImage || !size) return 0;
    const ImageRecord node = FindPaperNode(context, PaperItem(context), static_cast<uint16_t>(option));
    if (!node) return 0;
    size->cx = static_cast<LONG>(node.U32(image::option::kPageWidth));
    size->cy = static_cast<LONG>(node.U32(image::option::kPageHeight));
    // In landscape a paper of 2100 by 2970 is returned as 2970 by 2100.
    if (orientation == DMORIENT_LANDSCAPE) std::swap(size->cx, size->cy);
    return 1;
}

int GetPaperSizeByOrientation(PrinterContext* context, SIZE* size, uint16_t settingId) {
    if (!context || !context->modelImage || !size) return 0;
    LONG_PTR option = 0;
    if (settingId != 0) {
        option = GetItemOptionValue(context, settingId);
    } else {
        const ImageRecord item = PaperItem(context);
        if (!item) return 0;
        // With id 0 the paper item supplies its own option key, so the value is looked up by key
        // and not by setting id.
        option = GetKeyOptionValue(context, item.U16(image::item::kOptionKey));
    }
    return GetPaperOptionSize(context, size, option, GetItemValue(context, kSettingOrientation));
}

int GetCurrentPaperSize(PrinterContext* context, SIZE* size) {
    const ImageRecord item = context && context->modelImage ? PaperItem(context) : ImageRecord{};
    if (!item || !size) return 0;
    // The raw paper code is needed here because the custom test works on codes. For other papers
    // GetPaperSizeByOrientation fetches the option value itself.
    const LONG_PTR paper = GetItemValue(context, item.U16(image::item::kItemId));
    if (IsCustomPaperSize(paper)) return GetCustomPaperSize(context, size, paper, kCustomSizeOfCurrentPaper);
    return GetPaperSizeByOrientation(context, size, 0);
}

int GetOutputPaperSize(PrinterContext* context, SIZE* size) {
    if (!context || !size) return 0;
    const LONG_PTR output = GetItemValue(context, kSettingOutPaperSize);
    if (IsSameSizeOutputPaper(output)) return GetCurrentPaperSize(context, size);
    if (IsCustomPaperSize(output)) return GetCustomPaperSize(context, size, output, kCustomSizeOfOutputPaper);
    const LONG_PTR source = GetItemValue(context, kSettingPaperSize);
    // GetCurrentPaperSize measures whatever the source paper setting holds, so the output paper is
    // put there for the call. The result is kept in a variable so that the restore below runs
    // whether or not a size was found; a return between the two would leave the source paper
    // changed.
    SetItemValue(context, kSettingPaperSize, output);
    const int found = GetCurrentPaperSize(context, size);
    SetItemValue(context, kSettingPaperSize, source);
    return found;
}

}  // namespace tavl
