// Writing the context's settings to a caller's output device mode.
#pragma once

#include "platform/win_types.h"

struct DEVMODEW;

namespace tavl {

struct PrinterContext;

// The caller's device modes and mode of a document-properties call.
struct DocumentRequest {
    const DEVMODEW* input;
    DEVMODEW* output;
    DWORD mode;
};

// The silent path's output: with DM_UPDATE or DM_COPY, the context's device mode (with the common
// report under DM_COPY, without job-control items) is copied into the output within the sizes of the
// input, and the output's collate field follows the sort setting.
void WriteSilentOutputDevMode(PrinterContext* context, const DocumentRequest& request);

}  // namespace tavl
