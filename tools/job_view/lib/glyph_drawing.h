// Text the engine drew into glyphs: glyph outlines (character records of kind 1), glyph bitmaps drawn
// once or downloaded (0x53, 0x57), bitmaps downloaded for later (0x54) and the strings placed from
// them (0x55). Downloaded glyphs are kept per font definition (0x56) and code until the page ends,
// as the printer keeps them. Characters of the printer's own fonts (0x50, 0x51 kind 0, 0x52) are
// drawn in the machine's faces standing in for the printer's (printer_font_text.h).
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "draw_state.h"
#include "page_canvas.h"
#include "printer_font_text.h"

namespace tavl::view {

// The glyph bits of a record: rows of (width + 7) / 8 bytes, the first pixel in the top bit, 1 = ink.
// Kind 0: as they are; kind 2: run-length encoded (runs of equal bytes and literals between zero
// runs, trailing zeros left out). False when the data does not make a glyph of that size.
bool DecodeGlyphBits(std::string_view data, uint32_t kind, uint32_t width, uint32_t height, std::vector<uint8_t>& bits);

class GlyphDrawing {
public:
    // The largest glyph kept or drawn, and all the glyph bits a page may keep.
    static constexpr uint32_t kMaxGlyphSide = 4096;
    static constexpr size_t kMaxKeptBytes = size_t{64} << 20;

    // A page printed with the faces the substitution table gives.
    void StartPage(const FontSubstitutions& substitutions);
    // Draws or keeps what the text record says; false when it draws nothing. work counts pixels.
    bool Read(std::string_view record, PageCanvas& page, const DrawState& state, uint64_t& work);

private:
    struct Glyph {
        uint32_t width = 0, height = 0;
        std::vector<uint8_t> bits;
    };
    bool ReadBitmapGlyph(std::string_view record, PageCanvas& page, const DrawState& state, uint64_t& work);
    bool ReadDownload(std::string_view record);
    bool ReadPlacement(std::string_view record, PageCanvas& page, const DrawState& state, uint64_t& work);
    bool ReadOutline(std::string_view record, PageCanvas& page, const DrawState& state, uint64_t& work);
    bool Keep(uint16_t code, Glyph glyph);
    static void Draw(const Glyph& glyph, int64_t left, int64_t top, PageCanvas& page, const DrawState& state, uint64_t& work);

    std::map<std::string, uint32_t> fonts_;  // font definition record -> its number on the page
    uint32_t font_ = 0;                      // the current font definition's number
    std::map<std::pair<uint32_t, uint16_t>, Glyph> glyphs_;
    size_t keptBytes_ = 0;
    PrinterFontText printerText_;
};

}  // namespace tavl::view
