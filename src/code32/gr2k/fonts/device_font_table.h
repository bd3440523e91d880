// The device-font table of a device record: the four resident faces' descriptors copied from the
// renderer's font resources (checked before use), the symbol-set rows, and the glyph sets loaded on
// first use.
#pragma once

#include <cstdint>

#include "gr2k/fonts/device_fonts.h"
#include "gr2k/fonts/font_resources.h"

namespace tavl::gr {

struct DeviceRecord;

inline constexpr uint32_t kDeviceFontCount = 4;
inline constexpr int kFontDescriptorResource = 258;
inline constexpr int kGlyphSetResource = 260;
// The resource-only PE that carries the renderer's font resources, beside the renderer's library.
inline constexpr char16_t kRendererFontsFile[] = u"tavlgr_fonts.dll";

struct DeviceFontEntry {
    uint32_t symbolSetIndex;
    uint8_t* descriptor;  // the pool's copy
    DeviceFontView view;  // inside the copy
};

struct DeviceFontTable {
    uint32_t fontCount;
    HMODULE module;   // the module whose resources the table reads
    HMODULE carrier;  // the resource PE opened beside the renderer for it, freed with the table
    SymbolSetRow rows[kSymbolSetRows];
    DeviceFontEntry fonts[kDeviceFontCount];
};

// The descriptor entry of face 1 to the font count; null for 0, a face beyond it or no table.
const DeviceFontEntry* GetDeviceFontDescriptor(const DeviceFontTable* table, ULONG face);
// The glyph set of the face's symbol set, loaded on first use; null when the face is out of range,
// the symbol set has none, or it cannot be loaded.
FD_GLYPHSET* GetFaceGlyphSet(DeviceRecord* record, DeviceFontTable* table, ULONG face);

}  // namespace tavl::gr
