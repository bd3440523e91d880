// Brushes beyond one colour and the masked transfers on memory contexts: hatches and patterns
// painted pixel by pixel by PatBlt, FillRect and Rectangle, MaskBlt choosing an operation by its
// mask, and TransparentBlt leaving the target where the source has the transparent colour.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/gdi/wingdi.h"

namespace tavl {
namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kYellow = RGB(255, 255, 0);

// A memory context over a bitmap of the size, filled with the colour.
struct Canvas {
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap;
    HGDIOBJ old;
    Canvas(int width, int height, COLORREF fill) : bitmap(CreateCompatibleBitmap(dc, width, height)) {
        old = SelectObject(dc, bitmap);
        HBRUSH brush = CreateSolidBrush(fill);
        const RECT all{0, 0, width, height};
        FillRect(dc, &all, brush);
        DeleteObject(brush);
    }
    ~Canvas() {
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
            Canvas canvas(24, 24, kWhite);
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
    Canvas pattern(2, 2, kRed);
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
    Canvas canvas(16, 4, kWhite);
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
    Canvas source(4, 1, kRed);
    SetPixel(source.dc, 1, 0, kBlue);
    Canvas mask(4, 1, kBlack);
    SetPixel(mask.dc, 0, 0, kWhite);
    SetPixel(mask.dc, 1, 0, kWhite);
    SelectObject(mask.dc, mask.old);  // the mask is a bitmap selected nowhere
    Canvas target(8, 1, kYellow);
    EXPECT_TRUE(MaskBlt(target.dc, 0, 0, 4, 1, source.dc, 0, 0, mask.bitmap, 0, 0, MAKEROP4(SRCCOPY, BLACKNESS)));
    EXPECT_EQ(GetPixel(target.dc, 0, 0), kRed);
    EXPECT_EQ(GetPixel(target.dc, 1, 0), kBlue);
    EXPECT_EQ(GetPixel(target.dc, 2, 0), kBlack);
    EXPECT_EQ(GetPixel(target.dc, 3, 0), kBlack);
    SelectObject(mask.dc, mask.bitmap);

    Canvas other(8, 1, kYellow);
    EXPECT_TRUE(TransparentBlt(other.dc, 0, 0, 8, 1, source.dc, 0, 0, 4, 1, kRed));
    EXPECT_EQ(GetPixel(other.dc, 0, 0), kYellow);
    EXPECT_EQ(GetPixel(other.dc, 2, 0), kBlue);
    EXPECT_EQ(GetPixel(other.dc, 3, 0), kBlue);
    EXPECT_EQ(GetPixel(other.dc, 4, 0), kYellow);
    EXPECT_FALSE(TransparentBlt(other.dc, 0, 0, -8, 1, source.dc, 0, 0, 4, 1, kRed));
}

}  // namespace
}  // namespace tavl
