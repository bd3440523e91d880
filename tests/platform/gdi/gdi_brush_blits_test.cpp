// Brushes beyond one colour and the masked transfers on memory contexts: hatches and patterns
// painted pixel by pixel by PatBlt, FillRect and every shape, a hatch's gaps left under the
// background mode TRANSPARENT, geometric pens painting with a hatch or pattern, MaskBlt choosing an
// operation by its mask, and TransparentBlt leaving the target where the source has the transparent
// colour.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/gdi/wingdi.h"
#include "support/colours.h"

namespace tavl {
namespace {

using test::kWhite;
using test::kBlack;
using test::kRed;
using test::kBlue;

constexpr COLORREF kYellow = RGB(255, 255, 0);

// A memory context over a bitmap of the size, filled with the colour.
struct FilledContext {
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap;
    HGDIOBJ old;
    FilledContext(int width, int height, COLORREF fill) : bitmap(CreateCompatibleBitmap(dc, width, height)) {
        old = SelectObject(dc, bitmap);
        HBRUSH brush = CreateSolidBrush(fill);
        const RECT all{0, 0, width, height};
        FillRect(dc, &all, brush);
        DeleteObject(brush);
    }
    ~FilledContext() {
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
};

// Each standard hatch paints its 8 x 8 tile: the hatch's bits in the brush colour, the rest in the
// background colour, by PatBlt, FillRect and the inside of Rectangle alike.
TEST(GdiBrushBlits, HatchesPaintTheirTiles) {
    const uint8_t tiles[6][8] = {
        {0x00, 0x00, 0x00, 0x00, 0xFF, 0x00, 0x00, 0x00}, {0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08},
        {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01}, {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80},
        {0x08, 0x08, 0x08, 0x08, 0xFF, 0x08, 0x08, 0x08}, {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81},
    };
    for (int hatch = HS_HORIZONTAL; hatch <= HS_DIAGCROSS; ++hatch) {
        for (int way = 0; way < 3; ++way) {
            SCOPED_TRACE(testing::Message() << "hatch " << hatch << " way " << way);
            FilledContext canvas(24, 24, kWhite);
            SetBkColor(canvas.dc, kYellow);
            HBRUSH brush = CreateHatchBrush(hatch, kBlue);
            ASSERT_NE(brush, nullptr);
            HGDIOBJ old = SelectObject(canvas.dc, brush);
            SelectObject(canvas.dc, GetStockObject(NULL_PEN));
            const RECT area{0, 0, 24, 24};
            if (way == 0) {
                EXPECT_TRUE(PatBlt(canvas.dc, 24, 24, -24, -24, PATCOPY));
            } else if (way == 1) {
                EXPECT_EQ(FillRect(canvas.dc, &area, brush), 1);
            } else {
                EXPECT_TRUE(Rectangle(canvas.dc, 0, 0, 25, 25));
            }
            for (int y = 0; y < 24; ++y) {
                for (int x = 0; x < 24; ++x) {
                    const bool line = (tiles[hatch][y % 8] >> (7 - x % 8)) & 1;
                    ASSERT_EQ(GetPixel(canvas.dc, x, y), line ? kBlue : kYellow) << x << "," << y;
                }
            }
            SelectObject(canvas.dc, old);
            DeleteObject(brush);
        }
    }
    EXPECT_EQ(CreateHatchBrush(6, kBlue), nullptr);
}

// A pattern brush tiles its bitmap from the context's origin, a memory bitmap's pixels or a
// packed 1-bit DIB's through its colour table; PATINVERT mixes the pattern with the target.
TEST(GdiBrushBlits, PatternsTileAndMix) {
    FilledContext pattern(2, 2, kRed);
    SetPixel(pattern.dc, 1, 1, kBlue);
    HBRUSH fromBitmap = CreatePatternBrush(pattern.bitmap);
    struct {
        BITMAPINFOHEADER header{sizeof(BITMAPINFOHEADER), 8, 2, 1, 1, BI_RGB, 0, 0, 0, 0, 0};
        RGBQUAD colours[2] = {{0, 0, 0, 0}, {0, 255, 255, 0}};  // black, yellow
        uint8_t rows[8] = {0x0F, 0, 0, 0, 0xF0, 0, 0, 0};       // bottom row first
    } packed;
    HBRUSH fromDib = CreateDIBPatternBrushPt(&packed, DIB_RGB_COLORS);
    ASSERT_NE(fromBitmap, nullptr);
    ASSERT_NE(fromDib, nullptr);
    FilledContext canvas(16, 4, kWhite);
    const RECT left{0, 0, 8, 4}, right{8, 0, 16, 4};
    EXPECT_EQ(FillRect(canvas.dc, &left, fromBitmap), 1);
    EXPECT_EQ(FillRect(canvas.dc, &right, fromDib), 1);
    EXPECT_EQ(GetPixel(canvas.dc, 0, 0), kRed);
    EXPECT_EQ(GetPixel(canvas.dc, 3, 3), kBlue);
    EXPECT_EQ(GetPixel(canvas.dc, 8, 0), kYellow) << "top row 0xF0";
    EXPECT_EQ(GetPixel(canvas.dc, 12, 0), kBlack);
    EXPECT_EQ(GetPixel(canvas.dc, 8, 1), kBlack) << "bottom row 0x0F";
    EXPECT_EQ(GetPixel(canvas.dc, 12, 1), kYellow);
    HGDIOBJ old = SelectObject(canvas.dc, fromBitmap);
    EXPECT_TRUE(PatBlt(canvas.dc, 0, 0, 2, 2, PATINVERT));
    EXPECT_EQ(GetPixel(canvas.dc, 0, 0), kBlack) << "red XOR red";
    SelectObject(canvas.dc, old);
    DeleteObject(fromBitmap);
    DeleteObject(fromDib);
    EXPECT_EQ(CreateDIBPatternBrushPt(&packed, 1), nullptr) << "DIB_PAL_COLORS";
}

// MaskBlt takes the foreground operation where the mask is not black and the background one
// elsewhere; TransparentBlt copies all but the transparent colour, stretched.
TEST(GdiBrushBlits, MaskedTransfers) {
    FilledContext source(4, 1, kRed);
    SetPixel(source.dc, 1, 0, kBlue);
    FilledContext mask(4, 1, kBlack);
    SetPixel(mask.dc, 0, 0, kWhite);
    SetPixel(mask.dc, 1, 0, kWhite);
    SelectObject(mask.dc, mask.old);  // the mask is a bitmap selected nowhere
    FilledContext target(8, 1, kYellow);
    EXPECT_TRUE(MaskBlt(target.dc, 0, 0, 4, 1, source.dc, 0, 0, mask.bitmap, 0, 0, MAKEROP4(SRCCOPY, BLACKNESS)));
    EXPECT_EQ(GetPixel(target.dc, 0, 0), kRed);
    EXPECT_EQ(GetPixel(target.dc, 1, 0), kBlue);
    EXPECT_EQ(GetPixel(target.dc, 2, 0), kBlack);
    EXPECT_EQ(GetPixel(target.dc, 3, 0), kBlack);
    SelectObject(mask.dc, mask.bitmap);

    FilledContext other(8, 1, kYellow);
    EXPECT_TRUE(TransparentBlt(other.dc, 0, 0, 8, 1, source.dc, 0, 0, 4, 1, kRed));
    EXPECT_EQ(GetPixel(other.dc, 0, 0), kYellow);
    EXPECT_EQ(GetPixel(other.dc, 2, 0), kBlue);
    EXPECT_EQ(GetPixel(other.dc, 3, 0), kBlue);
    EXPECT_EQ(GetPixel(other.dc, 4, 0), kYellow);
    EXPECT_FALSE(TransparentBlt(other.dc, 0, 0, -8, 1, source.dc, 0, 0, 4, 1, kRed));
}

// The cross hatch's tile: whether (x, y) is one of its lines.
bool CrossLine(int x, int y) { return x % 8 == 4 || y % 8 == 4; }

// The square (10, 10)-(70, 70) as the context's path.
bool SquarePath(HDC dc) {
    const POINT points[] = {{10, 10}, {70, 10}, {70, 70}, {10, 70}};
    return BeginPath(dc) && Polygon(dc, points, 4) && EndPath(dc);
}

// The ways an application fills a shape, each covering [20, 60) x [20, 60) at least.
struct ShapeCall {
    const char* name;
    void (*draw)(HDC dc);
};
const ShapeCall kShapeCalls[] = {
    {"Rectangle", [](HDC dc) { EXPECT_TRUE(Rectangle(dc, 10, 10, 70, 70)); }},
    {"Polygon",
     [](HDC dc) {
         const POINT points[] = {{10, 10}, {70, 10}, {70, 70}, {10, 70}};
         EXPECT_TRUE(Polygon(dc, points, 4));
     }},
    {"PolyPolygon",
     [](HDC dc) {
         const POINT points[] = {{10, 10}, {70, 10}, {70, 70}, {10, 70}, {75, 10}, {78, 10}, {78, 13}};
         const INT counts[] = {4, 3};
         EXPECT_TRUE(PolyPolygon(dc, points, counts, 2));
     }},
    {"FillPath", [](HDC dc) { EXPECT_TRUE(SquarePath(dc) && FillPath(dc)); }},
    {"StrokeAndFillPath", [](HDC dc) { EXPECT_TRUE(SquarePath(dc) && StrokeAndFillPath(dc)); }},
};

// Every shape fills with the brush as PatBlt does: a hatch's tile over the background colour, a
// pattern's pixels; under the background mode TRANSPARENT a hatch's gaps keep what the page held
// (red), under OPAQUE they take the background colour, and the shape's mix still applies.
TEST(GdiBrushBlits, EveryShapeFillsWithItsBrush) {
    FilledContext pattern(2, 2, kRed);
    SetPixel(pattern.dc, 1, 1, kBlue);
    for (const ShapeCall& call : kShapeCalls) {
        for (const int mode : {OPAQUE, TRANSPARENT}) {
            SCOPED_TRACE(testing::Message() << call.name << (mode == OPAQUE ? " opaque" : " transparent"));
            FilledContext canvas(80, 80, kRed);
            SetBkColor(canvas.dc, kYellow);
            SetBkMode(canvas.dc, mode);
            SelectObject(canvas.dc, GetStockObject(NULL_PEN));
            HBRUSH hatch = CreateHatchBrush(HS_CROSS, kBlue);
            HGDIOBJ old = SelectObject(canvas.dc, hatch);
            call.draw(canvas.dc);
            for (int y = 20; y < 60; ++y) {
                for (int x = 20; x < 60; ++x) {
                    const COLORREF gap = mode == OPAQUE ? kYellow : kRed;
                    ASSERT_EQ(GetPixel(canvas.dc, x, y), CrossLine(x, y) ? kBlue : gap) << x << "," << y;
                }
            }
            // A pattern ignores the background mode; XOR with it twice leaves the page as it was.
            HBRUSH tiles = CreatePatternBrush(pattern.bitmap);
            SelectObject(canvas.dc, tiles);
            call.draw(canvas.dc);
            EXPECT_EQ(GetPixel(canvas.dc, 30, 30), kRed);
            EXPECT_EQ(GetPixel(canvas.dc, 31, 31), kBlue);
            EXPECT_EQ(GetPixel(canvas.dc, 31, 30), kRed);
            SetROP2(canvas.dc, R2_XORPEN);
            call.draw(canvas.dc);
            call.draw(canvas.dc);
            EXPECT_EQ(GetPixel(canvas.dc, 31, 31), kBlue);
            SelectObject(canvas.dc, old);
            DeleteObject(hatch);
            DeleteObject(tiles);
        }
    }
}

// PatBlt and FillRect with a hatch leave its gaps under TRANSPARENT and paint them under OPAQUE.
TEST(GdiBrushBlits, HatchGapsFollowTheBackgroundMode) {
    for (const int mode : {OPAQUE, TRANSPARENT}) {
        for (const bool fillRect : {false, true}) {
            SCOPED_TRACE(testing::Message() << (fillRect ? "FillRect" : "PatBlt") << (mode == OPAQUE ? " opaque" : " transparent"));
            FilledContext canvas(16, 16, kRed);
            SetBkColor(canvas.dc, kYellow);
            SetBkMode(canvas.dc, mode);
            HBRUSH hatch = CreateHatchBrush(HS_CROSS, kBlue);
            HGDIOBJ old = SelectObject(canvas.dc, hatch);
            const RECT all{0, 0, 16, 16};
            if (fillRect) {
                EXPECT_EQ(FillRect(canvas.dc, &all, hatch), 1);
            } else {
                EXPECT_TRUE(PatBlt(canvas.dc, 0, 0, 16, 16, PATCOPY));
            }
            EXPECT_EQ(GetPixel(canvas.dc, 4, 0), kBlue);
            EXPECT_EQ(GetPixel(canvas.dc, 0, 0), mode == OPAQUE ? kYellow : kRed);
            SelectObject(canvas.dc, old);
            DeleteObject(hatch);
        }
    }
}

// A geometric pen made with a hatch, a pattern bitmap or a packed DIB paints its line with that
// brush; a cosmetic pen takes none of them.
TEST(GdiBrushBlits, AGeometricPenPaintsWithItsBrush) {
    FilledContext pattern(2, 2, kRed);
    SetPixel(pattern.dc, 1, 1, kBlue);
    struct {
        BITMAPINFOHEADER header{sizeof(BITMAPINFOHEADER), 8, 1, 1, 1, BI_RGB, 0, 0, 0, 0, 0};
        RGBQUAD colours[2] = {{0, 0, 0, 0}, {0, 255, 255, 0}};  // black, yellow
        uint8_t rows[4] = {0xAA, 0, 0, 0};
    } packed;
    const LOGBRUSH brushes[] = {{BS_HATCHED, kBlue, HS_CROSS},
                                {BS_PATTERN, 0, reinterpret_cast<ULONG_PTR>(pattern.bitmap)},
                                {BS_DIBPATTERNPT, DIB_RGB_COLORS, reinterpret_cast<ULONG_PTR>(&packed)}};
    for (int kind = 0; kind < 3; ++kind) {
        SCOPED_TRACE(kind);
        FilledContext canvas(80, 40, kWhite);
        SetBkColor(canvas.dc, kYellow);
        HPEN pen = ExtCreatePen(PS_GEOMETRIC | PS_ENDCAP_FLAT, 20, &brushes[kind], 0, nullptr);
        ASSERT_NE(pen, nullptr);
        HGDIOBJ old = SelectObject(canvas.dc, pen);
        EXPECT_TRUE(MoveToEx(canvas.dc, 0, 20, nullptr));
        EXPECT_TRUE(LineTo(canvas.dc, 80, 20));
        // Row 15: the hatch's gaps but at its vertical lines, the pattern's second row (red, blue),
        // the DIB's one row (yellow, black).
        for (int x = 10; x < 70; ++x) {
            const COLORREF expected = kind == 0   ? (CrossLine(x, 15) ? kBlue : kYellow)
                                      : kind == 1 ? (x % 2 ? kBlue : kRed)
                                                  : (x % 2 ? kBlack : kYellow);
            ASSERT_EQ(GetPixel(canvas.dc, x, 15), expected) << x;
        }
        EXPECT_EQ(GetPixel(canvas.dc, 40, 5), kWhite) << "above the line";
        SelectObject(canvas.dc, old);
        DeleteObject(pen);
    }
    const LOGBRUSH hatch{BS_HATCHED, kBlue, HS_CROSS};
    EXPECT_EQ(ExtCreatePen(PS_COSMETIC, 1, &hatch, 0, nullptr), nullptr);
}

}  // namespace
}  // namespace tavl
