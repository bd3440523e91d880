// The static symbol-set table, the resident faces' widths and kerning pairs.
#include "gr2k/fonts/device_fonts.h"

#include <cstring>

namespace tavl::gr {
namespace {

// Holds the fixed facts about the resident faces: a symbol-set text is matched to a row index, and
// a glyph handle to a half or full width. The rows here are constant, so the device-font table
// copies them before it records glyph sets.
constexpr std::array<SymbolSetRow, kSymbolSetRows> kSymbolSets{{
    {"ROMA;J83;KATA", 128, nullptr},
    {"ROMA;J83V;KATA", 128, nullptr},
    {"IBML;IBM850", 0, nullptr},
    {"SYML;SYMR", 2, nullptr},
    {"DNGL;DNGR", 2, nullptr},
    {"", 0, nullptr},
}};
// The search stops before rows 4 and 5, so "DNGL;DNGR" gets index 2 like a text in no row.
constexpr size_t kMatchedRows = 4;
constexpr uint32_t kUnknownSymbolSet = 2;

constexpr HGLYPH kHalfWidthCode = 0x8640;
constexpr HGLYPH kHalfWidthRow = 0x85;

constexpr FD_KERNINGPAIR kNoKerningPairs[1] = {{0, 0, 0}};

}  // namespace

const std::array<SymbolSetRow, kSymbolSetRows>& SymbolSetTable() { return kSymbolSets; }

uint32_t FindSymbolSetIndex(const char* symbolSet) {
    if (!symbolSet) return kUnknownSymbolSet;
    for (size_t row = 0; row < kMatchedRows; ++row) {
        if (std::strcmp(kSymbolSets[row].text, symbolSet) == 0) return static_cast<uint32_t>(row);
    }
    return kUnknownSymbolSet;
}

int32_t GetDeviceCharWidth(const DeviceFontWidths& widths, HGLYPH glyph) {
    // 0x8540 has 0x85 as its second byte and is half width; 0x8641 is full width.
    const bool halfWidth = glyph < 256 || glyph == kHalfWidthCode || ((glyph >> 8) & 0xFF) == kHalfWidthRow;
    return halfWidth ? widths.averageWidth : widths.maxIncrement;
}

const FD_KERNINGPAIR* ResidentKerningPairs() { return kNoKerningPairs; }

}  // namespace tavl::gr
