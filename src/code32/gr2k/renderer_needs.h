// Operations of the renderer's other areas that the device record, its surfaces and the banding
// call; their bodies live with their own areas.
#pragma once

#include <cstdint>

#include "gr2k/paths/clipping.h"
#include "platform/engine/winddi.h"

namespace tavl {
struct PrinterContext;
}

namespace tavl::gr {

struct DeviceRecord;
struct OutputStream;

// Glyph download: frees every downloaded-glyph entry and bumps the glyph generation.
void ClearDownloadedGlyphs(DeviceRecord* record);
// Device fonts: the device-font table from the module's font resources, with its font count;
// null (count 0) when it cannot be built. Freed with FreeDeviceFontTable.
void* LoadDeviceFontTable(DeviceRecord* record, HMODULE module, uint32_t* fontCount);
void FreeDeviceFontTable(DeviceRecord* record, void* table);

}  // namespace tavl::gr
