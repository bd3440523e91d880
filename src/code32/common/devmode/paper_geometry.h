// The geometry settings of the source paper (40-45) and the output paper (47-52) in dots, from the
// compiled paper areas or from a custom size, and the public paper fields that follow them.
#pragma once

#include <cstdint>

#include "platform/spooler/devmode.h"
#include "platform/base/win_types.h"

namespace tavl {

struct DriverDevMode;
struct FreeSizeRecord;
struct PrinterContext;

// Whether a custom size in landscape (dmOrientation 2) has its width and length exchanged.
enum class LandscapeSwap { No, Yes };

// Either side of a custom size above this many 1/1200 inch does not fit the public 0.1 mm fields.
constexpr int32_t kOverSizeLimit = 154771;

// Feature notification 45 and its record: a module that sets handled keeps the public length and
// width of a custom size for itself.
constexpr uint32_t kNotifyCustomPaperFields = 45;
struct CustomPaperFieldsNotice {
    DEVMODEW* fields;
    BOOL handled;
};

// Source geometry of the paper that dmPaperLength and dmPaperWidth give (0.1 mm), at the print
// quality, with the margins of the custom paper's (DMPAPER_USER) area.
void SetSourcePaperItemsFromDmSize(DriverDevMode* devmode, PrinterContext* context);

// Source geometry of a paper code (its option value through the value map of setting id): a custom
// size from its record (clamped to the model's limits; settings 85 and the public length, width
// and dmFields follow it), a known paper from its area (the public length and width from its size).
// A code that is neither leaves everything but setting 85 as it was.
void ComputeSourcePaperGeometry(LONG_PTR paper, uint16_t id, PrinterContext* context, DriverDevMode* devmode,
                                LandscapeSwap swap);
void ComputeSourcePaperGeometryOriented(LONG_PTR paper, uint16_t id, PrinterContext* context, DriverDevMode* devmode);
void ComputeSourcePaperGeometryUpright(LONG_PTR paper, uint16_t id, PrinterContext* context, DriverDevMode* devmode);

// Output geometry of an output paper code; also refreshes tdmDstPaperLengthMM and
// tdmDstPaperWidthMM (596, 597). The same-as-source code over a custom source paper copies the
// source geometry. The public fields are never changed.
void ComputeOutputPaperGeometry(LONG_PTR paper, uint16_t id, PrinterContext* context, DriverDevMode* devmode,
                                LandscapeSwap swap);
void ComputeOutputPaperGeometryOriented(LONG_PTR paper, uint16_t id, PrinterContext* context, DriverDevMode* devmode);
void ComputeOutputPaperGeometryUpright(LONG_PTR paper, uint16_t id, PrinterContext* context, DriverDevMode* devmode);

// The source geometry of a custom-size record with the area's margins: width and length clamped to
// the model's limits, exchanged in landscape when asked, setting 85 for an over-size paper, the
// dots at the horizontal resolution, and the public length, width and dmFields.
void SetSourceGeometryFromCustomSize(PrinterContext* context, DriverDevMode* devmode, const FreeSizeRecord& record,
                                     const RECT& area, LandscapeSwap swap);
// The output geometry of a custom-size record with the area's margins (no clamping): the length at
// the vertical resolution, the width at the horizontal one.
void SetOutputGeometryFromCustomSize(PrinterContext* context, DriverDevMode* devmode, const FreeSizeRecord& record,
                                     const RECT& area, LandscapeSwap swap);

// The tray of a custom paper code's record, refreshed from the device mode: mode 0 returns it, mode
// 1 stores it as dmDefaultSource and returns 1; any other mode, or a code that is not a custom
// size, returns 0.
int GetFreeSizePaperTray(PrinterContext* context, LONG_PTR paper, int mode);

}  // namespace tavl
