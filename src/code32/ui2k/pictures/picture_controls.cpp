// Picture controls: kind 2 draws the pictures of its item's options (and lets the feature modules
// draw over the paper pictures), kind 3 draws icons; a click steps the setting to its next option.
#include <algorithm>
#include <iterator>
#include <vector>

#include "common/availability/control_state.h"
#include "common/context/printer_context.h"
#include "common/feature_modules/feature_module_dispatch.h"
#include "common/model_image/model_image.h"
#include "common/model_image/model_image_layout.h"
#include "common/model_tables/page_control_kind_data.h"
#include "common/model_tables/page_table.h"
#include "common/model_tables/picture_layout_table.h"
#include "common/rules/rules_option_state.h"
#include "common/settings/setting_access.h"
#include "platform/windows/window_geometry.h"
#include "ui2k/controls/control_kinds.h"
#include "ui2k/controls/controls_needs.h"
#include "ui2k/pictures/paper_picture_notice.h"
#include "ui2k/pictures/picture_drawing.h"
#include "ui2k/pictures/picture_resources.h"

namespace tavl {
namespace {

// Paints controls that show a setting as pictures or icons, and moves the setting on when one is
// clicked. OptionsOf reads the options of a control's item from the model image together with
// their rule state; painting filters that list through OptionsToDraw, while StepPictureOption
// searches it for the next usable value. PaintPictureControl draws into a picture buffer, lets the
// feature modules add to it and then flushes it to the window or to a given target. During a paint
// it changes fields of the shared UI work area, which it puts back before it ends.
constexpr uint16_t kPortraitPaperPictures[] = {6001, 6004, 6005, 6008, 6009, 6011, 6013, 6016, 6017, 6019, 6021,
                                               6023, 6025, 6027, 6029, 6031, 6033, 6037, 6040, 6043, 6046};
constexpr uint16_t kLandscapePaperPictures[] = {6002, 6003, 6006, 6007, 6010, 6012, 6014, 6015, 6018,
                                                6020, 6022, 6024, 6026, 6028, 6030, 6032, 6034, 6035,
                                                6036, 6038, 6039, 6041, 6042, 6044, 6045};
constexpr SIZE kPortraitPage = {50, 69};
constexpr SIZE kLandscapePage = {68, 50};
constexpr uint16_t kPreviewLowerPart = 2027;
constexpr uint32_t kPictureOverFirst = kPictureKeyedOverBackground;

struct OptionEntry {
    uint16_t value;
    bool disabled;
};

// The options of the control's item in list order, up to a value of 0, each with its rule state.
std::vector<OptionEntry> OptionsOf(PrinterContext* context, ImageRecord item) {
    std::vector<OptionEntry> options;
    if (!item || !context->modelImage) return options;
    const uint16_t kind = item.U16(image::item::kKind) & image::kind::kBlockMask;
    // Only items of the pick-one or pick-many kind have their value list read; other kinds give an
    // empty list, as do a missing item or model image.
    if (!(kind & (image::kind::kPickOne | image::kind::kPickMany))) return options;
    const ModelImageView view(context->modelImage);
    ForEachInList(view, item.Link(image::item::kValueBlock), image::option::kNext, LinkForm::Plain,
                  [&](ImageRecord node) {
                      const uint16_t value = node.U16(image::option::kValueId);
                      if (value == 0) return false;
                      // Disabled options stay in the list, marked, because StepPictureOption must
                      // find the current option even when a rule has disabled it.
                      options.push_back({value, IsOptionDisabled(item, value, context) != 0});
                      return true;
                  });
    return options;
}

bool SingleChoice(ImageRecord item) {
    return (item.U16(image::item::kKind) & image::kind::kBlockMask) == image::kind::kPickOne;
}

// The options a paint draws: the current one alone for a single-choice item of an unlinked control,
// else every option; those a rule disables are left out.
std::vector<uint16_t> OptionsToDraw(PrinterContext* context, const ControlRecord& control, ImageRecord item) {
    std::vector<uint16_t> drawn;
    const bool onlyCurrent = SingleChoice(item) && control.linkedControl == 0;
    const LONG_PTR current = onlyCurrent ? ReadItemOptionValue(context, control.setting) : 0;
    for (const OptionEntry& option : OptionsOf(context, item)) {
        // The current value matters only when onlyCurrent is set. If the current option is itself
        // disabled, a single-choice control ends up with nothing to draw.
        if (option.disabled || (onlyCurrent && option.value != current)) continue;
        drawn.push_back(option.value);
    }
    return drawn;
}

// The page size of a paper picture; {0, 0} for any other picture.
SIZE PaperPageOf(uint16_t picture) {
    if (std::find(std::begin(kPortraitPaperPictures), std::end(kPortraitPaperPictures), picture) !=
        std::end(kPortraitPaperPictures))
        return kPortraitPage;
    if (std::find(std::begin(kLandscapePaperPictures), std::end(kLandscapePaperPictures), picture) !=
        std::end(kLandscapePaperPictures))
        return kLandscapePage;
    return {0, 0};
}

// The table ends at a row with pictureId 0. A match in the first row also gives 0, so callers
// cannot tell it from no match.
int32_t LayoutRowIndex(uint16_t picture) {
    const PictureLayoutRow* first = GetPictureLayoutTable();
    for (const PictureLayoutRow* row = first; row->pictureId != 0; ++row) {
        if (row->pictureId == picture) return static_cast<int32_t>(row - first);
    }
    return 0;
}

}  // namespace

// Returns 1 when a value was written and 0 when the setting was left alone. With options 1, 2
// (disabled) and 3, a current value of 1 steps to 3, and 3 wraps round to 1.
int StepPictureOption(PrinterContext* context, PageRecord*, ControlRecord* control, UINT, WPARAM, LPARAM) {
    if (!context || !control || !control->setting) return 0;
    const ImageRecord item = GetControlImageItem(context, control);
    if (!item) return 0;
    const std::vector<OptionEntry> options = OptionsOf(context, item);
    const LONG_PTR current = ReadItemOptionValue(context, control->setting);
    const auto at = std::find_if(options.begin(), options.end(), [&](const OptionEntry& o) { return o.value == current; });
    // A current value that is not in the list gives no starting point, so nothing is changed.
    if (at == options.end()) return 0;
    const auto usable = [](const OptionEntry& o) { return o.value != 0 && !o.disabled; };
    auto next = std::find_if(at + 1, options.end(), usable);
    // The wrapped search starts at the front and can come back to the current option. If that is
    // the only usable one, it is written again and the result is still 1.
    if (next == options.end()) next = std::find_if(options.begin(), options.end(), usable);
    if (next == options.end()) return 0;
    WriteItemOptionValue(context, control->setting, next->value);
    return 1;
}

void InvalidatePictureControl(PrinterContext*, PageRecord*, ControlRecord* control) {
    if (control && control->window) InvalidateRect(control->window, nullptr, FALSE);
}

void DrawIconPictures(PrinterContext* context, PageRecord*, ControlRecord* control) {
    if (!context || !control || !control->window) return;
    const ImageRecord item = GetControlImageItem(context, control);
    if (!item) return;
    const bool single = SingleChoice(item);
    for (uint16_t icon : OptionsToDraw(context, *control, item)) {
        DrawIconInWindow(context, control->window, icon);
        if (single) break;
    }
}

// Works in a fixed order: the checks that may return come first, then the work area is set up, the
// buffer opened, the options drawn, the modules notified, the buffer flushed and the work area
// restored. A new early return belongs before the first change to the work area, or its values
// would leak into the next paint.
void PaintPictureControl(PrinterContext* context, PageRecord*, ControlRecord* control, HDC target,
                         const RECT* rectangle) {
    // Nothing to paint into: no window and no target (the picture buffer would stay open).
    if (!context || !control || (!control->window && !(target && rectangle))) return;
    UiWorkArea& ui = context->workArea->ui;
    const COLORREF savedKeyFill = ui.keyFillColour;
    const ImageRecord item = GetControlImageItem(context, control);
    const std::vector<uint16_t> options = item ? OptionsToDraw(context, *control, item) : std::vector<uint16_t>{};
    // This tests the unfiltered list. An item without options stops here, but one whose options
    // are all disabled goes on and flushes a buffer with no option pictures in it.
    if (!item || OptionsOf(context, item).empty()) return;
    uint32_t flags = 0;
    if (const auto* sample = static_cast<const ColourSampleData*>(GetKindData(control, kKindDataColourSample))) {
        for (size_t i = 0; i < std::size(sample->adjustments); ++i) {
            // Shifts the stored setting by 50 for the preview, so a value of -10 becomes 40.
            ui.previewAdjust[i] = static_cast<int32_t>(GetItemOptionValue(context, sample->adjustments[i])) + 50;
        }
        flags |= kPictureNaturalSize;  // colour-adjusted drawing
    }
    const bool toTarget = target && rectangle;
    // While paintDc is set, GetControlDC returns the target instead of a window's device context
    // and ReleaseControlDC leaves it alone. It stays set until the buffer has been flushed.
    if (toTarget) ui.paintDc = target;
    else if (GetKindData(control, kKindDataStampKeys)) ui.keyFillColour = RGB(255, 255, 255);

    RECT area{};
    // The area keeps the target's size but starts at the origin: a rectangle from (100, 50) to
    // (300, 250) gives (0, 0) to (200, 200).
    if (toTarget) area = {0, 0, rectangle->right - rectangle->left, rectangle->bottom - rectangle->top};
    else if (control->window) GetClientRect(control->window, &area);

    BeginPictureBuffer(context);
    const bool single = SingleChoice(item) && control->linkedControl == 0;
    bool notified = false, first = true;
    for (uint16_t picture : options) {
        // The first picture is drawn with the plain flags and forms the background; later ones are
        // keyed over it so that they do not cover it.
        const uint32_t pictureFlags = first ? flags : (flags | kPictureOverFirst);
        if (toTarget) DrawLayoutPicture(context, nullptr, rectangle, picture, pictureFlags);
        else DrawLayoutPicture(context, control->window, nullptr, picture, pictureFlags);
        first = false;
        const SIZE page = PaperPageOf(picture);
        // A page width of 0 means that this is not a paper picture. The modules hear only of the
        // first paper picture in a paint, after it is drawn and before any later option goes on
        // top.
        if (!notified && page.cx != 0) {
            notified = true;
            // The notice and the area it points to are locals, so a receiver must not keep either
            // pointer after the call.
            PaperPictureNotice notice{control, page.cx, page.cy, toTarget ? target : nullptr, &area,
                                      LayoutRowIndex(picture)};
            NotifyFeatureModules(context, kNotifyPaperPicture, &notice);
        }
        if (single) break;
    }
    // Sent after the option loop but before the flush, while the picture buffer is still open.
    if (control->controlId == kPreviewLowerPart) {
        PreviewSourceNotice notice{control, &area, 0};
        NotifyFeatureModules(context, kNotifyPreviewSource, &notice);
    }
    if (toTarget) {
        FlushPictureBuffer(context, nullptr, rectangle);
        ui.paintDc = nullptr;
    } else {
        FlushPictureBuffer(context, control->window, nullptr);
    }
    // The adjustments are shared by all picture controls; without this reset, the next control
    // without a colour sample would be drawn with this one's values.
    std::fill(std::begin(ui.previewAdjust), std::end(ui.previewAdjust), kNeutralAdjustment);
    ui.keyFillColour = savedKeyFill;
}

}  // namespace tavl
