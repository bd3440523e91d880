// Shrinking the printable area of the output paper to the paper's duplex scale area.
#pragma once

#include <cstdint>

namespace tavl {

struct PrinterContext;

// The paper's scale area in 0.1 mm from "TAVLAREA.ini" in the machine settings folder, section
// "DuplexScaleArea": the paper's key when "UseScaleArea" is 1. 0 when the file, section or key is
// missing, "UseScaleArea" is not 1, the value is 0, the paper has no key, or the folder cannot be
// determined. Read on every call; nothing is kept.
uint32_t LoadDuplexScaleArea(PrinterContext* context, uint16_t paper);

// For the effective output paper's scale area (the INI value, else the built-in one): when it is
// smaller than the printable area's short side and keeps more than half of it, shrinks the short
// side to it and the long side in proportion, centres the area by moving the offsets, and turns
// scaling on with type 2 (or, when scaling is on with type 1 or 3, scales both percentages by the
// same ratio). "Same as source" output paper becomes the effective paper. Otherwise nothing.
void ApplyDuplexScaleArea(PrinterContext* context);

}  // namespace tavl
