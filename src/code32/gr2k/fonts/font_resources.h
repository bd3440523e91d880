// The resident faces' resources read as outside bytes: a font descriptor (its IFIMETRICS with the
// names, and its symbol-set text) checked before any of it is used, and a glyph set in its stored
// layout (32-bit run pointers stored as 0) rebuilt as the engine's native FD_GLYPHSET.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/engine/winddi_text.h"

namespace tavl::gr {

// Offsets of the descriptor's header words.
inline constexpr size_t kDescriptorIfiOffsetAt = 4;
inline constexpr size_t kDescriptorSymbolSetAt = 572;
inline constexpr size_t kDescriptorHeaderBytes = 592;

// A descriptor whose bytes passed the checks: the IFIMETRICS and symbol-set text inside them.
struct DeviceFontView {
    const IFIMETRICS* ifi = nullptr;
    const char* symbolSet = nullptr;
};
// Whether the bytes are a sound descriptor: sizes, offsets inside the bytes, aligned IFIMETRICS,
// names and texts terminated inside, a positive em. Fills view when sound.
bool ReadDeviceFontDescriptor(const uint8_t* bytes, size_t size, DeviceFontView* view);

// The bytes the native glyph set of a stored one needs; 0 when the stored set is not sound (runs or
// handles beyond its bytes, a glyph count that is not the runs' sum, more than 65,536 runs).
size_t NativeGlyphSetBytes(const uint8_t* bytes, size_t size);
// The native glyph set built into out (NativeGlyphSetBytes of room, 8-byte aligned): the runs with
// their handle pointers set to the handle arrays behind them. Null when it does not fit.
FD_GLYPHSET* BuildNativeGlyphSet(const uint8_t* bytes, size_t size, void* out, size_t room);

}  // namespace tavl::gr
