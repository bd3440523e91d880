// The palette an image record carries: the source colours of the translation, 3 bytes an entry.
#pragma once

#include <array>
#include <cstdint>

#include "platform/engine/winddi.h"

namespace tavl::gr {

using ImagePalette = std::array<uint8_t, 768>;

// The palette of an image of the format code, in out; null when none is sent: a 24-bit image, no
// translation table, or a plain grey ramp (entry i = i × 255 ÷ (n − 1) in all three colours).
// Each entry is the first three bytes (blue, green, red) of the translation's entry; entries past
// the table are 0.
const uint8_t* BuildImagePalette(const XLATEOBJ* translation, uint8_t formatCode, ImagePalette& out);

// Whether the translation says the host managed the colours (the record's mode bit 3).
bool HasHostManagedColours(const XLATEOBJ* translation);

}  // namespace tavl::gr
