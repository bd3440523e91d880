// A wide pen prints its whole shape on every road: its ends, its joins (a closed figure's first
// corner too, a miter past the limit bevelled) and, dashed, each dash's ends and its style's dash
// lengths. A pen with a hatch or pattern, or a dashed one, is declined by the renderer and its outline
// filled by the engine when the page prints in vector mode; as an image the engine strokes it; a
// solid pen is drawn by the renderer. The viewer's page is measured in boxes beyond the ends and
// outside the corners, a box's ink taken against the ink of the same box inside the line's body.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gr2k/printing/page_roads_fixture.h"

namespace tavl::gr::test {
namespace {

using WidePenShapesPrintTest = PageRoadsTest;

constexpr int kWidth = 100;  // the pens of the ends and joins

// The share of the box that is inked, against the share the same pen inks in the box moved by
// (dx, dy) into its body: whole tiles of the hatch or pattern (which the printer draws 32 dots to a
// tile), so that a brush inks the whole box as it inks the other.
constexpr int kTile = 32;
struct Box {
    int left, top, width, height;
};
double InkedShare(const tavl::test::PngPicture& page, Box box, int dx, int dy) {
    const double full = DarkShare(page, box.left + dx, box.top + dy, box.width, box.height);
    return full > 0 ? DarkShare(page, box.left, box.top, box.width, box.height) / full : -1;
}

// The pens' brushes: solid black (the reference), a black cross hatch and a black and white
// checkerboard as a packed DIB pattern.
struct PenBrush {
    const char* name;
    LOGBRUSH brush;
    bool coarse;  // its lines too far apart to measure a part of a box: such a box is partly inked
};
struct Checkerboard {
    BITMAPINFOHEADER header{sizeof(BITMAPINFOHEADER), 8, 8, 1, 1, BI_RGB, 0, 0, 0, 0, 0};
    RGBQUAD colours[2] = {{0, 0, 0, 0}, {255, 255, 255, 0}};
    uint8_t rows[32] = {0xAA, 0, 0, 0, 0x55, 0, 0, 0, 0xAA, 0, 0, 0, 0x55, 0, 0, 0,
                        0xAA, 0, 0, 0, 0x55, 0, 0, 0, 0xAA, 0, 0, 0, 0x55, 0, 0, 0};
};
const Checkerboard kCheckerboard;
const PenBrush kBrushes[] = {
    {"solid", {BS_SOLID, RGB(0, 0, 0), 0}, false},
    {"cross hatch", {BS_HATCHED, RGB(0, 0, 0), HS_CROSS}, true},
    {"DIB pattern", {BS_DIBPATTERNPT, DIB_RGB_COLORS, reinterpret_cast<ULONG_PTR>(&kCheckerboard)}, false},
};

// The ends and joins, and the share of a box each inks beyond an end (96 dots across the line, from
// 8 to 48 dots beyond its end) and outside a right-angled corner (from 8 to 48 dots outside both
// edges); the sharp corner of a V of 8 degrees inks a box from 8 to 40 dots beyond its point only
// with round joins (its miter would be 14 widths long: bevelled). Every box is a whole number of a
// hatch's 8-dot tiles across, so that a hatch inks a whole box as it inks the line's body.
struct EndsAndJoins {
    const char* name;
    DWORD style;
    double end;
    double corner;
    double point;
};
const EndsAndJoins kEndsAndJoins[] = {
    {"round ends and joins", PS_ENDCAP_ROUND | PS_JOIN_ROUND, 0.80, 0.76, 1.0},
    {"square ends, miter joins", PS_ENDCAP_SQUARE | PS_JOIN_MITER, 1.0, 1.0, 0.0},
    {"flat ends, bevel joins", PS_ENDCAP_FLAT | PS_JOIN_BEVEL, 0.0, 0.36, 0.0},
};

// Where a cell of the grid draws: each brush a column, each pen a row.
struct Cell {
    int x, y;
    // The L: down from its start, then right from its corner.
    POINT Start() const { return {x + 100, y + 100}; }
    POINT Corner() const { return {x + 100, y + 500}; }
    POINT End() const { return {x + 500, y + 500}; }
    // The Rectangle outline's top left and bottom right corners.
    RECT Frame() const { return {x + 700, y + 100, x + 1100, y + 500}; }
    // The V's point, with its legs running back to the left.
    POINT Point() const { return {x + 1100, y + 700}; }
};
Cell CellOf(size_t brush, size_t pen) { return {200 + 1300 * static_cast<int>(brush), 200 + 850 * static_cast<int>(pen)}; }

void DrawEndsAndJoins(HDC dc) {
    SelectObject(dc, GetStockObject(NULL_BRUSH));
    for (size_t b = 0; b < std::size(kBrushes); ++b) {
        for (size_t p = 0; p < std::size(kEndsAndJoins); ++p) {
            HPEN pen = ExtCreatePen(PS_GEOMETRIC | PS_SOLID | kEndsAndJoins[p].style, kWidth, &kBrushes[b].brush, 0, nullptr);
            ASSERT_NE(pen, nullptr);
            HGDIOBJ old = SelectObject(dc, pen);
            const Cell cell = CellOf(b, p);
            const POINT l[] = {cell.Start(), cell.Corner(), cell.End()};
            EXPECT_TRUE(Polyline(dc, l, 3));
            const RECT frame = cell.Frame();
            EXPECT_TRUE(Rectangle(dc, frame.left, frame.top, frame.right, frame.bottom));
            const POINT tip = cell.Point();
            const POINT v[] = {{tip.x - 600, tip.y - 42}, tip, {tip.x - 600, tip.y + 42}};
            EXPECT_TRUE(Polyline(dc, v, 3));
            SelectObject(dc, old);
            DeleteObject(pen);
        }
    }
}

// The dashed pens, 40 dots wide, from (x, y) for 1,000 dots to the right: each style's dash
// lengths (in the widths of a geometric pen: 3 on and 1 off for PS_DASH; a user style in logical
// units) and, with round or square ends, how much of the first gap the two dashes' ends ink.
constexpr int kDashWidth = 40;
struct DashStyle {
    const char* name;
    DWORD style;
    std::vector<DWORD> own;   // a user style's entries
    std::vector<int> runs;    // ink and gap lengths from the start, with flat ends
    double roundGap, squareGap;  // the share of the first gap's middle 36 rows inked with round and square ends
};
const std::vector<DashStyle>& DashStyles() {
    static const std::vector<DashStyle> styles = {
        {"dash", PS_DASH, {}, {120, 40, 120, 40}, 0.84, 1.0},
        {"dot", PS_DOT, {}, {40, 40, 40, 40}, 0.84, 1.0},
        {"dash dot", PS_DASHDOT, {}, {120, 40, 40, 40, 120}, 0.84, 1.0},
        {"dash dot dot", PS_DASHDOTDOT, {}, {120, 40, 40, 40, 40, 40, 120}, 0.84, 1.0},
        // A gap of 60: the ends reach 20 into it from either side.
        {"user style", PS_USERSTYLE, {100, 60}, {100, 60, 100, 60}, 0.56, 0.667},
    };
    return styles;
}
const DWORD kDashEnds[] = {PS_ENDCAP_FLAT, PS_ENDCAP_ROUND, PS_ENDCAP_SQUARE};
POINT DashLineStart(size_t style, size_t end) {
    return {200 + 1300 * static_cast<int>(end), 2900 + 150 * static_cast<int>(style)};
}
// A dashed L whose first dash runs through its miter corner.
constexpr POINT kDashedCorner[] = {{200, 3800}, {200, 4100}, {700, 4100}};

void DrawDashes(HDC dc) {
    const LOGBRUSH black{BS_SOLID, RGB(0, 0, 0), 0};
    for (size_t s = 0; s < DashStyles().size(); ++s) {
        const DashStyle& style = DashStyles()[s];
        for (size_t e = 0; e < std::size(kDashEnds); ++e) {
            HPEN pen = ExtCreatePen(PS_GEOMETRIC | style.style | kDashEnds[e], kDashWidth, &black,
                                    static_cast<DWORD>(style.own.size()), style.own.empty() ? nullptr : style.own.data());
            ASSERT_NE(pen, nullptr);
            HGDIOBJ old = SelectObject(dc, pen);
            const POINT start = DashLineStart(s, e);
            EXPECT_TRUE(MoveToEx(dc, start.x, start.y, nullptr));
            EXPECT_TRUE(LineTo(dc, start.x + 1000, start.y));
            SelectObject(dc, old);
            DeleteObject(pen);
        }
    }
    const DWORD own[] = {600, 100};
    HPEN pen = ExtCreatePen(PS_GEOMETRIC | PS_USERSTYLE | PS_ENDCAP_FLAT | PS_JOIN_MITER, kWidth, &black, 2, own);
    HGDIOBJ old = SelectObject(dc, pen);
    EXPECT_TRUE(Polyline(dc, kDashedCorner, 3));
    SelectObject(dc, old);
    DeleteObject(pen);
}

// The ink and gap lengths along a row of the page from x, up to count of them.
std::vector<int> RunsAlong(const tavl::test::PngPicture& page, int x, int y, size_t count) {
    std::vector<int> runs;
    bool inked = true;
    int length = 0;
    for (; runs.size() < count && x < page.width; ++x) {
        if (Dark(page, x, y) != inked) {
            runs.push_back(length);
            inked = !inked;
            length = 0;
        }
        ++length;
    }
    return runs;
}

// One page of every pen:
// - each pen's L, Rectangle outline and V end and join as the pen asks, whatever its brush: beyond
//   an end, outside each corner of the L and of the Rectangle (its first corner too) and beyond
//   the V's point the share inked is the share the solid pen's geometry covers;
// - each dashed pen's dashes are as long as its style says, and their round or square ends ink
//   the gaps between them (flat ends leave them empty);
// - a dash through a corner keeps its miter there.
TEST_P(WidePenShapesPrintTest, APenPrintsItsEndsJoinsAndDashes) {
    const std::string job = Print(
        [](HDC dc) {
            DrawEndsAndJoins(dc);
            DrawDashes(dc);
        },
        u"Wide pens");
    if (Vector()) {
        EXPECT_GE(Occurrences(job, "fill (winding)"), 6u) << "the declined strokes' outlines filled: " << job;
    }
    const tavl::test::PngPicture page = Page("wide_pens");
    for (size_t b = 0; b < std::size(kBrushes); ++b) {
        SCOPED_TRACE(kBrushes[b].name);
        for (size_t p = 0; p < std::size(kEndsAndJoins); ++p) {
            const EndsAndJoins& pen = kEndsAndJoins[p];
            SCOPED_TRACE(pen.name);
            const Cell cell = CellOf(b, p);
            const POINT start = cell.Start(), corner = cell.Corner(), end = cell.End();
            auto expect = [&](Box box, int dx, int dy, double share, const char* where) {
                const double inked = InkedShare(page, box, dx, dy);
                if (kBrushes[b].coarse && share > 0 && share < 1) {
                    EXPECT_GT(inked, 0.05) << where;
                    EXPECT_LT(inked, 0.95) << where;
                } else {
                    EXPECT_NEAR(inked, share, 0.08) << where;
                }
            };
            // Each box against the same box moved into the line's body along the line (6 tiles)
            // and, outside a Rectangle's corner, across it (1 tile).
            constexpr int kAlong = 6 * kTile;
            expect({start.x - 48, start.y - 48, 96, 40}, 0, kAlong, pen.end, "start");
            expect({end.x + 8, end.y - 48, 40, 96}, -kAlong, 0, pen.end, "end");
            expect({start.x - 48, start.y + 8, 96, 40}, 0, kAlong, 1.0, "inside the start");
            expect({corner.x - 48, corner.y + 8, 40, 40}, 0, -kAlong, pen.corner, "L");
            expect({corner.x + 8, corner.y - 48, 40, 40}, 0, -kAlong, 1.0, "inside the L");
            const RECT frame = cell.Frame();
            const POINT corners[] = {{frame.left, frame.top}, {frame.right, frame.top},
                                     {frame.right, frame.bottom}, {frame.left, frame.bottom}};
            for (size_t c = 0; c < 4; ++c) {
                SCOPED_TRACE(c);
                // The box outside the corner, beyond both edges that meet there.
                const bool left = c == 0 || c == 3, top = c < 2;
                const Box box{left ? corners[c].x - 48 : corners[c].x + 8, top ? corners[c].y - 48 : corners[c].y + 8, 40, 40};
                expect(box, left ? kAlong : -kAlong, top ? kTile : -kTile, pen.corner, "Rectangle");
            }
            const POINT tip = cell.Point();
            expect({tip.x + 8, tip.y - 12, 32, 24}, -kAlong, 0, pen.point, "V");
        }
    }
    for (size_t s = 0; s < DashStyles().size(); ++s) {
        const DashStyle& style = DashStyles()[s];
        SCOPED_TRACE(style.name);
        const POINT flat = DashLineStart(s, 0), round = DashLineStart(s, 1), square = DashLineStart(s, 2);
        // From a dot into the first dash.
        const std::vector<int> runs = RunsAlong(page, flat.x + 1, flat.y, style.runs.size());
        ASSERT_EQ(runs.size(), style.runs.size());
        for (size_t i = 0; i < runs.size(); ++i) EXPECT_NEAR(runs[i], style.runs[i] - (i == 0), 3) << "run " << i;
        // The first gap, 36 dots across the line.
        const int gap = style.runs[0], across = style.runs[1];
        EXPECT_EQ(DarkShare(page, flat.x + gap + 2, flat.y - 18, across - 4, 36), 0.0) << "flat";
        EXPECT_NEAR(DarkShare(page, round.x + gap, round.y - 18, across, 36), style.roundGap, 0.06) << "round";
        EXPECT_NEAR(DarkShare(page, square.x + gap, square.y - 18, across, 36), style.squareGap, 0.05) << "square";
        // A round or square end reaches half the width into a gap, no further.
        if (across > kDashWidth) {
            EXPECT_EQ(DarkShare(page, round.x + gap + 25, round.y - 18, across - 50, 36), 0.0) << "round";
            EXPECT_EQ(DarkShare(page, square.x + gap + 25, square.y - 18, across - 50, 36), 0.0) << "square";
        }
    }
    const POINT corner = kDashedCorner[1];
    EXPECT_NEAR(DarkShare(page, corner.x - 48, corner.y + 8, 40, 40), 1.0, 0.05) << "a dash through a corner keeps its miter";
}

INSTANTIATE_TEST_SUITE_P(Roads, WidePenShapesPrintTest, testing::Values(Road::Direct, Road::Emf, Road::Image), RoadName);

}  // namespace
}  // namespace tavl::gr::test
