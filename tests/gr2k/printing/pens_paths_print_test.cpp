// Pens, mixes, fill modes, path calls and clips of an application's GDI calls on a printer context,
// printed directly and through an EMF spool file in vector mode: each reaches the renderer's step
// for it (its dash conversion, its ends and joins, its raster operation, its winding fill, its clip
// cache) as Windows' engine hands it over.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "gr2k/printing/roads_print_fixture.h"

namespace tavl::gr::test {
namespace {

class PensPathsTest : public RoadsPrintTest {
protected:
    // One page on which draw runs; the decoded job. hookCalls: how often the hook of the index was
    // called meanwhile.
    template <typename Draw>
    std::string Print(Draw draw, ULONG index = INDEX_DrvStrokePath, uint64_t* hookCalls = nullptr) {
        uint64_t calls = 0;
        std::string job = RoadsPrintTest::Print(index, &calls, draw);
        if (hookCalls) *hookCalls = calls;
        return job;
    }
};

// A pen selected into a context for a scope, deleted after it.
class SelectedPen {
public:
    SelectedPen(HDC dc, HPEN pen) : dc_(dc), pen_(pen), old_(SelectObject(dc, pen)) {}
    ~SelectedPen() {
        SelectObject(dc_, old_);
        DeleteObject(pen_);
    }
    SelectedPen(const SelectedPen&) = delete;
    SelectedPen& operator=(const SelectedPen&) = delete;

private:
    HDC dc_;
    HPEN pen_;
    HGDIOBJ old_;
};

constexpr LOGBRUSH kBlack{BS_SOLID, RGB(0, 0, 0), 0};

HPEN UserStylePen(DWORD style, DWORD width, std::vector<DWORD> dashes) {
    return ExtCreatePen(style | PS_USERSTYLE, width, &kBlack, static_cast<DWORD>(dashes.size()), dashes.data());
}

// Each dashed or dotted pen reaches the renderer styled, and its dash conversion makes the pattern
// of its dashes at the printer's style unit (24 dots at 600 dpi).
TEST_P(PensPathsTest, DashedPensReachTheDashConversion) {
    struct Row {
        const char* name;
        HPEN (*make)();
        const char* record;
    };
    const Row rows[] = {
        {"dash", [] { return CreatePen(PS_DASH, 1, 0); }, "width 1 dash pattern 0xEEEEEEEE unit 48"},
        {"dot", [] { return CreatePen(PS_DOT, 0, 0); }, "width 1 dash pattern 0xAAAAAAAA unit 24"},
        {"dash dot", [] { return CreatePen(PS_DASHDOT, 1, 0); }, "width 1 dash pattern 0xE4E4E4E4 unit 24"},
        {"dash dot dot", [] { return CreatePen(PS_DASHDOTDOT, 1, 0); }, "width 1 dash pattern 0xEAEAEAEA unit 24"},
        {"user style", [] { return UserStylePen(PS_COSMETIC, 1, {1, 3}); }, "width 1 dash pattern 0x88888888 unit 24"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        uint64_t calls = 0;
        const std::string job = Print(
            [&](HDC dc) {
                SelectedPen pen(dc, row.make());
                EXPECT_TRUE(MoveToEx(dc, 100, 100, nullptr));
                EXPECT_TRUE(LineTo(dc, 2000, 100));
            },
            INDEX_DrvStrokePath, &calls);
        EXPECT_EQ(calls, 1u);
        EXPECT_NE(job.find(row.record), std::string::npos) << job;
    }
}

// A dashed style asked of a wide pen is solid, as CreatePen makes it.
TEST_P(PensPathsTest, AWideDashedPenIsSolid) {
    const std::string job = Print([](HDC dc) {
        SelectedPen pen(dc, CreatePen(PS_DASH, 8, 0));
        EXPECT_TRUE(MoveToEx(dc, 100, 100, nullptr));
        EXPECT_TRUE(LineTo(dc, 2000, 100));
    });
    EXPECT_NE(job.find("width 8 dash pattern 0xFFFFFFFF"), std::string::npos) << job;
}

// A wide pen is round-ended and round-joined unless the application asks otherwise; the ends and
// joins it asks for reach the renderer.
TEST_P(PensPathsTest, WidePensCarryTheirEndsAndJoins) {
    struct Row {
        const char* name;
        HPEN (*make)();
        const char* cap;
        const char* join;
    };
    const Row rows[] = {
        {"CreatePen", [] { return CreatePen(PS_SOLID, 40, 0); }, "line end cap: 0", "line join: join 0"},
        {"square and bevel",
         [] { return ExtCreatePen(PS_GEOMETRIC | PS_ENDCAP_SQUARE | PS_JOIN_BEVEL, 40, &kBlack, 0, nullptr); },
         "line end cap: 2", "line join: join 1"},
        {"flat and miter",
         [] { return ExtCreatePen(PS_GEOMETRIC | PS_ENDCAP_FLAT | PS_JOIN_MITER, 40, &kBlack, 0, nullptr); },
         "line end cap: 1", "line join: join 2"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string job = Print([&](HDC dc) {
            SelectedPen pen(dc, row.make());
            const POINT corner[] = {{200, 200}, {1200, 200}, {1200, 900}};
            EXPECT_TRUE(Polyline(dc, corner, 3));
        });
        EXPECT_NE(job.find("width 40 dash pattern 0xFFFFFFFF"), std::string::npos) << job;
        EXPECT_NE(job.find(row.cap), std::string::npos) << job;
        EXPECT_NE(job.find(row.join), std::string::npos) << job;
    }
}

// StrokePath strokes the path with the pen as one stroke, its open figure left open; FillPath fills
// it by the poly-fill mode as one fill; SelectClipPath clips the next drawing to its inside.
TEST_P(PensPathsTest, PathCallsReachTheirHooks) {
    uint64_t strokes = 0;
    std::string job = Print(
        [](HDC dc) {
            SelectedPen pen(dc, CreatePen(PS_SOLID, 10, RGB(0, 0, 200)));
            EXPECT_TRUE(BeginPath(dc));
            const POINT zigzag[] = {{100, 100}, {600, 600}, {1100, 100}};
            EXPECT_TRUE(Polyline(dc, zigzag, 3));
            EXPECT_TRUE(EndPath(dc));
            EXPECT_TRUE(StrokePath(dc));
            EXPECT_FALSE(StrokePath(dc)) << "the path is used up";
        },
        INDEX_DrvStrokePath, &strokes);
    EXPECT_EQ(strokes, 1u);
    EXPECT_NE(job.find("kind 0 stroke, bounds"), std::string::npos) << "an open figure: " << job;

    uint64_t fills = 0;
    job = Print(
        [](HDC dc) {
            EXPECT_EQ(SetPolyFillMode(dc, WINDING), ALTERNATE);
            EXPECT_TRUE(BeginPath(dc));
            const POINT star[] = {{600, 100}, {900, 1000}, {100, 400}, {1100, 400}, {300, 1000}};
            EXPECT_TRUE(Polygon(dc, star, 5));
            EXPECT_TRUE(EndPath(dc));
            EXPECT_TRUE(FillPath(dc));
        },
        INDEX_DrvFillPath, &fills);
    EXPECT_EQ(fills, 1u);
    EXPECT_NE(job.find("kind 2 fill (winding), closed"), std::string::npos) << job;

    job = Print([](HDC dc) {
        EXPECT_TRUE(BeginPath(dc));
        EXPECT_TRUE(Ellipse(dc, 100, 100, 900, 700));
        EXPECT_TRUE(EndPath(dc));
        EXPECT_TRUE(SelectClipPath(dc, RGN_COPY));
        EXPECT_TRUE(Rectangle(dc, 50, 50, 1000, 800));
    });
    EXPECT_NE(job.find("kind 5 clip region"), std::string::npos) << job;
}

// The mix set with SetROP2 is the raster operation of the shapes drawn after it.
TEST_P(PensPathsTest, TheMixReachesTheRasterOperation) {
    const std::string job = Print(
        [](HDC dc) {
            EXPECT_EQ(SetROP2(dc, R2_XORPEN), R2_COPYPEN);
            EXPECT_TRUE(Rectangle(dc, 100, 100, 500, 500));
            EXPECT_EQ(SetROP2(dc, R2_MASKPEN), R2_XORPEN);
            EXPECT_EQ(GetROP2(dc), R2_MASKPEN);
            EXPECT_TRUE(MoveToEx(dc, 100, 700, nullptr));
            EXPECT_TRUE(LineTo(dc, 900, 700));
        });
    EXPECT_NE(job.find("raster operation: 0x66"), std::string::npos) << job;
    EXPECT_NE(job.find("raster operation: 0x88"), std::string::npos) << job;
}

// PolyPolygon fills its polygons together by the poly-fill mode as one path of several subpaths;
// Polyline strokes one open figure.
TEST_P(PensPathsTest, PolyPolygonAndPolylineEachDrawOneShape) {
    uint64_t fills = 0;
    const std::string job = Print(
        [](HDC dc) {
            EXPECT_EQ(SetPolyFillMode(dc, WINDING), ALTERNATE);
            const POINT squares[] = {{100, 100}, {500, 100}, {500, 500}, {100, 500},
                                     {300, 300}, {700, 300}, {700, 700}, {300, 700}};
            const INT counts[] = {4, 4};
            EXPECT_TRUE(PolyPolygon(dc, squares, counts, 2));
            const POINT line[] = {{100, 900}, {500, 1100}, {900, 900}, {1300, 1100}};
            EXPECT_TRUE(Polyline(dc, line, 4));
            const INT tooFew[] = {4, 1};
            EXPECT_FALSE(PolyPolygon(dc, squares, tooFew, 2));
        },
        INDEX_DrvFillPath, &fills);
    EXPECT_EQ(fills, 1u);
    EXPECT_NE(job.find("kind 2 fill (winding), closed, several subpaths"), std::string::npos) << job;
    EXPECT_NE(job.find("kind 0 stroke, bounds (100,900)-(1300,1100)"), std::string::npos) << job;
}

// One clip that stays the same keeps its identity: an elliptic clip under two rectangles writes
// its clip path once.
TEST_P(PensPathsTest, OneClipWritesItsPathOnce) {
    const std::string job = Print([](HDC dc) {
        HRGN ellipse = CreateEllipticRgn(100, 100, 900, 700);
        EXPECT_EQ(SelectClipRgn(dc, ellipse), COMPLEXREGION);
        DeleteObject(ellipse);
        EXPECT_TRUE(Rectangle(dc, 50, 50, 500, 800));
        EXPECT_TRUE(Rectangle(dc, 500, 50, 1000, 800));
    });
    EXPECT_EQ(Occurrences(job, "kind 5 clip region"), 1u) << job;
}

// A page of every call above prints whole on both routes (its job is kept in TAVL_PICTURE_DIR, when
// that is set, as "pens_paths_<route>.tavl", for the job viewer).
TEST_P(PensPathsTest, APageOfThemAllPrints) {
    Print([](HDC dc) {
        const int styles[] = {PS_SOLID, PS_DASH, PS_DOT, PS_DASHDOT, PS_DASHDOTDOT};
        for (int i = 0; i < 5; ++i) {
            SelectedPen pen(dc, CreatePen(styles[i], 1, RGB(0, 0, 160)));
            EXPECT_TRUE(MoveToEx(dc, 200, 200 + 60 * i, nullptr));
            EXPECT_TRUE(LineTo(dc, 2200, 200 + 60 * i));
        }
        const DWORD ends[] = {PS_ENDCAP_ROUND | PS_JOIN_ROUND, PS_ENDCAP_SQUARE | PS_JOIN_BEVEL,
                              PS_ENDCAP_FLAT | PS_JOIN_MITER};
        for (int i = 0; i < 3; ++i) {
            SelectedPen pen(dc, ExtCreatePen(PS_GEOMETRIC | ends[i], 60, &kBlack, 0, nullptr));
            const POINT corner[] = {{300 + 700 * i, 700}, {700 + 700 * i, 700}, {500 + 700 * i, 1100}};
            EXPECT_TRUE(Polyline(dc, corner, 3));
        }
        HBRUSH brush = CreateSolidBrush(RGB(220, 120, 0));
        HGDIOBJ oldBrush = SelectObject(dc, brush);
        const POINT star[] = {{600, 1200}, {900, 2100}, {100, 1500}, {1100, 1500}, {300, 2100}};
        SetPolyFillMode(dc, ALTERNATE);
        EXPECT_TRUE(Polygon(dc, star, 5));
        SetPolyFillMode(dc, WINDING);
        EXPECT_TRUE(BeginPath(dc));
        const POINT moved[] = {{1800, 1200}, {2100, 2100}, {1300, 1500}, {2300, 1500}, {1500, 2100}};
        EXPECT_TRUE(Polygon(dc, moved, 5));
        EXPECT_TRUE(EndPath(dc));
        EXPECT_TRUE(FillPath(dc));
        {
            SelectedPen pen(dc, UserStylePen(PS_GEOMETRIC, 20, {80, 40}));
            EXPECT_TRUE(BeginPath(dc));
            EXPECT_TRUE(Ellipse(dc, 300, 2300, 2100, 3000));
            EXPECT_TRUE(EndPath(dc));
            EXPECT_TRUE(StrokePath(dc));
        }
        SetROP2(dc, R2_XORPEN);
        const POINT squares[] = {{300, 3100}, {1100, 3100}, {1100, 3700}, {300, 3700},
                                 {800, 3300}, {1600, 3300}, {1600, 3900}, {800, 3900}};
        const INT counts[] = {4, 4};
        EXPECT_TRUE(PolyPolygon(dc, squares, counts, 2));
        SetROP2(dc, R2_COPYPEN);
        HRGN ellipse = CreateEllipticRgn(1700, 3100, 2300, 3900);
        SelectClipRgn(dc, ellipse);
        DeleteObject(ellipse);
        EXPECT_TRUE(Rectangle(dc, 1650, 3050, 2000, 3950));
        EXPECT_TRUE(Rectangle(dc, 2000, 3050, 2350, 3950));
        SelectClipRgn(dc, nullptr);
        SelectObject(dc, oldBrush);
        DeleteObject(brush);
    });
    if (const char* keep = std::getenv("TAVL_PICTURE_DIR")) {
        std::ofstream(std::string(keep) + (Spooled() ? "/pens_paths_emf.tavl" : "/pens_paths_direct.tavl"),
                      std::ios::binary)
            << JobBytes();
    }
}

INSTANTIATE_TEST_SUITE_P(Spooling, PensPathsTest, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& spooled) { return spooled.param ? "Emf" : "Direct"; });

}  // namespace
}  // namespace tavl::gr::test
