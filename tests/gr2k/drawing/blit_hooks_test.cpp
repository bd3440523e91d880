// The blit hooks against the record layouts: rectangle fills with their brush, colour, paint-mode
// and ROP records, source blits as image records, the state caches between calls, raster mode
// through the engine, and a clip that cannot be written failing the call.
#include <gtest/gtest.h>

#include "gr2k/bitmaps/bitmap_helpers.h"
#include "gr2k/drawing/drawing_fixture.h"
#include "gr2k/image/image_fixture.h"

namespace tavl::gr::test {
namespace {

const char* const kRectAt10 = "10 00 01 00 28 00 00 00 0A 00 00 00 14 00 00 00 1E 00 00 00 28 00 00 00"
                              " 0A 00 00 00 14 00 00 00 1E 00 00 00 28 00 00 00";

TEST_F(DrawingTest, BrushFillsWriteTheirStateThenOneRectangle) {
    struct Case {
        const char* name;
        ROP4 rop4;
        ULONG solid;
        std::string expected;
    };
    const Case cases[] = {
        // BLACKNESS: the black solid brush, mix 1 sent as the device ROP 0xFF.
        {"blackness", 0x0000, 0x123456,
         Hex("40 00 00 01 00 00 00 00  30 0C 09 00 00 00 00 FF FF FF 00 00  32 02 00 00  31 FF 00 00") + Hex(kRectAt10)},
        // PATCOPY in red: red and blue exchanged, the ROP sent as 0xCC.
        {"pattern copy", 0xF0F0, 0xFF0000,
         Hex("40 00 00 01 00 00 00 00  30 0C 09 00 FF 00 00 FF FF FF 00 00  32 02 00 00  31 CC 00 00") + Hex(kRectAt10)},
        // DSTINVERT reads no brush: the white solid state, mix 6 sent as 0x55.
        {"destination invert", 0x5555, 0,
         Hex("40 00 00 01 00 00 00 00  30 0C 09 00 FF FF FF FF FF FF 00 00  32 02 00 00  31 55 00 00") + Hex(kRectAt10)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RestoreReservations();
        InvalidateStateCaches(record_->caches);
        Clear();
        BRUSHOBJ brush{c.solid, nullptr, 0};
        RECTL rect{10, 20, 30, 40};
        ASSERT_TRUE(DrvBitBlt(&device_, nullptr, nullptr, nullptr, nullptr, &rect, nullptr, nullptr,
                              c.rop4 == 0x5555 ? nullptr : &brush, nullptr, c.rop4));
        EXPECT_EQ(Written(), c.expected);
    }
}

TEST_F(DrawingTest, PatternBrushesAreSentWithEveryFill) {
    ULONG colours[] = {0xFFFFFF, 0x0000FF};
    XLATEOBJ translation{0, XO_TABLE, 0, 0, 2, colours};
    BRUSHOBJ* hatch = engine::CreateHatchBrush(&device_, HS_HORIZONTAL, 0x0000FF, 0xFFFFFF);
    ASSERT_NE(Realize(hatch, nullptr, &translation, HS_HORIZONTAL), nullptr);
    RECTL rect{10, 20, 30, 40};
    ASSERT_TRUE(DrvBitBlt(&device_, nullptr, nullptr, nullptr, nullptr, &rect, nullptr, nullptr, hatch, nullptr, 0xF0F0));
    // The 0x40 record: a pattern of 32 x 32 one-bit pixels, rows 16-19 the hatch line.
    std::string pattern(128, '\0');
    for (int row = 16; row < 20; ++row) pattern.replace(size_t(row) * 4, 4, 4, '\xFF');
    const std::string brushRecord = Hex("40 80 20 01 80 00") + pattern + Hex("00 00");
    EXPECT_EQ(Written(), brushRecord + Hex("30 0C 09 00 00 00 FF FF FF FF 00 00  32 02 00 00  31 CC 00 00") + Hex(kRectAt10));
    Clear();
    ASSERT_TRUE(DrvBitBlt(&device_, nullptr, nullptr, nullptr, nullptr, &rect, nullptr, nullptr, hatch, nullptr, 0xF0F0));
    EXPECT_EQ(Written(), brushRecord + Hex(kRectAt10));  // the pattern again, the rest cached
    engine::DeleteBrush(hatch);
}

TEST_F(DrawingTest, TheCachesKeepRepeatedStateOutOfTheStream) {
    BRUSHOBJ brush{0x00FF00, nullptr, 0};
    RECTL rect{10, 20, 30, 40};
    ASSERT_TRUE(DrvBitBlt(&device_, nullptr, nullptr, nullptr, nullptr, &rect, nullptr, nullptr, &brush, nullptr, 0xF0F0));
    Clear();
    ASSERT_TRUE(DrvBitBlt(&device_, nullptr, nullptr, nullptr, nullptr, &rect, nullptr, nullptr, &brush, nullptr, 0xF0F0));
    EXPECT_EQ(Written(), Hex(kRectAt10));  // the same solid brush, colour, paint mode and ROP: the rectangle alone
}

TEST_F(DrawingTest, SourceBlitsBecomeImageRecordsBehindTheirClip) {
    TestBitmap source(BMF_8BPP, 4, 2, 4, Bytes{1, 2, 3, 4, 5, 6, 7, 8});
    const RECTL clipRect{0, 0, 100, 100};
    CLIPOBJ* clip = engine::CreateClip(&clipRect, 1);
    RECTL rect{10, 20, 14, 22};
    POINTL from{0, 0};
    ASSERT_TRUE(DrvBitBlt(&device_, source.get(), nullptr, clip, nullptr, &rect, &from, nullptr, nullptr, nullptr, 0xCCCC));
    const std::string bytes = Written();
    // Paint mode 2, ROP 0xCC, white colour and pattern in blit mode, then the clip rectangle.
    const std::string state = Hex("32 02 00 00  31 CC 00 00  30 0C 09 00 FF FF FF FF FF FF 00 00"
                                  "  10 00 05 00 18 00 00 00 00 00 00 00 00 00 00 00 64 00 00 00 64 00 00 00");
    ASSERT_GT(bytes.size(), state.size() + 56);
    EXPECT_EQ(bytes.substr(0, state.size()), state);
    const std::string image = bytes.substr(state.size());
    EXPECT_EQ(static_cast<uint8_t>(image[0]), 0x20);
    EXPECT_EQ(static_cast<uint8_t>(image[2]) & 0x80, 0x80);  // from a blit
    Clear();
    // The same clip again writes no clip record.
    ASSERT_TRUE(DrvBitBlt(&device_, source.get(), nullptr, clip, nullptr, &rect, &from, nullptr, nullptr, nullptr, 0xCCCC));
    EXPECT_EQ(static_cast<uint8_t>(Written()[0]), 0x20);
    engine::DeleteClip(clip);
}

TEST_F(DrawingTest, CopiesChooseTheirRopByTheSourcesAlpha) {
    for (uint8_t alpha : {uint8_t{0xFF}, uint8_t{0x80}}) {
        SCOPED_TRACE(int{alpha});
        InvalidateStateCaches(record_->caches);
        Clear();
        TestBitmap source(BMF_32BPP, 2, 1, 8, Bytes{1, 2, 3, 0xFF, 4, 5, 6, alpha});
        RECTL rect{0, 0, 2, 1};
        POINTL from{0, 0};
        ASSERT_TRUE(DrvCopyBits(&device_, source.get(), nullptr, nullptr, &rect, &from));
        EXPECT_EQ(Written().substr(0, 4), Hex(alpha == 0xFF ? "31 CC 00 00" : "31 88 00 00"));
    }
}

TEST_F(DrawingTest, AClipThatCannotBeWrittenFailsTheCall) {
    BRUSHOBJ brush{0, nullptr, 0};
    RECTL rect{10, 20, 30, 40};
    ASSERT_TRUE(DrvBitBlt(&device_, nullptr, nullptr, nullptr, nullptr, &rect, nullptr, nullptr, &brush, nullptr, 0xF0F0));
    const RECTL clipRect{0, 0, 50, 50};
    CLIPOBJ* clip = engine::CreateClip(&clipRect, 1);
    FailReservations();
    EXPECT_FALSE(DrvBitBlt(&device_, nullptr, nullptr, clip, nullptr, &rect, nullptr, nullptr, &brush, nullptr, 0xF0F0));
    EXPECT_EQ(SelectClipRegion(record_.get(), clip), -1);
    engine::DeleteClip(clip);
}

TEST_F(DrawingTest, RasterModeDrawsIntoTheBand) {
    record_->rasterMode = 1;
    TestBitmap band(BMF_1BPP, 16, 2, 4, Bytes(8, 0xFF));
    band.get()->dhpdev = reinterpret_cast<DHPDEV>(record_.get());
    RECTL rect{4, 0, 12, 1};
    ASSERT_TRUE(DrvBitBlt(band.get(), nullptr, nullptr, nullptr, nullptr, &rect, nullptr, nullptr, nullptr, nullptr, 0x0000));
    const auto* row = static_cast<const uint8_t*>(band.get()->pvScan0);
    EXPECT_EQ(row[0], 0xF0);
    EXPECT_EQ(row[1], 0x0F);
    EXPECT_EQ(row[4], 0xFF);  // the second row stays white
    EXPECT_EQ(Written(), "");  // nothing in the command stream
}

TEST_F(DrawingTest, RopTablesAndTransparency) {
    EXPECT_EQ(Rop4ToMix(0xF0F0), 0x0D0Du);
    EXPECT_EQ(Rop4ToMix(0xAA00), 0x0B01u);
    EXPECT_EQ(Rop4ToMix(0xCCCC), 0u);  // reads a source: no ROP2
    TestBitmap opaque(BMF_32BPP, 1, 1, 4, Bytes{0, 0, 0, 0xFF});
    TestBitmap clear(BMF_32BPP, 1, 1, 4, Bytes{0, 0, 0, 0});
    EXPECT_FALSE(HasTransparency(opaque.get()));
    EXPECT_TRUE(HasTransparency(clear.get()));
    EXPECT_EQ(DrvDitherColor(reinterpret_cast<DHPDEV>(record_.get()), 0, 0x808080, nullptr), ULONG{DCR_HALFTONE});
}

}  // namespace
}  // namespace tavl::gr::test
