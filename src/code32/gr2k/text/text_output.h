// What DrvTextOut hands its parts: the metrics of the call's font in device pixels, the font
// selection (a font record when the text cache does not hold it), and the senders of each kind of
// text record (character runs, single characters, glyph outlines, glyph bitmaps).
#pragma once

#include <cstddef>
#include <cstdint>

#include "gr2k/records/font_selection.h"
#include "platform/engine/winddi_text.h"

namespace tavl::gr {

struct DeviceRecord;

// The font's metrics through its transform, in device pixels.
struct TextMetrics {
    int32_t emWidth;          // W
    int32_t emHeight;         // H
    int32_t ascender;         // A
    int32_t descender;        // D
    int32_t internalLeading;  // A + D - H, not below 0
};
TextMetrics MeasureTextFont(const XFORML& transform, const IFIMETRICS& ifi);

// Font modes of the selection.
enum : uint8_t {
    kFontModeCharacters = 2,
    kFontModeOutlines = 4,
    kFontModeBitmaps = 5,
};

// The font selection of characters or outlines; a font record is sent unless the text cache holds
// the font. FALSE when that record cannot be written.
BOOL SelectTextFont(DeviceRecord* record, STROBJ* text, FONTOBJ* font, const IFIMETRICS& ifi, const XFORML& transform,
                    const TextMetrics& metrics, FontSelection* selection);
// The font selection of text sent as glyph bitmaps (mode 5), or as characters in the printer's own
// faces (mode 2).
BOOL SelectBitmapTextFont(DeviceRecord* record, STROBJ* text, FONTOBJ* font, const IFIMETRICS& ifi,
                          const XFORML& transform, const TextMetrics& metrics, FontSelection* selection);

// Mode 2: the printer draws the characters, as one run where the positions allow.
BOOL SendTextRun(DeviceRecord* record, FONTOBJ* font, STROBJ* text, const TextMetrics& metrics,
                 const FontSelection& selection);
// One character record per character at its position (null: the string's own positions).
BOOL SendPositionedChars(DeviceRecord* record, STROBJ* text, const TextMetrics& metrics,
                         const FontSelection& selection, const GLYPHPOS* positions, ULONG count);
// Mode 4: each glyph's outline as a character record with path data.
BOOL SendGlyphOutlines(DeviceRecord* record, FONTOBJ* font, STROBJ* text);
// Mode 5: glyph bitmaps, downloaded once per page where the table may be used.
BOOL SendBitmapText(DeviceRecord* record, FONTOBJ* font, STROBJ* text, const TextMetrics& metrics,
                    const XFORML& transform, const FontSelection& selection);

// A fixed-pitch string: default placement with a character increment.
inline bool IsFixedPitchString(const STROBJ* text) {
    return (text->flAccel & SO_FLAG_DEFAULT_PLACEMENT) && text->ulCharInc != 0;
}
// Bytes rounded up to whole 32-bit words.
inline size_t GlyphRoom(size_t bytes) { return (bytes + 3) & ~size_t{3}; }

// Whether the transform mirrors (m11 and m22 of opposite signs, at 1/5000 resolution).
bool IsMirroringTransform(const XFORML& transform);
// The glyph positions of a string, gathered from its array or its enumeration, with its text
// units; false when there are none or memory is short.
struct GatheredGlyph {
    GLYPHPOS position;
    uint16_t code;
};
bool GatherGlyphs(STROBJ* text, GatheredGlyph* out, ULONG capacity, ULONG* count);

}  // namespace tavl::gr
