// The engine's text objects behind FONTOBJ and STROBJ: a font made from one real face at an em
// size and escapement, with its metrics, transform and glyph cache; a string of positioned glyphs
// with the underline and strike-out rectangles its font asks for.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/gdi_engine_objects.h"
#include "fonts/font_files.h"
#include "platform/engine/winddi_text.h"

namespace tavl::platform {

struct EngineGlyph {
    GLYPHDATA data{};
    std::vector<uint8_t> bits;  // a GLYPHBITS with its rows
    PATHOBJ* path = nullptr;
    long advanceX = 0, advanceY = 0;  // 1/64 pixels, device y down
};

struct EngineFont {
    FONTOBJ object{};
    fonts::FaceRole role = fonts::FaceRole::LatinRegular;
    int emPixels = 0;
    int escapementTenths = 0;
    int ascentPixels = 0;
    int descentPixels = 0;
    bool vertical = false;    // an "@" face: written top to bottom, each character upright in an em
    bool fixedPitch = false;  // every character advances by the same whole number of pixels
    bool underline = false;
    bool strikeOut = false;
    // The lines' tops below the baseline (negative: above) and their thickness, in pixels.
    int underlineTop = 0;
    int strikeOutTop = 0;
    int lineThickness = 1;
    std::vector<uint8_t> metrics;  // IFIMETRICS followed by its names
    EngineXform transform;
    std::map<HGLYPH, std::unique_ptr<EngineGlyph>> glyphs;
    size_t cachedBytes = 0;  // the glyph bits held; the cache starts afresh past its bound
    ~EngineFont();
    void ClearGlyphs();
};
EngineFont* FontOf(FONTOBJ* font);
// The glyph's bitmap and advance, rendered on first use; null when the face cannot render it. Valid
// until the next call for the font (a full cache is emptied first).
EngineGlyph* GlyphBitsOf(EngineFont& font, HGLYPH glyph);

struct EngineString {
    STROBJ object{};
    std::vector<GLYPHPOS> positions;
    std::u16string text;  // the characters, or the glyph indices of a glyph-index string
    bool enumerated = false;
    // The underline and strike-out rectangles, ended by an empty one (the engine's extra rectangles).
    RECTL lines[3]{};
};
EngineString* StringOf(STROBJ* text);
// The string's underline and strike-out rectangles, ended by an empty one; null when it has none.
RECTL* ExtraRectsOf(STROBJ* text);

}  // namespace tavl::platform
