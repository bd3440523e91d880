// The packets expanded from the model's command templates: job header, page header (with its
// separator) and page trailer.
#pragma once

#include <functional>

#include "common/model_image/model_image_layout.h"
#include "gr2k/stream/output_stream.h"
#include "gr2k/stream/stream_packet.h"

namespace tavl {
struct PrinterContext;
}

namespace tavl::gr {

// A template's expander: the size pass (fill FALSE, no buffer) reports the byte count in *size; the
// fill pass writes into buffer (of *size bytes and one more for a terminating zero) and reports
// the bytes it wrote. A negative result is a failure.
using TemplateExpander = std::function<int(BOOL fill, char* buffer, DWORD* size)>;

// Sends an expansion as one packet of the type: the body is what the fill pass wrote.
BOOL WriteTemplatePacket(OutputStream* stream, PacketType type, const TemplateExpander& expand);
// The packets of the model's templates; a missing model image or an empty template slot gives a
// packet of length 0.
BOOL WriteJobHeaderPacket(OutputStream* stream, PrinterContext* context);
// The page header packet, then the empty separator packet.
BOOL WritePageHeaderPacket(OutputStream* stream, PrinterContext* context);
BOOL WritePageTrailerPacket(OutputStream* stream, PrinterContext* context);

}  // namespace tavl::gr
