// Shrinking the printable area of the output paper to the paper's duplex scale area.
#pragma once

#include <cstdint>

namespace tavl {

struct PrinterContext;

// Reads the paper's scale area in 0.1 mm from "TAVLAREA.ini" in the machine settings folder,
// section "DuplexScaleArea" (the paper's key, when "UseScaleArea" is 1), into the process's table,
// where it stays for every later context. A missing file, section or key, "UseScaleArea" other
// than 1, a value of 0, or a paper without a key or row leave the table as it is.
void LoadDuplexScaleArea(PrinterContext* context, uint16_t paper);

// For the effective output paper's scale area (read from the file into the table first): when it is
// smaller than the printable area's short side and keeps more than half of it, shrinks the short
// side to it and the long side in proportion, centres the area by moving the offsets, and turns
// scaling on with type 2 (or, when scaling is on with type 1 or 3, scales both percentages by the
// same ratio). "Same as source" output paper becomes the effective paper. Otherwise nothing.
void ApplyDuplexScaleArea(PrinterContext* context);

}  // namespace tavl
