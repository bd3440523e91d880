// The printer's resident fonts as the engine's device fonts: the symbol-set table, the character
// widths of the resident faces, and the font query hooks' answers over the device-font table.
#pragma once

#include <array>
#include <cstdint>

#include "platform/engine/winddi_text.h"

namespace tavl::gr {

struct DeviceRecord;

// One row of the symbol-set table: the symbol-set text, its character set and the glyph set the
// device-font table loads for it (none in the static table).
struct SymbolSetRow {
    const char* text;
    uint32_t charSet;
    FD_GLYPHSET* glyphSet;
};
inline constexpr size_t kSymbolSetRows = 6;
const std::array<SymbolSetRow, kSymbolSetRows>& SymbolSetTable();

// The first of rows 0 to 3 whose text equals the symbol set; 2 when none does.
uint32_t FindSymbolSetIndex(const char* symbolSet);

// The widths a resident face answers, from its metrics.
struct DeviceFontWidths {
    int32_t averageWidth;  // IFIMETRICS fwdAveCharWidth: half-width characters
    int32_t maxIncrement;  // fwdMaxCharInc: full-width characters
};
// The advance in font units of a glyph handle (the printer's character code): half width below
// 256, for 0x8640 and for the 0x85xx row; full width otherwise.
int32_t GetDeviceCharWidth(const DeviceFontWidths& widths, HGLYPH glyph);

// The kerning pairs of every resident face: only the terminating all-zero pair.
const FD_KERNINGPAIR* ResidentKerningPairs();

}  // namespace tavl::gr
