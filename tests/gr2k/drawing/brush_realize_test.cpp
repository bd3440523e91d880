// Brush realization at every depth: hatches, one-bit patterns enlarged or tiled, two-colour 24-bit
// patterns, colour patterns through the translation, patterns read within their rows whatever
// their row order, and the colour-transform hooks.
#include <gtest/gtest.h>

#include "gr2k/bitmaps/bitmap_helpers.h"
#include "gr2k/drawing/drawing_fixture.h"
#include "gr2k/image/image_fixture.h"
#include "platform/engine/icm.h"

namespace tavl::gr::test {
namespace {

// The 32 x 32 one-bit pattern as rows of '#' (1) and '.' (0).
std::vector<std::string> OneBitRows(const RealizedBrush* brush) {
    // A set bit stands for the brush's first colour. Rows are 4 bytes long and the leftmost pixel
    // is the highest bit: pixel 10 of row 1 is read from byte 1 * 4 + 10 / 8 = 5, bit 7 - 2 = 5.
    std::vector<std::string> rows;
    const uint8_t* bits = BrushPattern(brush);
    for (int r = 0; r < 32; ++r) {
        std::string row;
        for (int p = 0; p < 32; ++p) row += (bits[r * 4 + p / 8] >> (7 - p % 8)) & 1 ? '#' : '.';
        rows.push_back(row);
    }
    return rows;
}

// Owns the engine brushes that the tests realize, so a test can use a realized brush up to its end
// without deleting anything.
class BrushTest : public DrawingTest {
protected:
    void TearDown() override {
        // The brushes go before the base fixture is torn down, because they were created for its
        // device surface.
        for (BRUSHOBJ* brush : brushes_) engine::DeleteBrush(brush);
        DrawingTest::TearDown();
    }
    // An engine brush to realize (the device surface is its target).
    BRUSHOBJ* Brush() {
        brushes_.push_back(engine::CreateSolidBrush(&device_, 0));
        // 0xFFFFFFFF is the DDI's mark for a brush that has no solid colour and has to be
        // realized; without it the brush would count as plain colour 0.
        brushes_.back()->iSolidColor = 0xFFFFFFFF;
        return brushes_.back();
    }
    std::vector<BRUSHOBJ*> brushes_;
};

// The 8 x 8 hatch has its strokes in row 4 and column 4. Enlarged four times they cover rows and
// columns 16 to 19.
TEST_F(BrushTest, CrossHatchIsFourTimesTheHatchInTheTranslationsColours) {
    ULONG colours[] = {0xFFFFFF, 0x0000FF};
    XLATEOBJ translation{0, XO_TABLE, 0, 0, 2, colours};
    const RealizedBrush* brush = Realize(Brush(), nullptr, &translation, HS_CROSS);
    ASSERT_NE(brush, nullptr);
    EXPECT_EQ(brush->kind, kBrushOneBitPattern);
    EXPECT_EQ(brush->size, 32);
    // The hatch lines take entry 1 of the translation, the background entry 0.
    EXPECT_EQ(brush->firstColour, 0x0000FFu);
    EXPECT_EQ(brush->secondColour, 0xFFFFFFu);
    const auto rows = OneBitRows(brush);
    for (int r = 0; r < 32; ++r) {
        SCOPED_TRACE(r);
        // The horizontal stroke fills these rows from edge to edge; the other rows show only the
        // vertical stroke.
        if (r >= 16 && r < 20) {
            EXPECT_EQ(rows[r], std::string(32, '#'));
        } else {
            EXPECT_EQ(rows[r], std::string(16, '.') + "####" + std::string(12, '.'));
        }
    }
}

TEST_F(BrushTest, OneBitPatternsAreEnlargedOrTiled) {
    // 8 x 8: bit 0 of the pattern is the brush's bit 1, each bit 2 x 2, tiled 2 x 2.
    TestBitmap eight(BMF_1BPP, 8, 8, 4, Bytes{0x7F, 0, 0, 0, 0xFF, 0, 0, 0, 0xFF, 0, 0, 0, 0xFF, 0, 0, 0,
                                             0xFF, 0, 0, 0, 0xFF, 0, 0, 0, 0xFF, 0, 0, 0, 0xFF, 0, 0, 0});
    const RealizedBrush* enlarged = Realize(Brush(), eight.get(), nullptr, HS_DDI_MAX);
    ASSERT_NE(enlarged, nullptr);
    auto rows = OneBitRows(enlarged);
    // 0x7F clears only the leftmost pixel of the top row. Inverted and doubled, it sets columns 0
    // and 1 of rows 0 and 1, and the tiling repeats it 16 columns and 16 rows on.
    EXPECT_EQ(rows[0], "##" + std::string(14, '.') + "##" + std::string(14, '.'));
    EXPECT_EQ(rows[1], rows[0]);
    EXPECT_EQ(rows[16], rows[0]);
    EXPECT_EQ(rows[2], std::string(32, '.'));
    // No translation was passed, so the brush has black for its set bits and white for the clear
    // ones.
    EXPECT_EQ(enlarged->firstColour, 0x000000u);
    EXPECT_EQ(enlarged->secondColour, 0xFFFFFFu);
    // 16 x 16 bottom-up, read through its row step: tiled 1:1 and inverted, top row first.
    Bytes sixteen(16 * 4, 0xFF);
    sixteen[0] = 0x7F;  // the top row's first pixel is 0
    TestBitmap tiled(BMF_1BPP, 16, 16, 4, sixteen, false);
    rows = OneBitRows(Realize(Brush(), tiled.get(), nullptr, HS_DDI_MAX));
    EXPECT_EQ(rows[0], "#" + std::string(15, '.') + "#" + std::string(15, '.'));
    EXPECT_EQ(rows[16], rows[0]);
    EXPECT_EQ(rows[1], std::string(32, '.'));
}

// The bitmap holds a single byte, so a read at any pixel other than (0, 0) would leave it. The
// high half of 0x20 selects entry 2.
TEST_F(BrushTest, TinyPatternsAreReadWithinTheirBits) {
    // A 1 x 1 4-bit pattern: one byte of bits, tiled from pixel (x mod 1, y mod 1).
    TestBitmap tiny(BMF_4BPP, 1, 1, 1, Bytes{0x20});
    ULONG colours[3] = {0, 0, 0x0000FF};
    XLATEOBJ translation{0, XO_TABLE, 0, 0, 3, colours};
    const RealizedBrush* brush = Realize(Brush(), tiny.get(), &translation, HS_DDI_MAX);
    ASSERT_NE(brush, nullptr);
    const uint8_t* bytes = BrushPattern(brush);
    // 32 x 32 pixels of 3 bytes make 3072, so offset 3069 is the last pixel, the one farthest from
    // the pattern's only pixel. Entry 0x0000FF is stored low byte first.
    EXPECT_EQ(Bytes(bytes + 3069, bytes + 3072), (Bytes{0xFF, 0x00, 0x00}));
}

TEST_F(BrushTest, TwoColourPatternsBecomeOneBit) {
    Bytes pixels;
    for (int i = 0; i < 64; ++i) {
        // Every ninth pixel of an 8-wide pattern is the diagonal: 0 is (0, 0), 9 is (1, 1).
        const bool first = i % 9 == 0;
        pixels.insert(pixels.end(), {uint8_t(first ? 0x10 : 0xA0), uint8_t(first ? 0x20 : 0xB0), uint8_t(first ? 0x30 : 0xC0)});
    }
    TestBitmap pattern(BMF_24BPP, 8, 8, 24, pixels);
    uint32_t colours[2];
    ASSERT_TRUE(GetTwoColours(pattern.get(), colours));
    // GetTwoColours puts a pixel's first byte highest, while the realized brush below holds the
    // same colour with that byte lowest, 0x302010.
    EXPECT_EQ(colours[0], 0x102030u);
    EXPECT_EQ(colours[1], 0xA0B0C0u);
    const RealizedBrush* brush = Realize(Brush(), pattern.get(), nullptr, HS_DDI_MAX);
    ASSERT_NE(brush, nullptr);
    EXPECT_EQ(brush->kind, kBrushOneBitPattern);
    EXPECT_EQ(brush->firstColour, 0x302010u);
    EXPECT_EQ(OneBitRows(brush)[0].substr(0, 4), "##..");
    // Pixel (1, 1) doubled lands on columns 2 and 3 of rows 2 and 3.
    EXPECT_EQ(OneBitRows(brush)[2].substr(0, 4), "..##");
}

TEST_F(BrushTest, ColourPatternsAtEveryDepth) {
    struct Case {
        const char* name;
        ULONG format;
        LONG stride;
        Bytes row;  // the first row; the others repeat it
        // The expected bytes as they lie in the brush, lowest first: table entry 0x112233 gives 33
        // 22 11. The 16-bit pixel 0x7FFF gives 247 in each channel, not 255, and the 32-bit pixel
        // loses its fourth byte.
        Bytes firstPixel;
    };
    const Case cases[] = {
        {"4 bits through the table", BMF_4BPP, 4, Bytes{0x12, 0x12, 0x12, 0x12}, Bytes{0x33, 0x22, 0x11}},
        {"8 bits through the table", BMF_8BPP, 8, Bytes{1, 2, 1, 2, 1, 2, 1, 2}, Bytes{0x33, 0x22, 0x11}},
        {"16 bits", BMF_16BPP, 16, Bytes{0xFF, 0x7F, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, Bytes{247, 247, 247}},
        {"32 bits", BMF_32BPP, 32, Bytes{9, 8, 7, 6, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
         Bytes{9, 8, 7}},
    };
    ULONG colours[3] = {0, 0x112233, 0x445566};
    XLATEOBJ translation{0, XO_TABLE, 0, 0, 3, colours};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes rows;
        for (int r = 0; r < 8; ++r) rows.insert(rows.end(), c.row.begin(), c.row.end());
        TestBitmap pattern(c.format, 8, 8, c.stride, rows);
        const RealizedBrush* brush = Realize(Brush(), pattern.get(), &translation, HS_DDI_MAX);
        ASSERT_NE(brush, nullptr);
        EXPECT_EQ(brush->kind, kBrushPattern);
        EXPECT_EQ(brush->bitsPerPixel, 24);
        const uint8_t* bytes = BrushPattern(brush);
        EXPECT_EQ(Bytes(bytes, bytes + 3), c.firstPixel);
        // Tiled 4 x 4: pixel 8 of row 0 and pixel 0 of row 8 repeat pixel 0.
        EXPECT_EQ(Bytes(bytes + 24, bytes + 27), c.firstPixel);
        // A brush row takes 32 * 3 = 96 bytes.
        EXPECT_EQ(Bytes(bytes + 8 * 96, bytes + 8 * 96 + 3), c.firstPixel);
    }
}

TEST_F(BrushTest, LargerColourPatternsAreStretchedTo32) {
    Bytes rows(16 * 48, 0);
    for (size_t i = 0; i < rows.size(); i += 3) rows[i] = 0x40;  // blue 0x40 everywhere
    TestBitmap pattern(BMF_24BPP, 16, 16, 48, rows);
    uint8_t out[3072] = {};
    ASSERT_TRUE(StretchPatternTo32(record_.get(), pattern.get(), nullptr, out));
    EXPECT_EQ(out[0], 0x40);
    EXPECT_EQ(out[3069], 0x40);
    TestBitmap eight(BMF_24BPP, 8, 8, 24, Bytes(8 * 24, 0));
    // An 8 x 8 pattern is refused here; realization tiles that size, as the test of every depth
    // shows.
    EXPECT_FALSE(StretchPatternTo32(record_.get(), eight.get(), nullptr, out));
}

TEST_F(BrushTest, ColourTransformsAreMadeAndDeletedOnce) {
    // The log is compared whole below, so calls left from before would break the match.
    engine::ClearColourManagementCalls();
    char profile[64] = {1};
    const auto device = reinterpret_cast<DHPDEV>(record_.get());
    HANDLE transform = DrvIcmCreateColorTransform(device, nullptr, nullptr, 0, profile, sizeof profile, nullptr, 0, 0);
    ASSERT_NE(transform, nullptr);
    EXPECT_EQ(record_->colourTransform, transform);
    EXPECT_TRUE(DrvIcmDeleteColorTransform(device, transform));
    // The second delete also reports success, yet the log holds one DeleteColorTransform and one
    // CloseColorProfile.
    EXPECT_TRUE(DrvIcmDeleteColorTransform(device, transform));
    EXPECT_EQ(engine::ColourManagementCalls(),
              (std::vector<std::string>{"OpenColorProfileW 2 64 1", "CreateColorTransformW 0 3", "DeleteColorTransform",
                                        "CloseColorProfile"}));
    // Without profile data no transform is made.
    EXPECT_EQ(DrvIcmCreateColorTransform(device, nullptr, nullptr, 0, nullptr, 0, nullptr, 0, 0), nullptr);
}

}  // namespace
}  // namespace tavl::gr::test
