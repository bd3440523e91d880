// The printer gamma choice kept in the per-printer settings INI ("SetGamma" and the device's
// "GammaC".."GammaK" values of the printer's section).
#pragma once

#include "platform/base/win_types.h"

namespace tavl {

struct PrinterContext;

// "SetGamma" as stored: kGammaChoiceAbsent when the key is missing.
constexpr INT kGammaChoiceAbsent = 99;
INT ReadGammaChoice(PrinterContext* context);
// "SetGamma" = "0" or "1".
void WriteGammaChoice(PrinterContext* context, bool setByUser);
// The device's gamma settings (tdmPrnGammaC..K) written as "GammaC".."GammaK" with "%d".
void WriteDeviceGammaValues(PrinterContext* context);

}  // namespace tavl
