// Where the mouse is among a page's controls: the control under a point, the hot spots of the paper
// picture, the owner-drawn item sizes, and the repeat buttons' steps.
#pragma once

#include <cstdint>

#include "common/model_tables/small_tables.h"
#include "platform/windows/user32.h"

namespace tavl {

struct PrinterContext;
struct PageRecord;
struct ControlRecord;

// The owner-drawn item size of a control id ({width, height}); zero when the table has no row.
SIZE FindOwnerDrawItemSize(WPARAM controlId);
// The page's control under the point (client coordinates of the page): scanning from the last control
// to the first, the first that is not hidden and whose window rectangle holds it (right and bottom
// exclusive); null when none.
ControlRecord* FindControlAtPoint(PrinterContext* context, PageRecord* page, POINT point);
// The first row of the hot-spot table (ended by value 0) whose conditions hold and whose rectangle,
// moved by its shifts, holds the point (right and bottom exclusive); the moved rectangle goes to
// *rectangle. Null when none.
const PictureHotspot* HitTestPictureHotspots(PrinterContext* context, RECT* rectangle, POINT point,
                                             const PictureHotspot* table);
// Steps the setting of each target of a repeat button by its step, inside the target's range.
void StepRepeatTargets(PrinterContext* context, PageRecord* page, ControlRecord* control);

}  // namespace tavl
