// The 20 x 20 marker beside a greyed control that has a reason string: a child STATIC of the page,
// after the control in z-order, carrying the control record as its user data.
#pragma once

#include "platform/base/win_types.h"

namespace tavl {

struct PrinterContext;
struct PageRecord;
struct ControlRecord;

// The control's marker; null when it has none.
HWND FindGreyedMarker(const PageRecord& page, const ControlRecord& control);
// Gives the greyed control its marker (once) or takes it away from an enabled one.
void UpdateGreyedMarker(PrinterContext* context, PageRecord& page, ControlRecord& control, bool greyed);
// Moves every marker of the page clear of the controls shown now and invalidates it.
void RefreshGreyedMarkers(const PageRecord& page);

}  // namespace tavl
