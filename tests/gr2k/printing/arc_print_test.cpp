// Arc on a printer context, printed directly and through an EMF spool file in vector mode and
// printed as an image: drawn with a wide pen along its arc only, counter-clockwise from the start
// radial to the end radial, the same when its arc is stroked from a path, a whole ellipse when both
// radials are one. The page is drawn by the job viewer and its ink measured.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "gr2k/printing/page_roads_fixture.h"

namespace tavl::gr::test {
namespace {

class ArcPrintTest : public PageRoadsTest {
protected:
    // One page drawn by draw on the road; the viewer's picture of it (kept under TAVL_PICTURE_DIR,
    // when that is set, as arc_<road>.png). strokes: how often the renderer's stroke was called.
    template <typename Draw>
    tavl::test::PngPicture PrintPage(Draw draw, uint64_t& strokes) {
        const uint64_t before = engine::HookCallCount(INDEX_DrvStrokePath);
        Print(draw, u"Arcs");
        strokes = engine::HookCallCount(INDEX_DrvStrokePath) - before;
        return Page("arc");
    }
};

// The dark dots in the 40 x 40 box centred on (x, y).
int DarkAround(const tavl::test::PngPicture& page, double x, double y) {
    int dark = 0;
    const int left = static_cast<int>(std::lround(x)) - 20, top = static_cast<int>(std::lround(y)) - 20;
    for (int row = top; row < top + 40; ++row) {
        for (int column = left; column < left + 40; ++column) dark += Dark(page, column, row);
    }
    return dark;
}

// The boxes of the page's arcs: 1200 dots a side (the circle through dots left .. left + 1199),
// each arc drawn with a pen 40 dots wide.
constexpr int kSide = 1200;
constexpr int kDirectLeft = 400, kPathLeft = 2000, kTop = 400;
constexpr int kWholeLeft = 400, kWholeTop = 2000;  // one dot wider and higher: its centre on a dot

// The point of the circle in the box at (left, top) at the angle (degrees, counter-clockwise on the
// page from the right).
struct Spot {
    double x;
    double y;
};
Spot OnCircle(int left, int top, double degrees) {
    const double radius = (kSide - 1) / 2.0, cx = left + radius, cy = top + radius;
    const double a = degrees * M_PI / 180;
    return {cx + radius * std::cos(a), cy - radius * std::sin(a)};
}

// A page of arcs from the top of the circle (90 degrees) counter-clockwise to its left (180
// degrees): one drawn directly, one added to a path and stroked; and an arc whose start and end
// lie on one radial. Each inks its quarter and nothing of the rest of its circle, the stroked path
// inks as the drawn arc does, the one radial inks the whole circle; Arc leaves the current position
// where it was and refuses a box without height.
TEST_P(ArcPrintTest, AnArcInksItsArcDirectlyAndFromAPath) {
    uint64_t strokes = 0;
    const tavl::test::PngPicture page = PrintPage(
        [](HDC dc) {
            HPEN pen = CreatePen(PS_SOLID, 40, RGB(0, 0, 0));
            HGDIOBJ old = SelectObject(dc, pen);
            constexpr int middle = kSide / 2;
            EXPECT_TRUE(MoveToEx(dc, 123, 456, nullptr));
            EXPECT_TRUE(Arc(dc, kDirectLeft, kTop, kDirectLeft + kSide, kTop + kSide, kDirectLeft + middle, kTop,
                            kDirectLeft, kTop + middle));
            POINT position{};
            EXPECT_TRUE(MoveToEx(dc, 0, 0, &position));
            EXPECT_EQ(position.x, 123);
            EXPECT_EQ(position.y, 456);

            EXPECT_TRUE(BeginPath(dc));
            EXPECT_TRUE(Arc(dc, kPathLeft, kTop, kPathLeft + kSide, kTop + kSide, kPathLeft + middle, kTop, kPathLeft,
                            kTop + middle));
            EXPECT_TRUE(EndPath(dc));
            EXPECT_TRUE(StrokePath(dc));

            // From the centre (1000, 2600) out through (1100, 2650) and (1200, 2700): one radial.
            EXPECT_TRUE(Arc(dc, kWholeLeft, kWholeTop, kWholeLeft + kSide + 1, kWholeTop + kSide + 1, 1100, 2650, 1200,
                            2700));
            SetLastError(0);
            EXPECT_FALSE(Arc(dc, 2000, 2000, 3000, 2000, 2500, 1900, 2500, 2100)) << "no height";
            EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
            SelectObject(dc, old);
            DeleteObject(pen);
        },
        strokes);
    if (Vector()) {
        EXPECT_EQ(strokes, 3u) << "each arc one stroke";
    }
    for (const int left : {kDirectLeft, kPathLeft}) {
        SCOPED_TRACE(left == kDirectLeft ? "drawn" : "stroked from a path");
        for (const double degrees : {100.0, 135.0, 170.0}) {
            const Spot spot = OnCircle(left, kTop, degrees);
            EXPECT_GT(DarkAround(page, spot.x, spot.y), 600) << degrees << " degrees: on the arc";
        }
        for (const double degrees : {0.0, 45.0, 60.0, 210.0, 270.0, 315.0}) {
            const Spot spot = OnCircle(left, kTop, degrees);
            EXPECT_EQ(DarkAround(page, spot.x, spot.y), 0) << degrees << " degrees: the rest of the ellipse";
        }
    }
    // The path's arc inks as the drawn one does, dot for dot.
    int differing = 0, inked = 0;
    for (int y = kTop - 40; y < kTop + kSide + 40; ++y) {
        for (int x = -40; x < kSide + 40; ++x) {
            const bool drawn = Dark(page, kDirectLeft + x, y);
            inked += drawn;
            differing += drawn != Dark(page, kPathLeft + x, y);
        }
    }
    EXPECT_GT(inked, 30000);
    EXPECT_EQ(differing, 0);
    for (const double degrees : {0.0, 45.0, 90.0, 135.0, 180.0, 225.0, 270.0, 315.0}) {
        const double radius = kSide / 2.0, a = degrees * M_PI / 180;
        EXPECT_GT(DarkAround(page, 1000 + radius * std::cos(a), 2600 - radius * std::sin(a)), 600)
            << degrees << " degrees: the whole ellipse";
    }
}

// Between BeginPath and EndPath the path holds at most its limit: a shape past it fails and adds
// nothing, rather than answering TRUE for a figure that is not there.
using PathLimitTest = PrintJobTest;
TEST_F(PathLimitTest, AShapePastThePathsLimitFails) {
    struct Row {
        const char* name;
        BOOL (*add)(HDC dc);
        int steps;
    };
    const Row rows[] = {
        {"Arc", [](HDC dc) { return Arc(dc, 100, 100, 300, 300, 200, 100, 200, 100); }, 5},  // a move, four curves
        {"Ellipse", [](HDC dc) { return Ellipse(dc, 100, 100, 300, 300); }, 6},  // and the close
    };
    // The path is filled most of the way by the longest Bézier figures a call takes: a move and
    // 21,845 curves each.
    const std::vector<POINT> longest(65536, POINT{200, 200});
    constexpr int kLongFigures = 47, kLongFigureSteps = 21846;
    constexpr int kLeft = (1 << 20) - kLongFigures * kLongFigureSteps;
    DriverDevModeBlock devMode = DevModeWith({});
    PrintOnePage(AsDevMode(devMode), u"Paths", [&](HDC dc) {
        for (const Row& row : rows) {
            SCOPED_TRACE(row.name);
            EXPECT_TRUE(BeginPath(dc));
            for (int figure = 0; figure < kLongFigures; ++figure) {
                ASSERT_TRUE(PolyBezier(dc, longest.data(), static_cast<DWORD>(longest.size())));
            }
            int added = 0;
            while (added < kLeft && row.add(dc)) ++added;
            EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_ENOUGH_MEMORY));
            EXPECT_EQ(added, kLeft / row.steps);
            EXPECT_TRUE(EndPath(dc));
        }
        EXPECT_TRUE(BeginPath(dc)) << "a new path, empty";
        EXPECT_TRUE(EndPath(dc));
    });
}

INSTANTIATE_TEST_SUITE_P(Roads, ArcPrintTest, testing::Values(Road::Direct, Road::Emf, Road::Image), RoadName);

}  // namespace
}  // namespace tavl::gr::test
