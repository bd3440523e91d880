// Operations of the renderer's bitmap area that the image writers call (bitmaps/temp_surface.cpp).
#pragma once

#include <cstdint>

#include "platform/engine/winddi.h"

namespace tavl::gr {

struct DeviceRecord;

// A locked SURFOBJ of a new top-down, zero-filled engine bitmap of the size and format, tied to the
// device's engine handle; null (nothing left behind) on any failure. Its user unlocks and deletes it.
SURFOBJ* CreateTempSurface(DeviceRecord* record, HSURF* handle, LONG width, LONG height, ULONG format);

// The device's raster operation byte of a Win32 ROP: its ROP3 (SRCAND 0x8800C6 gives 0x88).
constexpr uint8_t RopByte(ULONG rop) { return static_cast<uint8_t>((rop >> 16) & 0xFF); }

}  // namespace tavl::gr
