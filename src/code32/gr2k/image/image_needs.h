// Operations of the renderer's bitmap area that the image writers call; stand-in bodies in
// image_needs_pending.cpp until that area is built.
#pragma once

#include "platform/winddi.h"

namespace tavl::gr {

struct DeviceRecord;

// A locked SURFOBJ of a new top-down, zero-filled engine bitmap of the size and format, tied to the
// device's engine handle; null (nothing left behind) on any failure. Its user unlocks and deletes it.
SURFOBJ* CreateTempSurface(DeviceRecord* record, HSURF* handle, LONG width, LONG height, ULONG format);

}  // namespace tavl::gr
