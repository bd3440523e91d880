// The description of the font of one text call, from which the font records are built.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tavl::gr {

inline constexpr size_t kFontNameBytes = 260;

struct FontSelection {
    // The eight one-byte fields f0-f7.
    uint8_t italic;          // f0: the engine simulates italics
    uint8_t bold;            // f1: the engine simulates bold
    uint8_t mode;            // f2: 2 characters by font name, 4 glyph outlines, 5 downloaded glyphs
    uint8_t vertical;        // f3: vertical text
    uint8_t reserved;        // f4
    uint8_t charSet;         // f5
    uint8_t pitchAndFamily;  // f6
    uint8_t emboldened;      // f7
    // The four 16-bit values.
    uint16_t weight;
    int16_t angle;           // escapement in whole degrees
    int16_t height;          // em height in device pixels
    int16_t width;           // em width in device pixels
    char familyName[kFontNameBytes];  // multibyte, NUL-terminated
    char faceName[kFontNameBytes];    // multibyte, NUL-terminated
    // The two further 16-bit values.
    int16_t internalLeading;
    uint16_t defaultChar;
    uint8_t glyphMode;       // 3 glyph indices, else 2
    uint16_t fontKind;       // 1-4 select the kind bits of the font flags
    uint16_t outlineKind;    // 3 adds the outline bit
};

}  // namespace tavl::gr
