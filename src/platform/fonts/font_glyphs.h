// Glyphs of the real faces for the graphics engine: a face's design metrics and names, the glyph
// of a character, and a glyph at an em size and rotation as a one-bit bitmap or as an outline.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "fonts/font_faces.h"
#include "fonts/font_files.h"
#include "platform/engine/vertical_faces.h"

namespace tavl::platform::fonts {

struct FaceDesign {
    std::u16string family;
    std::u16string style;
    int unitsPerEm = 0;
    int ascender = 0;    // above the baseline, font units
    int descender = 0;   // below it, positive
    int averageWidth = 0;
    int maxAdvance = 0;
    int underlineSize = 0;
    int underlinePosition = 0;  // the underline's middle above the baseline (below: negative)
    int strikeoutSize = 0;
    int strikeoutPosition = 0;  // the strike-out's top above the baseline
    bool fixedPitch = false;
    int boxLeft = 0, boxTop = 0, boxRight = 0, boxBottom = 0;
};
bool DesignOf(FaceRole role, FaceDesign* design);
// An underline or a strike-out at an em: its top below the baseline (negative: above) and its
// thickness, in whole pixels (at least one), from a face's metrics in units of its em: the
// underline's middle, or the strike-out's top, above the baseline and the line's size.
struct LineSpan {
    int top = 0;
    int thickness = 1;
};
LineSpan UnderlineSpan(int middle, int size, int unitsPerEm, int emPixels);
LineSpan StrikeOutSpan(int top, int size, int unitsPerEm, int emPixels);

// Whether the role is a face's italic design (an italic asked of any other is simulated).
bool IsItalicDesign(FaceRole role);

// The glyph index of a character in the face (0: the face lacks it).
uint32_t GlyphIndexOf(FaceRole role, char32_t character);
// The lowest character the face maps to the glyph (0: none does).
char32_t CharacterOfGlyph(FaceRole role, uint32_t glyph);

// A glyph placed with an em of emPixels device pixels, turned counter-clockwise (y up) by
// tenths of a degree.
// Emboldened: a bold asked of a face that has no bold design, drawn as Windows simulates it (the
// outline thickened by a 24th of the em), the advance kept.
// Vertical: how a vertical face sets the glyph (platform/engine/vertical_faces.h); a turned glyph
// keeps its advance along the baseline.
// Sheared: an italic asked of a face without an italic design, slanted as a simulated italic
// (kItalicShear along the line), the advance kept.
struct GlyphPlacement {
    int emPixels = 0;
    int escapementTenths = 0;
    bool emboldened = false;
    bool sheared = false;
    engine::VerticalSetting vertical{};
};

// One-bit bitmap: rows of (width + 7) / 8 bytes, the most significant bit leftmost; left and top
// place its top-left corner from the pen position (device y down); the advance is in 1/64 pixels.
struct GlyphBitmapImage {
    int left = 0;
    int top = 0;
    int width = 0;
    int rows = 0;
    std::vector<uint8_t> bits;
    long advanceX = 0;
    long advanceY = 0;
};
bool RenderGlyphBitmap(FaceRole role, uint32_t glyph, const GlyphPlacement& placement, GlyphBitmapImage* image);

// Hands the glyph's outline to the sink in device pixels from the pen position (y down).
bool WalkGlyphOutline(FaceRole role, uint32_t glyph, const GlyphPlacement& placement, OutlineSink& sink);

}  // namespace tavl::platform::fonts
