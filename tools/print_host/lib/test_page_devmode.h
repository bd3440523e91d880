// The device mode the print host prints with: the printer's settings as an application gets them,
// in black and white on A5 paper, with banded raster output (1-bit band images of a modest size)
// or vector output (the drawing calls as command records).
#pragma once

#include <vector>

#include "platform/base/win_types.h"

namespace tavl::printhost {

// How the printer gets text: as characters of fonts or outlines, or as glyph bitmaps (the model's
// option of printing TrueType text as bitmaps).
enum class TextOutput { Fonts, Bitmaps };

// The device mode's bytes (public part and the driver's part); empty when no context opens.
std::vector<BYTE> TestPageDevMode(HANDLE printer, bool raster = true, TextOutput text = TextOutput::Fonts);

}  // namespace tavl::printhost
