// The all-capabilities record of the application API (TAVLDrvAllCaps of include/tavl/tavldrv.h).
#pragma once

#include <cstdint>

#include "exclude/api_session.h"

struct TAVLDrvAllCaps;

namespace tavl::exc {

// The status-support bitmap of id 0: 32 bytes below level 6, else 64; with a buffer the bits of
// the status ids the handle supports at its level. The length.
intptr_t GetStatusSupportBitmap(ApiSession* session, uint8_t* buffer);
// Builds the record (null when it cannot be allocated); FreeAllCaps releases it and its lists.
TAVLDrvAllCaps* BuildAllCaps(ApiSession* session);
void FreeAllCaps(TAVLDrvAllCaps* record);

}  // namespace tavl::exc
