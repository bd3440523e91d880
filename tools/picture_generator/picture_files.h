// The file forms of a picture: a 4-bit Windows bitmap file (.bmp) and a one-image icon file (.ico).
#pragma once

#include <cstdint>
#include <vector>

#include "picture_canvas.h"

namespace tavl::pictures {

// A bottom-up, uncompressed 4-bit bitmap with the 16-colour table of kPalette.
std::vector<uint8_t> EncodeBitmapFile(const Canvas& canvas);

// An icon file of one 4-bit image; the Key colour becomes transparent through the icon's mask.
std::vector<uint8_t> EncodeIconFile(const Canvas& canvas);

}  // namespace tavl::pictures
