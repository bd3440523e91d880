// Operations of the command records that the document and page sequence calls; their own area is
// not built yet.
#pragma once

#include "gr2k/stream/output_stream.h"
#include "platform/win_types.h"

namespace tavl {
struct PrinterContext;
}

namespace tavl::gr {

// The page-setup and page-end command records; null when the stream has no room.
void* WritePageSetupRecord(OutputStream* stream, DWORD width, DWORD height, DWORD xDpi, DWORD yDpi);
void* WritePageEndRecord(OutputStream* stream);

}  // namespace tavl::gr
