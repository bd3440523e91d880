// The drawing-state setters: each writes its state record only when the value differs from the one
// last written on the page (or the page has none yet). A failed write answers FALSE and leaves the
// cache as it was.
#pragma once

#include <cstdint>

#include "gr2k/records/drawing_state.h"
#include "platform/base/win_types.h"

namespace tavl::gr {

struct DeviceRecord;

// 0x33-0x36: all four on a page's first line, afterwards each one whose values changed.
BOOL SetLineState(DeviceRecord* record, const LineState& line);
// 0x31 and 0x32.
BOOL SetRop(DeviceRecord* record, uint8_t rop);
BOOL SetPaintMode(DeviceRecord* record, uint8_t mode);
// 0x40: a patterned brush is sent every time, a solid one when the kind changes. Null is FALSE.
BOOL SetBrush(DeviceRecord* record, const RealizedBrush* brush);
// 0x30 when the mode word, colour kind, background flag, pattern id, colour or (with the
// background flag) background colour changed. current, when given, receives the state now in force.
BOOL SetColourState(DeviceRecord* record, const ColourState& state, ColourState* current = nullptr);

// The device's raster operation byte for a mix value: its low byte indexes a 17-entry table,
// anything beyond gives 0xCC.
uint8_t RopToDevice(ULONG value);

}  // namespace tavl::gr
