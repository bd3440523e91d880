// The path hooks and their helpers: the dash conversion, path records byte for byte, strokes of
// closed figures one record a figure, the clip cache, and reservations that never leave a record
// half-written.
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <vector>

#include "gr2k/drawing/drawing_fixture.h"
#include "gr2k/paths/drawing_helpers.h"
#include "gr2k/paths/line_dash.h"
#include "gr2k/paths/path_records.h"
#include "gr2k/records/command_record_layout.h"

namespace tavl::gr::test {
namespace {

std::string U32(uint32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); }

LINEATTRS Line(FLONG flags, float width, std::vector<FLOAT_LONG>* style = nullptr) {
    LINEATTRS line{};
    line.fl = flags;
    line.elWidth.e = width;
    line.eMiterLimit = 10.0f;
    if (style) {
        line.cstyle = static_cast<ULONG>(style->size());
        line.pstyle = style->data();
    }
    return line;
}

TEST(DrawingHelpers, SwapRedBlueDropsTheTopByte) {
    EXPECT_EQ(SwapRedBlue(0x00112233), 0x00332211u);
    EXPECT_EQ(SwapRedBlue(0xAA112233), 0x00332211u);
}

TEST_F(DrawingTest, DashConversion) {
    LineState state{};
    // A cosmetic {1, 1} at 600 dpi: 24 dots an entry (the style step the device gives the engine),
    // one bit a dash of 24 dots.
    std::vector<FLOAT_LONG> unitStyle(2);
    unitStyle[0].l = unitStyle[1].l = 1;
    LINEATTRS cosmetic = Line(LA_STYLED, 0, &unitStyle);
    cosmetic.elWidth.l = 1;
    ASSERT_TRUE(LineAttrsToDash(record_.get(), &cosmetic, 0x123456, nullptr, &state, nullptr));
    EXPECT_EQ(state.dashUnit, 24);
    EXPECT_EQ(state.dashPattern, 0xAAAAAAAAu);
    EXPECT_EQ(state.width, 1);
    EXPECT_EQ(state.colour, 0x123456u);
    // A geometric width 3 through a 2 x scale is 6 wide; styled, it is the engine's to draw.
    XFORMOBJ* twice = engine::CreateTransform(XFORML{2, 0, 0, 2, 0, 0});
    LINEATTRS wide = Line(LA_GEOMETRIC, 3.0f);
    uint32_t geometric = 0;
    ASSERT_TRUE(LineAttrsToDash(record_.get(), &wide, 0, twice, &state, &geometric));
    EXPECT_EQ(state.width, 6);
    EXPECT_EQ(geometric, 1u);
    std::vector<FLOAT_LONG> dashes(2);
    dashes[0].e = 4.0f, dashes[1].e = 2.0f;
    LINEATTRS wideStyled = Line(LA_GEOMETRIC, 3.0f, &dashes);
    EXPECT_FALSE(LineAttrsToDash(record_.get(), &wideStyled, 0, twice, &state, nullptr));
    engine::DeleteTransform(twice);
    // A width between 0 and 1 is one dot; a long geometric dash gets a unit length.
    std::vector<FLOAT_LONG> longDashes(2);
    longDashes[0].e = 96.0f, longDashes[1].e = 32.0f;
    LINEATTRS thin = Line(LA_GEOMETRIC, 0.5f, &longDashes);
    ASSERT_TRUE(LineAttrsToDash(record_.get(), &thin, 0, nullptr, &state, nullptr));
    EXPECT_EQ(state.width, 1);
    EXPECT_EQ(state.dashUnit, 32);
    EXPECT_EQ(state.dashPattern, 0xEEEEEEEEu);
    // Style entries that are not lengths are refused.
    std::vector<FLOAT_LONG> bad(2);
    bad[0].e = -1.0f, bad[1].e = 2.0f;
    LINEATTRS negative = Line(LA_GEOMETRIC, 1.0f, &bad);
    EXPECT_FALSE(LineAttrsToDash(record_.get(), &negative, 0, nullptr, &state, nullptr));
    bad[0].e = std::numeric_limits<float>::quiet_NaN();
    EXPECT_FALSE(LineAttrsToDash(record_.get(), &negative, 0, nullptr, &state, nullptr));
    LINEATTRS notAWidth = Line(LA_GEOMETRIC, std::numeric_limits<float>::infinity());
    EXPECT_FALSE(LineAttrsToDash(record_.get(), &notAWidth, 0, nullptr, &state, nullptr));
}

// A cosmetic style becomes the pattern that repeats its dashes exactly, or is left to the engine
// when no pattern of 32 bits of one unit does.
TEST_F(DrawingTest, CosmeticStylesArePatternsThatRepeatTheirDashesExactly) {
    struct Case {
        std::vector<LONG> style;
        FLONG extraFlags;
        BOOL answer;
        uint32_t pattern;
        int16_t unit;
    };
    const Case cases[] = {
        {{3, 1}, 0, TRUE, 0xEEEEEEEE, 24},            // 72 on, 24 off
        {{4, 2, 1, 1}, 0, TRUE, 0xF2F2F2F2, 24},      // dash, gap, dot, gap: 8 bits a period
        {{2}, 0, TRUE, 0xAAAAAAAA, 48},               // one entry: drawn, then undrawn
        {{0, 2}, 0, TRUE, 0x00000000, 48},            // no dash to draw
        {{0, 0}, 0, TRUE, 0xFFFFFFFF, 1},             // no length: solid
        {{2, 1}, 0, FALSE, 0, 0},                     // a period of 72 dots: no power of two of bits
        {{1, 1}, LA_STARTGAP, FALSE, 0, 0},           // a style that starts with a gap
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.style));
        std::vector<FLOAT_LONG> style(c.style.size());
        for (size_t i = 0; i < style.size(); ++i) style[i].l = c.style[i];
        LINEATTRS line = Line(LA_STYLED | c.extraFlags, 0, &style);
        line.elWidth.l = 1;
        LineState state{};
        EXPECT_EQ(LineAttrsToDash(record_.get(), &line, 0, nullptr, &state, nullptr), c.answer);
        if (c.answer != TRUE) continue;
        EXPECT_EQ(state.dashPattern, c.pattern);
        EXPECT_EQ(state.dashUnit, c.unit);
    }
}

TEST_F(DrawingTest, AFilledRectangleIsOnePathRecord) {
    RectanglesPath path({{1, 2, 3, 4}});
    ASSERT_NE(WritePathRecord(record_.get(), path.get(), kPathFillAlternate), nullptr);
    const std::string expected = Hex("12 00 09 00") + U32(76) + U32(1) + U32(2) + U32(3) + U32(4) + U32(12) + U32(3) +
                                 U32(16) + U32(32) + U32(0) + U32(48) + U32(32) + U32(0) + U32(48) + U32(64) + U32(0) +
                                 U32(16) + U32(64);
    EXPECT_EQ(Written(), expected);
}

TEST_F(DrawingTest, StrokesOfClosedFiguresGoOneFigureARecord) {
    RectanglesPath two({{0, 0, 10, 10}, {20, 20, 30, 30}});
    BRUSHOBJ brush{0, nullptr, 0};
    LINEATTRS line = Line(0, 0);
    ASSERT_TRUE(DrvStrokePath(&device_, two.get(), nullptr, nullptr, &brush, nullptr, &line, R2_COPYPEN | R2_COPYPEN << 8));
    std::string bytes = Written();
    // Line width, dash offset, end cap and join first, on the page's first line.
    EXPECT_EQ(bytes.substr(0, 24), Hex("33 01 01 00 FF FF FF FF 34 00 00 00 35 00 00 00 36 00 00 00 00 0A 00 00"));
    const size_t first = bytes.find('\x12');
    ASSERT_NE(first, std::string::npos);
    EXPECT_EQ(bytes[first + 2], '\x08');  // a stroke of a closed figure
    uint32_t length = 0;
    std::memcpy(&length, bytes.data() + first + 4, 4);
    EXPECT_EQ(static_cast<uint8_t>(bytes[first + length]), 0x12);  // the second figure's record follows
    EXPECT_EQ(bytes.size(), first + 2 * length);
    Clear();
    ASSERT_TRUE(DrvFillPath(&device_, two.get(), nullptr, &brush, nullptr, R2_COPYPEN | R2_COPYPEN << 8, FP_WINDINGMODE));
    bytes = Written();
    const size_t fill = bytes.find('\x12');
    ASSERT_NE(fill, std::string::npos);
    EXPECT_EQ(bytes[fill + 2], '\x1A');  // winding fill, closed, more than one subpath
    std::memcpy(&length, bytes.data() + fill + 4, 4);
    EXPECT_EQ(bytes.size(), fill + length);
}

TEST_F(DrawingTest, BezierPathsKeepTheirCurves) {
    PATHOBJ* path = EngCreatePath();
    POINTFIX curve[3] = {{16, 16}, {32, 32}, {48, 16}};
    PATHOBJ_bMoveTo(path, POINTFIX{0, 0});
    PATHOBJ_bPolyBezierTo(path, curve, 3);
    ASSERT_NE(WritePathRecord(record_.get(), path, kPathStroke), nullptr);
    const std::string bytes = Written();
    EXPECT_EQ(bytes.substr(0, 8), Hex("11 00 00 00") + U32(68));
    EXPECT_EQ(bytes.substr(24, 4), U32(10));  // 7 for the curve + 3
    EXPECT_EQ(bytes.substr(28, 4), U32(1));
    EXPECT_EQ(bytes.substr(40, 4), U32(1));  // the curve's marker
    EngDeletePath(path);
}

TEST_F(DrawingTest, PathsThatOverrunTheirReservationLeaveNothing) {
    RectanglesPath path({{0, 0, 10, 10}});
    path.get()->cCurves = 0;  // a curve count below the points the path hands out
    EXPECT_EQ(WritePathRecord(record_.get(), path.get(), kPathFillAlternate), nullptr);
    EXPECT_EQ(Written(), "");
    path.get()->cCurves = 4;
    FailReservations();
    EXPECT_EQ(WritePathRecord(record_.get(), path.get(), kPathFillAlternate), nullptr);
}

TEST_F(DrawingTest, TheClipCacheWritesEachClipOnce) {
    BRUSHOBJ brush{0, nullptr, 0};
    RectanglesPath shape({{0, 0, 10, 10}});
    const RECTL rect{0, 0, 100, 100};
    CLIPOBJ* clip = engine::CreateClip(&rect, 1);
    const MIX mix = R2_COPYPEN | R2_COPYPEN << 8;
    auto clipRecords = [&](const std::string& bytes) {
        size_t rects = 0, resets = 0;
        for (size_t at = 0; at < bytes.size();) {
            const auto op = static_cast<uint8_t>(bytes[at]);
            uint32_t size = 4;
            if (op == 0x10 || op == 0x11 || op == 0x12) std::memcpy(&size, bytes.data() + at + 4, 4);
            if (op == 0x30) size = static_cast<uint8_t>(bytes[at + 1]);
            if (op == 0x33 || op == 0x36 || op == 0x40) size = 8;
            if (op == 0x10 && bytes[at + 2] == 5) ++rects;
            if (op == 0x37) ++resets;
            at += size;
        }
        return std::pair<size_t, size_t>{rects, resets};
    };
    ASSERT_TRUE(DrvFillPath(&device_, shape.get(), clip, &brush, nullptr, mix, FP_ALTERNATEMODE));
    ASSERT_TRUE(DrvFillPath(&device_, shape.get(), clip, &brush, nullptr, mix, FP_ALTERNATEMODE));
    EXPECT_EQ(clipRecords(Written()), (std::pair<size_t, size_t>{1, 0}));
    Clear();
    ASSERT_TRUE(DrvFillPath(&device_, shape.get(), nullptr, &brush, nullptr, mix, FP_ALTERNATEMODE));
    ASSERT_TRUE(DrvFillPath(&device_, shape.get(), nullptr, &brush, nullptr, mix, FP_ALTERNATEMODE));
    EXPECT_EQ(clipRecords(Written()), (std::pair<size_t, size_t>{0, 1}));
    // A complex region is a clip path record (kind 5), written once for its id.
    const RECTL two[] = {{0, 0, 10, 10}, {20, 0, 30, 10}};
    CLIPOBJ* complex = engine::CreateClip(two, 2);
    Clear();
    ASSERT_EQ(SelectClipRegion(record_.get(), complex), 1);
    const std::string region = Written();
    ASSERT_FALSE(region.empty());
    EXPECT_EQ(region.substr(0, 4), Hex("12 00 1D 00"));  // clip kind 5, closed, two subpaths
    Clear();
    EXPECT_EQ(SelectClipRegion(record_.get(), complex), 1);
    EXPECT_EQ(Written(), "");
    // A new page forgets the clip in force but still resets it once.
    ResetClipCache(record_->clipCache);
    EXPECT_EQ(SelectClipRegion(record_.get(), nullptr), 0);
    EXPECT_EQ(Written(), Hex("37 00 00 00"));
    engine::DeleteClip(complex);
    engine::DeleteClip(clip);
}

TEST_F(DrawingTest, PatternBrushStrokesAreLeftToTheEngine) {
    RectanglesPath shape({{0, 0, 10, 10}});
    BRUSHOBJ pattern{0xFFFFFFFF, nullptr, 0};
    LINEATTRS line = Line(0, 0);
    EXPECT_EQ(DrvStrokePath(&device_, shape.get(), nullptr, nullptr, &pattern, nullptr, &line, R2_COPYPEN), FALSE);
    EXPECT_EQ(DrvStrokePath(nullptr, shape.get(), nullptr, nullptr, &pattern, nullptr, &line, R2_COPYPEN),
              static_cast<BOOL>(DDI_ERROR));
    EXPECT_EQ(Written(), "");
}

TEST_F(DrawingTest, PathPointsForGlyphOutlinesAreBounded) {
    RectanglesPath shape({{0, 0, 10, 10}});
    uint8_t buffer[64] = {};
    uint32_t closed = 0;
    EXPECT_EQ(PathToPoints(record_.get(), shape.get(), &closed, buffer, 40, 16, 0), 0u);  // does not fit
    uint8_t large[128] = {};
    EXPECT_EQ(PathToPoints(record_.get(), shape.get(), &closed, large, sizeof large, 16, 0), 4u + 4 + 8 + 36);
    EXPECT_EQ(closed, 1u);
    int32_t startX = 0;
    std::memcpy(&startX, large + 8, 4);
    EXPECT_EQ(startX, 16);  // moved by dx
}

}  // namespace
}  // namespace tavl::gr::test
