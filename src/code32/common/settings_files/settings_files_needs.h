// Operations of other areas that the settings files and the user lists call.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/win_types.h"

// Each keeps the final operation's name and contract; until its own area is built the body is a
// stand-in in settings_files_needs_pending.cpp (docs/placeholders.md lists them).

namespace tavl {

struct PrinterContext;

// ---- Install and the job-control exchange ---------------------------------------
// The job-control library's session and the transfers of the job values of a mask.
BOOL BeginJobControlSession(PrinterContext* context);
BOOL ReadJobControlItems(PrinterContext* context, uint32_t mask);
BOOL WriteJobControlItems(PrinterContext* context, uint32_t mask);
void EndJobControlSession(PrinterContext* context);
// "DefaultTst" of the model INI's language section into buffer (capacity characters); FALSE when
// none is named.
BOOL GetModelDefaultBundleName(PrinterContext* context, WCHAR* buffer, size_t capacity);

}  // namespace tavl
