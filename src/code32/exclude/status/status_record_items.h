// The status items whose records are their own layouts (settings file, paper, output paper, print
// method, watermark, user id, resolution, colour planes, header and footer, version, anti-copy
// pattern, preset, authentication user and mode).
#pragma once

#include <cstdint>

#include "exclude/status/status_handlers.h"

namespace tavl::exc {

// The handlers of ids 1, 7, 8, 10, 16, 26, 34, 35, 47, 50, 55, 56, 59 and 60; all null for any
// other id.
StatusHandlers GetRecordItemHandlers(uint32_t id);

}  // namespace tavl::exc
