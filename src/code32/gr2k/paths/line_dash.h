// The engine's line attributes in the device's terms: width, joins, caps and the 32-unit dash
// pattern.
#pragma once

#include <cstdint>

#include "gr2k/records/drawing_state.h"
#include "platform/engine/winddi.h"

namespace tavl::gr {

struct DeviceRecord;

// The transform's scale × 256 (the mean of |m11| and |m22|); -1 without a transform.
int32_t GetXformScale256(XFORMOBJ* transform);
// The line state of the attributes and colour. FALSE when the device cannot draw the line as the
// engine would (a wide styled line, a scale of 0, a width or style entry that is not a length, a
// style whose dashes 32 pattern bits of one unit of 1 to 255 dots cannot repeat exactly, a style
// that starts with a gap): the engine then draws it. geometric, when given, is set for a
// geometric line.
BOOL LineAttrsToDash(DeviceRecord* record, const LINEATTRS* line, uint32_t colour, XFORMOBJ* transform, LineState* out,
                     uint32_t* geometric);

}  // namespace tavl::gr
