// The resident faces' tables and the font query hooks of a device without device fonts.
#include <gtest/gtest.h>

#include "gr2k/driver_hooks.h"
#include "gr2k/fixtures/bare_record.h"
#include "gr2k/fonts/device_fonts.h"

namespace tavl::gr::test {
namespace {

// Index 2 is also the answer for a text that matches nothing, so a caller can't tell an unknown
// set from that row.
TEST(DeviceFonts, SymbolSetsAndWidths) {
    EXPECT_EQ(FindSymbolSetIndex("ROMA;J83;KATA"), 0u);
    EXPECT_EQ(FindSymbolSetIndex("ROMA;J83V;KATA"), 1u);
    EXPECT_EQ(FindSymbolSetIndex("SYML;SYMR"), 3u);
    EXPECT_EQ(FindSymbolSetIndex("DNGL;DNGR"), 2u);  // beyond the matched rows
    EXPECT_EQ(FindSymbolSetIndex("nothing"), 2u);
    EXPECT_EQ(SymbolSetTable()[1].charSet, 128u);
    // The first width is for half-width characters, the second for full-width ones. Double-byte
    // codes aren't all full width: 0x8540 and 0x8640 still get 500, while 0x889F gets 1000.
    const DeviceFontWidths widths{500, 1000};
    EXPECT_EQ(GetDeviceCharWidth(widths, 0x41), 500);
    EXPECT_EQ(GetDeviceCharWidth(widths, 0x8540), 500);
    EXPECT_EQ(GetDeviceCharWidth(widths, 0x8640), 500);
    EXPECT_EQ(GetDeviceCharWidth(widths, 0x889F), 1000);
}

// The record is used without loading a font table, so these are the answers the hooks must give
// when there is nothing to look up.
TEST(DeviceFonts, QueriesOfADeviceWithoutResidentFaces) {
    tavl::test::BareRecord record;
    const auto device = reinterpret_cast<DHPDEV>(record.get());
    EXPECT_EQ(DrvGetGlyphMode(device, nullptr), ULONG{FO_GLYPHBITS});
    ULONG_PTR id = 7;
    const auto* pairs = static_cast<const FD_KERNINGPAIR*>(DrvQueryFontTree(device, 0, 1, QFT_KERNPAIRS, &id));
    // Kerning pairs are answered with a valid list that is empty: its first entry is the all-zero
    // terminator, not a null pointer.
    ASSERT_NE(pairs, nullptr);
    EXPECT_EQ(id, 0u);
    EXPECT_EQ(pairs[0].wcFirst + pairs[0].wcSecond + pairs[0].fwdKern, 0);
    SetLastError(0);
    EXPECT_EQ(DrvQueryFontTree(device, 0, 1, QFT_LIGATURES, &id), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    EXPECT_EQ(DrvQueryFont(device, 0, 1, &id), nullptr);
    // No glyphs is a success even with null arrays. One glyph fails, as there is no font to
    // measure.
    EXPECT_TRUE(DrvQueryAdvanceWidths(device, nullptr, QAW_GETWIDTHS, nullptr, nullptr, 0));
    EXPECT_FALSE(DrvQueryAdvanceWidths(device, nullptr, QAW_GETWIDTHS, nullptr, nullptr, 1));
    EXPECT_EQ(DrvQueryFontData(device, nullptr, QFD_MAXEXTENTS, 0, nullptr, nullptr, 0), -1);
    SetLastError(0);
    EXPECT_EQ(DrvQueryFontTree(nullptr, 0, 1, QFT_KERNPAIRS, &id), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

}  // namespace
}  // namespace tavl::gr::test
