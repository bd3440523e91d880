// The control under a point, the paper picture's hot spots, owner-drawn item sizes and the repeat
// buttons' steps.
#include "ui2k/controls/control_hit_test.h"

#include "common/availability/control_state.h"
#include "common/model_image/model_image_layout.h"
#include "common/model_tables/page_lookup.h"
#include "common/model_tables/page_table.h"
#include "common/settings/setting_access.h"
#include "platform/windows/window_geometry.h"
#include "ui2k/controls/control_kinds.h"

namespace tavl {
namespace {

// With the right and bottom edges left out, two rectangles that touch never both hold a point:
// left 10 and right 20 take x from 10 to 19.
bool Holds(const RECT& rectangle, POINT point) {
    return point.x >= rectangle.left && point.x < rectangle.right && point.y >= rectangle.top &&
           point.y < rectangle.bottom;
}

}  // namespace

// Control id 0 ends the table, so it can't be looked up; a missing table also gives the zero size.
SIZE FindOwnerDrawItemSize(WPARAM controlId) {
    for (const OwnerDrawItemSize* row = GetOwnerDrawItemSizeTable(); row && row->controlId != 0; ++row) {
        if (static_cast<WPARAM>(row->controlId) == controlId) return {row->width, row->height};
    }
    return {};
}

ControlRecord* FindControlAtPoint(PrinterContext*, PageRecord* page, POINT point) {
    if (!page || !page->window || !page->controls) return nullptr;
    POINT screen = point;
    ClientToScreen(page->window, &screen);
    // Runs backwards so that where controls overlap, the one later in the table wins.
    // GetWindowRect answers in screen coordinates, which is why the point was converted first.
    for (int i = page->controlCount - 1; i >= 0; --i) {
        ControlRecord& control = page->controls[i];
        if (!control.window || (control.state & kControlWindowHiddenBits) != 0) continue;
        RECT rectangle{};
        if (GetWindowRect(control.window, &rectangle) && Holds(rectangle, screen)) return &control;
    }
    return nullptr;
}

// *rectangle is written for each row whose conditions hold, before the point is tested. After a
// null answer it may hold the last row tried, so it means something only together with a returned
// row.
const PictureHotspot* HitTestPictureHotspots(PrinterContext* context, RECT* rectangle, POINT point,
                                             const PictureHotspot* table) {
    for (const PictureHotspot* row = table; row && row->conditionValue != 0; ++row) {
        // A setting id of 0 means the row has no such condition. The first setting must have
        // option value 1, the second the value given in the row.
        if (row->conditionSettingId && GetItemOptionValue(context, static_cast<uint16_t>(row->conditionSettingId)) != 1)
            continue;
        if (row->secondConditionSettingId &&
            GetItemOptionValue(context, static_cast<uint16_t>(row->secondConditionSettingId)) != row->secondConditionValue)
            continue;
        RECT moved{row->left, row->top, row->right, row->bottom};
        // Shifts add up, and each moves both edges, so the size stays the same: with left 10 and
        // two active shifts of dx 5 and 20, left becomes 35.
        for (const HotspotShift* shift = row->shifts; shift && shift->settingId != 0; ++shift) {
            if (GetItemOptionValue(context, static_cast<uint16_t>(shift->settingId)) != 1) continue;
            moved.left += shift->dx;
            moved.right += shift->dx;
            moved.top += shift->dy;
            moved.bottom += shift->dy;
        }
        if (rectangle) *rectangle = moved;
        if (Holds(moved, point)) return row;
    }
    return nullptr;
}

// Handles each target on its own, so one that is missing, has no setting or is not numeric is
// skipped and the rest still step.
void StepRepeatTargets(PrinterContext* context, PageRecord* page, ControlRecord* control) {
    const auto* data = static_cast<const RepeatTargetData*>(GetKindData(control, kKindDataRepeatTargets));
    if (!data || !data->targets) return;
    for (uint16_t i = 0; i < data->count; ++i) {
        ControlRecord* target = FindControl(context, page, data->targets[i].controlId);
        if (!target || !target->setting) continue;
        const ImageRecord item = GetControlImageItem(context, target);
        // Only a numeric item has a value block with the minimum and maximum that the step is held
        // to.
        if (!item || (item.U16(image::item::kKind) & image::kind::kBlockMask) != image::kind::kNumeric) continue;
        const ImageRecord block = item.Link(image::item::kValueBlock);
        // The limits are read as unsigned and turned into signed numbers, so a stored 0xFFFFFFFF
        // counts as -1.
        const auto low = static_cast<int32_t>(block.U32(image::numeric_block::kMinimum));
        const auto high = static_cast<int32_t>(block.U32(image::numeric_block::kMaximum));
        // The sum is made in 64 bits, so it can't overflow before it is limited. With a range of 0
        // to 100, 98 plus a step of 5 gives 103 and is kept at 100; 2 with a step of -5 gives -3
        // and is kept at 0.
        const int64_t stepped = static_cast<int64_t>(GetControlOptionValue(context, target)) + data->targets[i].step;
        const int64_t kept = stepped < low ? low : stepped > high ? high : stepped;
        SetControlOptionValue(context, target, static_cast<LONG_PTR>(kept));
    }
}

}  // namespace tavl
