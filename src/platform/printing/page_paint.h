// What a call on a printer context paints with, read in one place for its shapes, lines, blits and
// images: the brush selected into the context (solid, a hatch over the background colour, or a
// pattern), a geometric pen's own brush, and how the context manages colours. Played back, a
// recorded brush becomes the engine's brush (a hatch or pattern one that the driver realizes) and
// its mix says whether a hatch's gaps are painted or left.
#pragma once

#include <optional>

#include "gdi/gdi_objects.h"
#include "printing/page_records.h"

namespace tavl::platform::printing {

struct PrinterDc;

// The brush as a call records it from the context (its background colour, and its background mode
// for a hatch's gaps); nullopt for a hollow brush. Lock held.
std::optional<PageBrush> RecordedBrush(const GdiBrush& brush, const DeviceContext& context);
// The brush selected into a printer context as a call records it; nullopt for a hollow brush or
// another HDC. Lock not held.
std::optional<PageBrush> SelectedBrush(HDC dc);
// The brush a pen paints with: its colour, or a geometric pen's hatch or pattern. Lock held.
PageBrush RecordedPenBrush(const GdiPen& pen, const DeviceContext& context);
// How the printer context's calls manage colours now (SetICMMode, and who made the transform).
ColourManagement ColourManagementOf(const PrinterDc& printer);

// The engine's brush of a recorded one on the surface, carrying the colour management's mark; null
// when it cannot be made. The caller deletes it (engine::DeleteBrush).
BRUSHOBJ* MakeEngineBrush(const PageBrush& brush, SURFOBJ* surface, ColourManagement colours);
// The colour-type flags of a brush whose colours are managed so (BR_HOST_ICM, BR_DEVICE_ICM).
FLONG BrushFlags(ColourManagement colours);
// The mix a shape's pen or brush draws by: the R2_ code over its lines and, for the gaps of a hatch
// that leaves them, R2_NOP.
MIX ShapeMix(uint32_t rop2, const PageBrush& brush);
// The ROP4 of a block transfer with the brush: the operation for both halves, except that an
// operation reading no source keeps the target (0xAA) in the gaps of a hatch that leaves them (no
// mask is given: the brush's own decides).
uint32_t BlitRop4(uint32_t rop4, const PageBrush& brush);

}  // namespace tavl::platform::printing
