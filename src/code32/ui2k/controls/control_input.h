// The parts of the shared control procedure that handle the keyboard and the mouse: the key filters
// and arrow stepping of the edits, the press and release of pictures, sliders and repeat buttons,
// the hover of hot pictures, and the repeat loop.
#pragma once

#include "platform/windows/user32.h"

namespace tavl {

struct PrinterContext;
struct PageRecord;
struct ControlRecord;

// The message the repeat buttons post to themselves: wParam non-zero starts the repeat loop (the
// message that pressed), 0 ends it.
constexpr UINT kRepeatMessage = 0x8000u + 2;  // WM_APP + 2

// Each answers whether it ended the message (*result is then its answer); otherwise the message goes
// on to the control's previous procedure.
bool FilterControlKey(PrinterContext* context, PageRecord* page, ControlRecord* control, UINT message,
                      WPARAM wParam, LPARAM lParam, LRESULT* result);
bool PressControl(PrinterContext* context, PageRecord* page, ControlRecord* control, UINT message, WPARAM wParam,
                  LPARAM lParam, LRESULT* result);
bool ReleaseControl(PrinterContext* context, PageRecord* page, ControlRecord* control, UINT message,
                    WPARAM wParam, LPARAM lParam, LRESULT* result);
bool HoverControl(PrinterContext* context, PageRecord* page, ControlRecord* control, LPARAM lParam,
                  LRESULT* result);
// The repeat loop of a repeat button: steps at once, then after 400 ms every 100 ms while the mouse
// stays over the button, until the release posts kRepeatMessage with wParam 0.
void RunRepeatLoop(PrinterContext* context, PageRecord* page, ControlRecord* control, WPARAM startedBy);

// The control is a repeat button (kind 21 with repeat targets).
bool IsRepeatButton(const ControlRecord& control);
bool IsControlHidden(const ControlRecord& control);
bool IsControlGreyed(const ControlRecord& control);

}  // namespace tavl
