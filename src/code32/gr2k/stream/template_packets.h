// The packets expanded from the model's command templates: job header, page header (with its
// separator) and page trailer.
#pragma once

#include "common/model_image/model_image_layout.h"
#include "gr2k/stream/output_stream.h"
#include "gr2k/stream/stream_packet.h"

namespace tavl {
struct PrinterContext;
}

namespace tavl::gr {

// Sends the expansion of the template at a job point as one packet of the type. A missing model
// image or an empty template slot gives a packet of length 0.
BOOL WriteTemplatePacket(OutputStream* stream, PrinterContext* context, PacketType type, image::CommandPoint point);
BOOL WriteJobHeaderPacket(OutputStream* stream, PrinterContext* context);
// The page header packet, then the empty separator packet.
BOOL WritePageHeaderPacket(OutputStream* stream, PrinterContext* context);
BOOL WritePageTrailerPacket(OutputStream* stream, PrinterContext* context);

}  // namespace tavl::gr
