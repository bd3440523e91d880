// Whether the installed finisher can punch or staple at the chosen position for the way the paper
// is fed, and which feed direction the chosen finishing needs.
#pragma once

#include "platform/base/win_types.h"

namespace tavl {

struct PrinterContext;

// Whether the paper is fed turned from the way dmOrientation alone would feed it: N-up layouts
// 1-18, and duplex binding types above 16 on a duplex unit, feed portrait turned; otherwise
// anything but portrait is turned.
bool IsPaperFedRotated(PrinterContext* context);

// The facts the finishing positions are judged on: P the effective output paper, R whether it is
// fed turned, F which orientation bits the default source holds P with.
struct FinishingView {
    LONG_PTR paper;
    bool rotated;
    unsigned trayFlags;
};
FinishingView GetFinishingView(PrinterContext* context);
// (F has bit 0 and not R) or (F has bit 1 and R).
bool IsStraightPosition(const FinishingView& view);
// (F has bit 0 and R) or (F has bit 1 and not R).
bool IsCrosswisePosition(const FinishingView& view);

// Feed direction of the first installed finisher group for its punch and staple choices: 0 the
// position is impossible, 1 or 2 the paper must be fed the first or second way, 3 either way.
int GetFinishingFeedDirection(PrinterContext* context);
inline bool IsFinishingFeedDirection1(PrinterContext* context) { return GetFinishingFeedDirection(context) == 1; }
inline bool IsFinishingFeedDirection2(PrinterContext* context) { return GetFinishingFeedDirection(context) == 2; }

// Whether the punch type is possible on the large finisher (Fin2000 or Fin3000 family).
bool IsLargeFinisherPunchPossible(PrinterContext* context);
// Whether the staple type is possible on each finisher (FinBF: with the computed settings).
bool IsLargeFinisherStaplePossible(PrinterContext* context);
bool IsFin1000StaplePossible(PrinterContext* context);
bool IsType14StaplePossible(PrinterContext* context);
bool IsType15StaplePossible(PrinterContext* context);

}  // namespace tavl
