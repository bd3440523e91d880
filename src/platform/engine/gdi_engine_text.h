// The engine's text objects behind FONTOBJ and STROBJ: a font made from one real face at an em
// size and escapement, with its metrics, transform and glyph cache; a string of positioned glyphs
// with the underline and strike-out rectangles its font asks for.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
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

// What a font the driver realises as a device font holds beside the engine's part: the device whose
// driver answers for it, the glyph mode DrvGetGlyphMode gave, and its glyph set (character to glyph
// handle, from DrvQueryFontTree).
struct DeviceFontPart {
    HDEV device = nullptr;
    ULONG glyphMode = FO_GLYPHBITS;
    std::unordered_map<char16_t, HGLYPH> glyphs;
    HGLYPH defaultGlyph = 0;  // the default character's handle, for characters outside the set
    HGLYPH GlyphOf(char16_t character) const {
        const auto found = glyphs.find(character);
        return found != glyphs.end() ? found->second : defaultGlyph;
    }
};

struct EngineFont {
    FONTOBJ object{};
    fonts::FaceRole role = fonts::FaceRole::LatinRegular;
    int emPixels = 0;
    int escapementTenths = 0;
    int ascentPixels = 0;
    int descentPixels = 0;
    bool vertical = false;    // an "@" face: its double-byte characters turned (platform/engine/vertical_faces.h)
    bool fixedPitch = false;  // every character advances by the same whole number of pixels
    bool emboldened = false;  // a bold asked of a face without a bold design: simulated (FO_SIM_BOLD)
    bool sheared = false;     // an italic asked of a face without an italic design: simulated (FO_SIM_ITALIC)
    bool underline = false;
    bool strikeOut = false;
    // The lines' tops below the baseline (negative: above) and their thickness, in pixels.
    int underlineTop = 0;
    int strikeOutTop = 0;
    int lineThickness = 1;  // the underline's
    int strikeOutThickness = 1;
    std::vector<uint8_t> metrics;  // IFIMETRICS followed by its names
    EngineXform transform;
    std::map<HGLYPH, std::unique_ptr<EngineGlyph>> glyphs;
    size_t cachedBytes = 0;  // the glyph bits held; the cache starts afresh past its bound
    std::unique_ptr<DeviceFontPart> device;  // set for a device font, which its device owns
    ~EngineFont();
    void ClearGlyphs();
};
EngineFont* FontOf(FONTOBJ* font);
// Entered into and taken out of the fonts FONTOBJ_* calls accept; a font without an id (iUniq) gets a
// new one.
void RegisterFont(EngineFont* font);
void UnregisterFont(EngineFont* font);
// The underline and strike-out of the font at its em from the face's metrics in units of its em: the
// underline's middle and the strike-out's top above the baseline, and their thickness.
void SetLines(EngineFont& font, int underlineMiddle, int underlineSize, int strikeOutTop, int strikeOutSize,
              int unitsPerEm);
// The notional-to-device transform of an em of emPixels over unitsPerEm turned by the escapement.
XFORML FontTransform(double emPixels, int unitsPerEm, int escapementTenths);
// The glyph's bitmap and advance, rendered on first use; null when the face cannot render it. Valid
// until the next call for the font (a full cache is emptied first).
EngineGlyph* GlyphBitsOf(EngineFont& font, HGLYPH glyph);
// A device font's glyph in the mode (FO_GLYPHBITS or FO_PATHOBJ) as its driver answers
// DrvQueryFontData; null when the driver has no such glyph data.
EngineGlyph* DeviceGlyphOf(EngineFont& font, HGLYPH glyph, ULONG mode);
// The glyph handles of the text in a device font and their advances in 1/64 pixels (along the
// font's escapement), from DrvQueryAdvanceWidths; false when the driver refuses.
struct GlyphStep {
    HGLYPH handle = 0;
    long advanceX = 0, advanceY = 0;
};
bool DeviceGlyphSteps(EngineFont& font, std::u16string_view text, std::vector<GlyphStep>* steps);
// Frees the device fonts realised on the device (DrvDestroyFont for each when hooked); called before
// its DrvDisablePDEV.
void ReleaseDeviceFonts(HDEV device);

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
