// Shapes an application fills on a printer context with a hatch or pattern brush print that brush,
// as PatBlt does: the renderer realises it for its path steps in vector mode, printed directly and
// through an EMF spool file, and the engine paints it into the bands of a page printed as an image.
// The page is drawn by the job viewer and its ink measured: a cross hatch inks about a quarter of a
// shape, a checkerboard half. A geometric pen paints with its brush, a hatch's gaps follow the
// background mode, and colours managed on the host mark lines, shapes and text as they mark blits.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "gr2k/printing/page_roads_fixture.h"
#include "platform/gdi/wingdi_icm.h"
#include "support/hatch_directions.h"

namespace tavl::gr::test {
namespace {

using BrushShapesPrintTest = PageRoadsTest;

// The share of dots of a colour (within a few levels) in a box of the page.
double ColourShare(const tavl::test::PngPicture& page, int left, int top, int size, uint32_t colour) {
    int found = 0;
    for (int y = top; y < top + size; ++y) {
        for (int x = left; x < left + size; ++x) {
            const uint32_t dot = page.At(x, y);
            bool near = true;
            for (int shift : {0, 8, 16}) near = near && std::abs(int((dot >> shift) & 0xFF) - int((colour >> shift) & 0xFF)) < 40;
            found += near;
        }
    }
    return static_cast<double>(found) / (size * size);
}

// A black and white checkerboard of single dots, 8 x 8.
struct Checkerboard {
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(dc, 8, 8);
    HGDIOBJ old = SelectObject(dc, bitmap);
    struct {
        BITMAPINFOHEADER header{sizeof(BITMAPINFOHEADER), 8, 8, 1, 1, BI_RGB, 0, 0, 0, 0, 0};
        RGBQUAD colours[2] = {{0, 0, 0, 0}, {255, 255, 255, 0}};
        uint8_t rows[32] = {0xAA, 0, 0, 0, 0x55, 0, 0, 0, 0xAA, 0, 0, 0, 0x55, 0, 0, 0,
                            0xAA, 0, 0, 0, 0x55, 0, 0, 0, 0xAA, 0, 0, 0, 0x55, 0, 0, 0};
    } dib;
    Checkerboard() {
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 8; ++x) SetPixel(dc, x, y, (x + y) % 2 ? RGB(255, 255, 255) : RGB(0, 0, 0));
        }
    }
    ~Checkerboard() {
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
};

// The shapes of the page, each inside the 500 x 500 box at (x, y) and covering its middle.
struct Shape {
    const char* name;
    void (*draw)(HDC dc, int x, int y);
};
const Shape kShapes[] = {
    {"Rectangle", [](HDC dc, int x, int y) { EXPECT_TRUE(Rectangle(dc, x, y, x + 500, y + 500)); }},
    {"Ellipse", [](HDC dc, int x, int y) { EXPECT_TRUE(Ellipse(dc, x, y, x + 500, y + 500)); }},
    {"Polygon",
     [](HDC dc, int x, int y) {
         const POINT points[] = {{x + 250, y}, {x + 500, y + 250}, {x + 250, y + 500}, {x, y + 250}};
         EXPECT_TRUE(Polygon(dc, points, 4));
     }},
    {"PolyPolygon",
     [](HDC dc, int x, int y) {
         const POINT points[] = {{x, y}, {x + 500, y}, {x + 500, y + 500}, {x, y + 500},
                                 {x + 20, y + 20}, {x + 60, y + 20}, {x + 40, y + 60}};
         const INT counts[] = {4, 3};
         EXPECT_TRUE(PolyPolygon(dc, points, counts, 2));
     }},
    {"FillPath",
     [](HDC dc, int x, int y) {
         EXPECT_TRUE(BeginPath(dc));
         EXPECT_TRUE(Ellipse(dc, x, y, x + 500, y + 500));
         EXPECT_TRUE(EndPath(dc));
         EXPECT_TRUE(FillPath(dc));
     }},
    {"StrokeAndFillPath",
     [](HDC dc, int x, int y) {
         // With a pen: the renderer fills with the pattern, then strokes.
         HGDIOBJ old = SelectObject(dc, GetStockObject(BLACK_PEN));
         EXPECT_TRUE(BeginPath(dc));
         const POINT points[] = {{x, y}, {x + 500, y}, {x + 500, y + 500}, {x, y + 500}};
         EXPECT_TRUE(Polygon(dc, points, 4));
         EXPECT_TRUE(EndPath(dc));
         EXPECT_TRUE(StrokeAndFillPath(dc));
         SelectObject(dc, old);
     }},
};

// The brushes: a black cross hatch on white, and the checkerboard as a pattern of a memory bitmap
// and of a packed 1-bit DIB; the share of ink each leaves.
struct BrushKind {
    const char* name;
    double ink;
};
const BrushKind kBrushes[] = {{"cross hatch", 15.0 / 64}, {"bitmap pattern", 0.5}, {"DIB pattern", 0.5}};

HBRUSH MakeBrush(int kind, Checkerboard& board) {
    if (kind == 0) return CreateHatchBrush(HS_CROSS, RGB(0, 0, 0));
    if (kind == 1) return CreatePatternBrush(board.bitmap);
    return CreateDIBPatternBrushPt(&board.dib, DIB_RGB_COLORS);
}

// Draws the shapes with each brush in a grid of 500-dot boxes, three columns from (200, 200).
void DrawEveryShape(HDC dc, Checkerboard& board) {
    SetBkColor(dc, RGB(255, 255, 255));
    SelectObject(dc, GetStockObject(NULL_PEN));
    for (int kind = 0; kind < 3; ++kind) {
        HBRUSH brush = MakeBrush(kind, board);
        ASSERT_NE(brush, nullptr);
        HGDIOBJ old = SelectObject(dc, brush);
        for (size_t shape = 0; shape < std::size(kShapes); ++shape) {
            kShapes[shape].draw(dc, 200 + 700 * kind, 200 + 600 * static_cast<int>(shape));
        }
        SelectObject(dc, old);
        DeleteObject(brush);
    }
}

// Draws a line 64 dots wide from (2400, y) to (3600, y) with a geometric pen of each brush, at
// y = 400, 900 and 1400.
void DrawEveryPen(HDC dc, Checkerboard& board) {
    const LOGBRUSH brushes[] = {{BS_HATCHED, RGB(0, 0, 0), HS_CROSS},
                                {BS_PATTERN, 0, reinterpret_cast<ULONG_PTR>(board.bitmap)},
                                {BS_DIBPATTERNPT, DIB_RGB_COLORS, reinterpret_cast<ULONG_PTR>(&board.dib)}};
    for (int kind = 0; kind < 3; ++kind) {
        HPEN pen = ExtCreatePen(PS_GEOMETRIC | PS_ENDCAP_FLAT, 64, &brushes[kind], 0, nullptr);
        ASSERT_NE(pen, nullptr);
        HGDIOBJ old = SelectObject(dc, pen);
        EXPECT_TRUE(MoveToEx(dc, 2400, 400 + 500 * kind, nullptr));
        EXPECT_TRUE(LineTo(dc, 3600, 400 + 500 * kind));
        SelectObject(dc, old);
        DeleteObject(pen);
    }
}

// Fills a blue band and over it a hatched Rectangle (from x = 2400) and a hatched PatBlt (from
// x = 3200), each 500 dots a side, at y = 2000 under OPAQUE and at y = 2700 under TRANSPARENT.
void DrawHatchesOverBlue(HDC dc) {
    HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
    HBRUSH hatch = CreateHatchBrush(HS_CROSS, RGB(0, 0, 0));
    SelectObject(dc, GetStockObject(NULL_PEN));
    SetBkColor(dc, RGB(255, 255, 255));
    for (const int mode : {OPAQUE, TRANSPARENT}) {
        const int y = mode == OPAQUE ? 2000 : 2700;
        const RECT under{2400, y, 3700, y + 500};
        EXPECT_EQ(FillRect(dc, &under, blue), 1);
        SetBkMode(dc, mode);
        HGDIOBJ old = SelectObject(dc, hatch);
        EXPECT_TRUE(Rectangle(dc, 2400, y, 2900, y + 500));
        EXPECT_TRUE(PatBlt(dc, 3200, y, 500, 500, PATCOPY));
        SelectObject(dc, old);
        SetBkMode(dc, OPAQUE);
    }
    DeleteObject(hatch);
    DeleteObject(blue);
}

// Fills a 200-dot square with each standard hatch, from (2400 + 220 x hatch, 3400).
void DrawEveryHatch(HDC dc) {
    SelectObject(dc, GetStockObject(NULL_PEN));
    SetBkColor(dc, RGB(255, 255, 255));
    for (int hatch = HS_HORIZONTAL; hatch <= HS_DIAGCROSS; ++hatch) {
        HBRUSH brush = CreateHatchBrush(hatch, RGB(0, 0, 0));
        HGDIOBJ old = SelectObject(dc, brush);
        const int x = 2400 + 220 * hatch;
        EXPECT_TRUE(Rectangle(dc, x, 3400, x + 201, 3601));
        SelectObject(dc, old);
        DeleteObject(brush);
    }
}

// A page of every shape with every brush, a geometric pen of each brush and hatches over a colour:
// - each shape's middle holds its brush's share of ink, not a solid block, and in vector mode each
//   fill reaches the renderer's fill step with the brush it realised;
// - each pen's line holds its brush's share: the renderer leaves a pattern stroke to the engine,
//   which fills the stroke's outline with the brush, and nothing is drawn beside the line;
// - a hatch's gaps keep the blue under TRANSPARENT and are white under OPAQUE, for a shape and for
//   PatBlt alike;
// - each standard hatch's lines run their own way (a hatch's cells are 4 dots a side at 600 dpi).
TEST_P(BrushShapesPrintTest, EveryShapeAndPenPaintsWithItsBrush) {
    const std::string job = Print([](HDC dc) {
        Checkerboard board;
        DrawEveryShape(dc, board);
        DrawEveryPen(dc, board);
        DrawHatchesOverBlue(dc);
        DrawEveryHatch(dc);
    });
    if (Vector()) {
        // The 18 shapes (StrokeAndFillPath's as a fill, then a stroke), the two hatched rectangles
        // over blue and the six hatches.
        EXPECT_EQ(Occurrences(job, "fill (alternate)"), 26u) << job;
        EXPECT_EQ(Occurrences(job, "stroke and fill"), 0u) << job;
        EXPECT_EQ(Occurrences(job, "kind 0 stroke"), 3u) << job;
        EXPECT_GE(Occurrences(job, "brush pattern:"), 3u) << "each brush realised: " << job;
        EXPECT_GE(Occurrences(job, "fill (winding)"), 3u) << "each pen's outline filled: " << job;
    }
    const tavl::test::PngPicture page = Page("brushes");
    for (int kind = 0; kind < 3; ++kind) {
        SCOPED_TRACE(kBrushes[kind].name);
        for (size_t shape = 0; shape < std::size(kShapes); ++shape) {
            SCOPED_TRACE(kShapes[shape].name);
            const int x = 200 + 700 * kind + 150, y = 200 + 600 * static_cast<int>(shape) + 150;
            EXPECT_NEAR(DarkShare(page, x, y, 200, 200), kBrushes[kind].ink, 0.03);
        }
        // The pen's middle 32 rows (a whole number of the brush's tiles) along 320 dots.
        EXPECT_NEAR(DarkShare(page, 2800, 400 + 500 * kind - 16, 320, 32), kBrushes[kind].ink, 0.03);
        EXPECT_EQ(DarkShare(page, 2800, 400 + 500 * kind - 80, 320, 40), 0.0) << "nothing above the line";
    }
    for (const int x : {2550, 3350}) {
        SCOPED_TRACE(x < 3000 ? "Rectangle" : "PatBlt");
        EXPECT_NEAR(ColourShare(page, x, 2150, 200, 0xFFFFFF), 49.0 / 64, 0.03) << "opaque: white gaps";
        EXPECT_NEAR(ColourShare(page, x, 2850, 200, 0x0000FF), 49.0 / 64, 0.03) << "transparent: blue gaps";
        EXPECT_NEAR(DarkShare(page, x, 2850, 200, 200), 1.0, 0.01) << "blue and black";
    }
    for (int hatch = HS_HORIZONTAL; hatch <= HS_DIAGCROSS; ++hatch) {
        const auto inked = [&page](int x, int y) { return Dark(page, x, y); };
        EXPECT_EQ(tavl::test::HatchLineDirections(inked, 2420 + 220 * hatch, 3420, 160, 8),
                  tavl::test::kHatchLineDirections[hatch])
            << "hatch " << hatch;
    }
}

// With colours managed on the host, a line, a shape and text carry the mark as a blit does: every
// colour state the renderer sends has it; without, none has.
using VectorBrushesPrintTest = BrushShapesPrintTest;
TEST_P(VectorBrushesPrintTest, ColoursManagedOnTheHostMarkLinesShapesAndText) {
    for (const bool managed : {true, false}) {
        SCOPED_TRACE(managed ? "ICM on" : "ICM off");
        const std::string job = Print([&](HDC dc) {
            if (managed) {
                EXPECT_EQ(SetICMMode(dc, ICM_ON), 1);
            }
            HBRUSH brush = CreateSolidBrush(RGB(0, 128, 255));
            HGDIOBJ old = SelectObject(dc, brush);
            EXPECT_TRUE(Rectangle(dc, 300, 300, 700, 500));
            EXPECT_TRUE(MoveToEx(dc, 300, 700, nullptr));
            EXPECT_TRUE(LineTo(dc, 900, 700));
            EXPECT_TRUE(ExtTextOutW(dc, 300, 900, 0, nullptr, u"Managed", 7, nullptr));
            SelectObject(dc, old);
            DeleteObject(brush);
        });
        const size_t states = Occurrences(job, "colour: flags 0x");
        EXPECT_GE(states, 3u) << job;
        size_t marked = 0;
        for (size_t at = job.find("colour: flags 0x"); at != std::string::npos; at = job.find("colour: flags 0x", at + 1)) {
            marked += (std::stoul(job.substr(at + 16, 2), nullptr, 16) & 0x80) != 0;
        }
        EXPECT_EQ(marked, managed ? states : 0u) << job;
    }
}

// A pattern of more than two colours fills a shape through the renderer's full-colour pattern: a
// 24-bit brush and the pattern paint mode.
TEST_P(VectorBrushesPrintTest, AColourPatternFillsThroughTheFullColourPattern) {
    const std::string job = Print([](HDC dc) {
        HDC memory = CreateCompatibleDC(nullptr);
        HBITMAP bitmap = CreateCompatibleBitmap(memory, 8, 8);
        HGDIOBJ oldBitmap = SelectObject(memory, bitmap);
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 8; ++x) SetPixel(memory, x, y, RGB(x * 32, y * 32, 128));
        }
        HBRUSH brush = CreatePatternBrush(bitmap);
        HGDIOBJ old = SelectObject(dc, brush);
        SelectObject(dc, GetStockObject(NULL_PEN));
        EXPECT_TRUE(Ellipse(dc, 300, 300, 900, 700));
        SelectObject(dc, old);
        DeleteObject(brush);
        SelectObject(memory, oldBitmap);
        DeleteObject(bitmap);
        DeleteDC(memory);
    });
    const size_t brush = job.find("size 32, 3072 bytes of pattern");
    ASSERT_NE(brush, std::string::npos) << job;
    const size_t mode = job.find("paint mode: 2", brush);
    const size_t fill = job.find("fill (alternate)", brush);
    EXPECT_NE(mode, std::string::npos) << job;
    EXPECT_LT(mode, fill) << job;
}

INSTANTIATE_TEST_SUITE_P(Roads, BrushShapesPrintTest, testing::Values(Road::Direct, Road::Emf, Road::Image), RoadName);
// A page printed as an image has no colour states.
INSTANTIATE_TEST_SUITE_P(Roads, VectorBrushesPrintTest, testing::Values(Road::Direct, Road::Emf), RoadName);

}  // namespace
}  // namespace tavl::gr::test
