// The GDI's raster operations, stretching, device-independent bitmaps, fonts at any size and angle,
// paths, polygons, arcs, clipping and window device contexts.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/base/win32.h"
#include "platform/gdi/wingdi.h"
#include "platform/windows/window_picture_control.h"
#include "support/colours.h"

namespace tavl {
namespace {

using test::kWhite;
using test::kRed;

constexpr COLORREF kGreen = RGB(0, 255, 0);

// Owns a memory context with a bitmap selected into it, so a test can draw through GDI and read
// the result back pixel by pixel. Unless another colour is given the canvas starts white, which
// Ink and InkBox treat as blank.
class Canvas {
public:
    Canvas(int width, int height, COLORREF fill = kWhite)
        : dc_(CreateCompatibleDC(nullptr)), bitmap_(CreateCompatibleBitmap(dc_, width, height)),
          width_(width), height_(height) {
        previous_ = SelectObject(dc_, bitmap_);
        Fill(fill);
    }
    ~Canvas() {
        // A bitmap should not be deleted while a context holds it, so the earlier object goes back
        // in first.
        SelectObject(dc_, previous_);
        DeleteObject(bitmap_);
        DeleteDC(dc_);
    }
    // Paints through FillRect and therefore obeys the context's clip: a test that has narrowed the
    // clip must remove it before this reaches the whole canvas again.
    void Fill(COLORREF colour) {
        HBRUSH brush = CreateSolidBrush(colour);
        const RECT all = {0, 0, width_, height_};
        FillRect(dc_, &all, brush);
        DeleteObject(brush);
    }
    HDC Dc() const { return dc_; }
    // Right and bottom are exclusive, so {0, 0, 4, 4} covers 16 pixels. Each comparison adds 0 or
    // 1, and only an exact colour match counts.
    int Count(RECT area, COLORREF colour) const {
        int n = 0;
        for (int y = area.top; y < area.bottom; ++y)
            for (int x = area.left; x < area.right; ++x) n += GetPixel(dc_, x, y) == colour;
        return n;
    }
    int Ink() const { return width_ * height_ - Count({0, 0, width_, height_}, kWhite); }
    // The bounding box of the pixels that are not white.
    RECT InkBox() const {
        // Starts inside out so that the first inked pixel replaces all four sides; a lone pixel at
        // (3, 4) gives {3, 4, 4, 5}. A blank canvas returns this starting value, whose width and
        // height are negative.
        RECT box{width_, height_, -1, -1};
        for (int y = 0; y < height_; ++y)
            for (int x = 0; x < width_; ++x)
                if (GetPixel(dc_, x, y) != kWhite) box = {std::min<LONG>(box.left, x), std::min<LONG>(box.top, y),
                                                          std::max<LONG>(box.right, x + 1), std::max<LONG>(box.bottom, y + 1)};
        return box;
    }

private:
    // Must stay declared before bitmap_: members are initialised in declaration order, and
    // creating the bitmap uses this context.
    HDC dc_;
    HBITMAP bitmap_;
    HGDIOBJ previous_;
    int width_, height_;
};

TEST(GdiRaster, TernaryOperationsCombinePatternSourceAndTarget) {
    struct Case {
        DWORD operation;
        COLORREF target, source, brush, expected;
    };
    // The bits of the three colours overlap only in part, so the operations give different
    // results. In the red channel target F0 and source 3C give 30 for AND, FC for OR and, with the
    // source inverted to C3, F3 for MERGEPAINT.
    const COLORREF a = RGB(0xF0, 0x0F, 0x33), b = RGB(0x3C, 0xFF, 0x00), p = RGB(0x81, 0x42, 0x24);
    const Case cases[] = {
        {SRCCOPY, a, b, p, b},
        {SRCAND, a, b, p, RGB(0x30, 0x0F, 0x00)},
        {SRCPAINT, a, b, p, RGB(0xFC, 0xFF, 0x33)},
        {MERGEPAINT, a, b, p, RGB(0xF3, 0x0F, 0xFF)},  // ~source | target
        {DSTINVERT, a, b, p, RGB(0x0F, 0xF0, 0xCC)},
        {0x00A000C9u, a, b, p, RGB(0x80, 0x02, 0x20)},  // pattern & target
        {0x00FA0089u, a, b, p, RGB(0xF1, 0x4F, 0x37)},  // pattern | target
        {PATCOPY, a, b, p, p},
    };
    for (const Case& c : cases) {
        // BitBlt changes the target, so each case gets fresh canvases.
        Canvas target(2, 2, c.target), source(2, 2, c.source);
        HBRUSH brush = CreateSolidBrush(c.brush);
        // The pattern operand is the brush selected in the destination context, not in the source.
        HGDIOBJ old = SelectObject(target.Dc(), brush);
        ASSERT_TRUE(BitBlt(target.Dc(), 0, 0, 2, 2, source.Dc(), 0, 0, c.operation)) << std::hex << c.operation;
        EXPECT_EQ(GetPixel(target.Dc(), 1, 1), c.expected) << std::hex << c.operation;
        SelectObject(target.Dc(), old);
        DeleteObject(brush);
    }
}

// Two source pixels spread over eight columns and four rows: each becomes a 4 x 4 block, hence 16
// red and 16 white.
TEST(GdiRaster, StretchBltScalesByNearestPixel) {
    Canvas source(2, 1, kWhite);
    SetPixel(source.Dc(), 0, 0, kRed);
    // Green occurs nowhere in the source. The two counts below add up to all 32 pixels, so none
    // may stay green or take a blended colour.
    Canvas target(8, 4, kGreen);
    ASSERT_TRUE(StretchBlt(target.Dc(), 0, 0, 8, 4, source.Dc(), 0, 0, 2, 1, SRCCOPY));
    EXPECT_EQ(target.Count({0, 0, 4, 4}, kRed), 16);
    EXPECT_EQ(target.Count({4, 0, 8, 4}, kWhite), 16);
    EXPECT_FALSE(StretchBlt(target.Dc(), 0, 0, -8, 4, source.Dc(), 0, 0, 2, 1, SRCCOPY)) << "mirroring refused";
}

TEST(GdiRaster, DeviceIndependentBitmapsOfFourBitsAreDrawnWithTheirColourTable) {
    // Places the colour table directly behind the header, where BITMAPINFO expects it; that type
    // itself declares room for a single entry.
    struct {
        BITMAPINFOHEADER header;
        RGBQUAD colours[16];
    } info{};
    // The positive height makes the rows run from the bottom up, and the colour count of 2 says
    // that only the first two table entries are used.
    info.header = {sizeof(BITMAPINFOHEADER), 2, 2, 1, 4, BI_RGB, 0, 0, 0, 2, 0};
    // RGBQUAD stores blue, green, red, so the third value is the red one.
    info.colours[1] = {0, 0, 255, 0};  // red
    // Two 4-bit pixels fill one byte, the left pixel in the high half, and each row is padded to
    // four bytes. 0x10 is thus index 1 then 0, which puts red at (0, 1); 0x01 puts it at (1, 0).
    const uint8_t bits[8] = {0x10, 0, 0, 0, 0x01, 0, 0, 0};  // bottom row (1, 0), top row (0, 1)
    const auto* asInfo = reinterpret_cast<const BITMAPINFO*>(&info);
    HBITMAP bitmap = CreateDIBitmap(nullptr, &info.header, CBM_INIT, bits, asInfo, DIB_RGB_COLORS);
    ASSERT_NE(bitmap, nullptr);
    BITMAP size{};
    ASSERT_EQ(GetObjectW(bitmap, sizeof size, &size), static_cast<int>(sizeof size));
    EXPECT_EQ(size.bmWidth, 2);
    EXPECT_EQ(size.bmHeight, 2);
    Canvas target(2, 2);
    // The result is the number of rows transferred, not a plain success flag.
    EXPECT_EQ(SetDIBitsToDevice(target.Dc(), 0, 0, 2, 2, 0, 0, 0, 2, bits, asInfo, DIB_RGB_COLORS), 2);
    EXPECT_EQ(GetPixel(target.Dc(), 1, 0), kRed);
    EXPECT_EQ(GetPixel(target.Dc(), 0, 1), kRed);
    // Index 0 is black in the table, which tells a drawn pixel from the canvas's untouched white.
    EXPECT_EQ(GetPixel(target.Dc(), 0, 0), RGB(0, 0, 0));
    DeleteObject(bitmap);
    // Three bits per pixel is not a bitmap format, so creation has to fail even though the rest of
    // the header is unchanged.
    info.header.biBitCount = 3;
    EXPECT_EQ(CreateDIBitmap(nullptr, &info.header, CBM_INIT, bits, asInfo, DIB_RGB_COLORS), nullptr);
}

TEST(GdiRaster, FontsTakeTheirSizeWeightAndAngle) {
    Canvas canvas(200, 200);
    LOGFONTW logfont{};
    // A negative height asks for the height of the characters without internal leading, so the
    // line height checked below may exceed 30 but not fall short of it.
    logfont.lfHeight = -30;
    HFONT large = CreateFontIndirectW(&logfont);
    // Escapement counts tenths of a degree counter-clockwise: 900 is 90 degrees.
    logfont.lfEscapement = 900;  // turned up a quarter
    HFONT turned = CreateFontIndirectW(&logfont);
    HGDIOBJ old = SelectObject(canvas.Dc(), large);
    SIZE extent{};
    ASSERT_TRUE(GetTextExtentPoint32W(canvas.Dc(), u"WWWW", 4, &extent));
    EXPECT_GT(extent.cx, 60);
    EXPECT_GE(extent.cy, 30);
    ABC boxes[4]{};
    ASSERT_TRUE(GetCharABCWidthsW(canvas.Dc(), u'W', u'Z', boxes));
    // The A, B and C widths of a character add up to its advance, and four equal letters make the
    // extent four times that.
    EXPECT_EQ(boxes[0].abcA + static_cast<int>(boxes[0].abcB) + boxes[0].abcC, extent.cx / 4);
    TEXTMETRICW metrics{};
    ASSERT_TRUE(GetTextMetricsW(canvas.Dc(), &metrics));
    EXPECT_EQ(metrics.tmHeight, extent.cy);

    SetBkMode(canvas.Dc(), TRANSPARENT);
    TextOutW(canvas.Dc(), 20, 100, u"WWWW", 4);
    const RECT flat = canvas.InkBox();
    EXPECT_GT(flat.right - flat.left, flat.bottom - flat.top) << "a line of text is wider than high";
    canvas.Fill(kWhite);
    SelectObject(canvas.Dc(), turned);
    // The origin sits near the bottom because this text runs towards smaller y and must stay on
    // the canvas.
    TextOutW(canvas.Dc(), 20, 180, u"WWWW", 4);
    const RECT up = canvas.InkBox();
    EXPECT_GT(up.bottom - up.top, up.right - up.left) << "turned a quarter it runs upward";
    EXPECT_LT(up.bottom, 181) << "from its origin up";
    EXPECT_NEAR(up.bottom - up.top, flat.right - flat.left, 3);

    // Outlined through a path: the same letters with far less ink.
    canvas.Fill(kWhite);
    SelectObject(canvas.Dc(), large);
    // A solid square makes the comparison clear: 20 pixels a side would be 400 filled but only 76
    // in a one-pixel outline.
    TextOutW(canvas.Dc(), 20, 100, u"\u25A0", 1);
    const int filled = canvas.Ink();
    canvas.Fill(kWhite);
    BeginPath(canvas.Dc());
    TextOutW(canvas.Dc(), 20, 100, u"\u25A0", 1);
    EndPath(canvas.Dc());
    EXPECT_EQ(canvas.Ink(), 0) << "nothing drawn while the path is open";
    ASSERT_TRUE(StrokePath(canvas.Dc()));
    EXPECT_GT(canvas.Ink(), 0);
    EXPECT_LT(canvas.Ink(), filled / 2) << "hollow";
    SelectObject(canvas.Dc(), old);
    DeleteObject(large);
    DeleteObject(turned);
}

// A path stroked and filled in one call: its open figure closed, the inside in the brush, the
// outline in the pen; the path is used up.
TEST(GdiRaster, StrokeAndFillPathFillsAndOutlinesThePath) {
    Canvas canvas(40, 40);
    HBRUSH red = CreateSolidBrush(kRed);
    HGDIOBJ oldBrush = SelectObject(canvas.Dc(), red);
    ASSERT_TRUE(BeginPath(canvas.Dc()));
    MoveToEx(canvas.Dc(), 2, 2, nullptr);
    LineTo(canvas.Dc(), 30, 2);
    // Only two sides are drawn; the third, from (2, 30) back to (2, 2), exists only if the call
    // closes the figure.
    LineTo(canvas.Dc(), 2, 30);
    // The refusal must also leave the path intact, since the same path is painted after EndPath.
    EXPECT_FALSE(StrokeAndFillPath(canvas.Dc())) << "the path is still open";
    ASSERT_TRUE(EndPath(canvas.Dc()));
    ASSERT_TRUE(StrokeAndFillPath(canvas.Dc()));
    // The slanted side runs along x + y = 32, so (8, 8) lies inside and (30, 30) outside.
    EXPECT_EQ(GetPixel(canvas.Dc(), 8, 8), kRed);
    EXPECT_NE(GetPixel(canvas.Dc(), 2, 16), kRed) << "the closing edge is stroked";
    EXPECT_NE(GetPixel(canvas.Dc(), 2, 16), kWhite);
    EXPECT_EQ(GetPixel(canvas.Dc(), 30, 30), kWhite);
    EXPECT_FALSE(StrokeAndFillPath(canvas.Dc())) << "used up";
    SelectObject(canvas.Dc(), oldBrush);
    DeleteObject(red);
}

TEST(GdiRaster, PolygonsArcsAndTheClipRectangle) {
    Canvas canvas(40, 40);
    HBRUSH red = CreateSolidBrush(kRed);
    HGDIOBJ oldBrush = SelectObject(canvas.Dc(), red);
    const POINT triangle[] = {{0, 0}, {20, 0}, {0, 20}};
    ASSERT_TRUE(Polygon(canvas.Dc(), triangle, 3));
    EXPECT_EQ(GetPixel(canvas.Dc(), 3, 3), kRed);
    EXPECT_EQ(GetPixel(canvas.Dc(), 18, 18), kWhite);
    canvas.Fill(kWhite);
    // Start and end name the same point, which means the whole ellipse rather than an empty arc.
    ASSERT_TRUE(Arc(canvas.Dc(), 0, 0, 40, 40, 40, 20, 40, 20));
    EXPECT_NE(GetPixel(canvas.Dc(), 20, 0), kWhite) << "a full circle reaches the top";
    EXPECT_NE(GetPixel(canvas.Dc(), 0, 20), kWhite);
    EXPECT_EQ(GetPixel(canvas.Dc(), 20, 20), kWhite) << "an arc is not filled";

    canvas.Fill(kWhite);
    EXPECT_EQ(IntersectClipRect(canvas.Dc(), 10, 10, 20, 20), SIMPLEREGION);
    const RECT all = {0, 0, 40, 40};
    FillRect(canvas.Dc(), &all, red);
    // The clip spans 10 x 10 pixels, so 100 of the 1,600 take the fill.
    EXPECT_EQ(canvas.Count(all, kRed), 100);
    SelectClipRgn(canvas.Dc(), nullptr);
    FillRect(canvas.Dc(), &all, red);
    EXPECT_EQ(canvas.Count(all, kRed), 1600);

    // Excluded rectangles keep what lies under them, for fills, transfers and shapes alike.
    canvas.Fill(kWhite);
    EXPECT_EQ(ExcludeClipRect(canvas.Dc(), 5, 5, 15, 15), COMPLEXREGION);
    FillRect(canvas.Dc(), &all, red);
    // The white pixels counted here lie in the excluded square, so this relies on GetPixel reading
    // outside the clip.
    EXPECT_EQ(canvas.Count(all, kWhite), 100);
    Canvas green(40, 40, kGreen);
    BitBlt(canvas.Dc(), 0, 0, 40, 40, green.Dc(), 0, 0, SRCCOPY);
    EXPECT_EQ(canvas.Count(all, kWhite), 100);
    const POINT square[] = {{0, 0}, {39, 0}, {39, 39}, {0, 39}};
    Polygon(canvas.Dc(), square, 4);
    EXPECT_EQ(canvas.Count(all, kWhite), 100);
    SelectClipRgn(canvas.Dc(), nullptr);
    FillRect(canvas.Dc(), &all, red);
    EXPECT_EQ(canvas.Count(all, kRed), 1600);
    SelectObject(canvas.Dc(), oldBrush);
    DeleteObject(red);
}

// Arc from the top of a circle counter-clockwise to its left, with a pen 5 wide: drawn, it inks that
// quarter alone; between BeginPath and EndPath it draws nothing and StrokePath draws the same
// quarter; a path full to its limit refuses another arc.
TEST(GdiRaster, AnArcIsDrawnAndStrokedFromAPathAlike) {
    Canvas canvas(60, 60);
    HPEN pen = CreatePen(PS_SOLID, 5, RGB(0, 0, 0));
    HGDIOBJ oldPen = SelectObject(canvas.Dc(), pen);
    const RECT topLeft{5, 5, 25, 25}, topRight{35, 5, 55, 25}, bottomLeft{5, 35, 25, 55}, bottomRight{35, 35, 55, 55};
    // Draws the quarter directly or through a path, checks where its ink lies and returns the
    // pixels row by row, so two results can be compared index by index. It uses EXPECT because
    // gtest's ASSERT macros need a function returning void.
    auto quarter = [&](bool inPath) {
        canvas.Fill(kWhite);
        if (inPath) {
            EXPECT_TRUE(BeginPath(canvas.Dc()));
        }
        EXPECT_TRUE(Arc(canvas.Dc(), 5, 5, 55, 55, 30, 5, 5, 30));
        if (inPath) {
            EXPECT_TRUE(EndPath(canvas.Dc()));
            EXPECT_EQ(canvas.Ink(), 0) << "nothing drawn while the path is open";
            EXPECT_TRUE(StrokePath(canvas.Dc()));
        }
        // Each corner square holds 20 x 20 = 400 pixels; the arc must ink the top left one and
        // leave the other three white.
        EXPECT_GT(400 - canvas.Count(topLeft, kWhite), 50);
        for (const RECT& rest : {topRight, bottomLeft, bottomRight}) EXPECT_EQ(canvas.Count(rest, kWhite), 400);
        // The circle's centre is (30, 30); the 34 x 34 square leaves room for the pen's width past
        // the arc's two ends, and all ink must fall within it.
        EXPECT_EQ(canvas.Ink(), 34 * 34 - canvas.Count({0, 0, 34, 34}, kWhite)) << "nothing beyond the quarter's ends";
        std::vector<COLORREF> pixels;
        for (int y = 0; y < 60; ++y)
            for (int x = 0; x < 60; ++x) pixels.push_back(GetPixel(canvas.Dc(), x, y));
        return pixels;
    };
    const std::vector<COLORREF> drawn = quarter(false), stroked = quarter(true);
    int differing = 0;
    for (size_t i = 0; i < drawn.size(); ++i) differing += drawn[i] != stroked[i];
    // StrokePath strokes a path on the pixels' corners where drawing runs on their centres: the
    // same arc, half a pixel apart.
    EXPECT_LT(differing, 60);

    ASSERT_TRUE(BeginPath(canvas.Dc()));
    // The cap of 300,000 only guarantees an end to the loop; the path should refuse well before
    // it.
    int added = 0;
    while (added < 300000 && Arc(canvas.Dc(), 5, 5, 55, 55, 30, 5, 30, 5)) ++added;
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_ENOUGH_MEMORY));
    // Five entries an ellipse against a limit of 1,048,576 gives 209,715 whole ellipses, with one
    // entry left over.
    EXPECT_EQ(added, (1 << 20) / 5) << "each whole ellipse a move and four curves";
    ASSERT_TRUE(EndPath(canvas.Dc()));
    SelectObject(canvas.Dc(), oldPen);
    DeleteObject(pen);
}

TEST(GdiRaster, WindowDeviceContextsDrawIntoTheWindowsPicture) {
    HWND window = CreateWindowExW(0, u"Static", u"", WS_VISIBLE | WS_POPUP, 0, 0, 30, 20, nullptr, nullptr,
                                  nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    PAINTSTRUCT paint{};
    HDC dc = BeginPaint(window, &paint);
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(paint.rcPaint.right, 30);
    HBRUSH red = CreateSolidBrush(kRed);
    // The second rectangle runs past the 30 x 20 client area, so (29, 19), the last pixel inside,
    // must still turn red.
    const RECT inside = {5, 5, 10, 10}, beyond = {25, 15, 60, 60};
    FillRect(dc, &inside, red);
    FillRect(dc, &beyond, red);
    EndPaint(window, &paint);
    DeleteObject(red);
    // Taken after EndPaint, so it shows that the drawing outlasts the paint context. The test
    // deletes the returned bitmap itself.
    HBITMAP picture = machine::PaintWindowPicture(window);
    ASSERT_NE(picture, nullptr);
    // A bitmap's pixels are read through a context, so the picture is selected into one of its own
    // and taken out again before either is deleted.
    HDC reader = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(reader, picture);
    EXPECT_EQ(GetPixel(reader, 7, 7), kRed);
    EXPECT_EQ(GetPixel(reader, 29, 19), kRed) << "clipped to the client area";
    EXPECT_NE(GetPixel(reader, 2, 2), kRed);
    SelectObject(reader, old);
    DeleteDC(reader);
    DeleteObject(picture);
    DestroyWindow(window);
}

}  // namespace
}  // namespace tavl
