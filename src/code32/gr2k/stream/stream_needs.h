// The template expander of the job settings that the template packets call; its own area is not
// built yet.
#pragma once

#include "common/model_image/model_image.h"
#include "platform/win_types.h"

namespace tavl {
struct PrinterContext;
}

namespace tavl::gr {

// Expands a command template of the model image. Without a buffer (size pass) it stores the byte
// count in *size and returns 1 when it is positive; with one it writes the text and a terminating
// zero. A negative result is a failure.
int ExpandCommandTemplate(PrinterContext* context, ImageRecord templateRecord, BOOL fill, char* buffer,
                          DWORD* size);

}  // namespace tavl::gr
