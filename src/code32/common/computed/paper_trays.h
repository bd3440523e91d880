// Which paper each input tray holds, how it is laid in, and which trays a paper source uses.
#pragma once

#include <cstdint>

#include "platform/base/win_types.h"

namespace tavl {

struct PrinterContext;

// Source codes of dmDefaultSource that the tray tests know.
constexpr LONG_PTR kSourceAutomatic = 7;
constexpr LONG_PTR kSourceManual = 4;

// Orientation flags of GetTrayOrientationFlags: a tray holds the paper with orientation bit 0 or 1.
constexpr unsigned kTrayOrientation0 = 1;
constexpr unsigned kTrayOrientation1 = 2;

// Whether a tray of the source holds the paper with that orientation bit: the tray itself for a
// single-tray source, the manual tray (else the multi-bypass tray) when installed for source 4,
// any tray of the automatic selection for source 7; FALSE for any other source.
bool IsPaperInSourceWithOrientation(PrinterContext* context, LONG_PTR source, LONG_PTR paper, LONG_PTR bit);
// The same without the orientation test.
bool IsPaperInSource(PrinterContext* context, LONG_PTR source, LONG_PTR paper);
// Which orientation bits the trays of dmDefaultSource hold the paper with (kTrayOrientation0/1).
unsigned GetTrayOrientationFlags(PrinterContext* context, LONG_PTR paper);

// The paper and orientation bit of the tray a source code names; false when it names no tray
// (automatic, an unknown code, or source 4 with neither the manual nor the multi-bypass tray).
struct TrayPaper {
    LONG_PTR paper;
    LONG_PTR orientationBit;
};
bool GetSourceTrayPaper(PrinterContext* context, LONG_PTR source, TrayPaper* tray);

}  // namespace tavl
