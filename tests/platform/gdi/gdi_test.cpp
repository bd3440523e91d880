// The software GDI: memory device contexts over 32-bit bitmaps, lines, rectangles, text in the
// built-in font, block transfers, object selection, and bitmaps saved as PNG files.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "platform/windows/window_picture_control.h"
#include "platform/gdi/wingdi.h"
#include "support/colours.h"
#include "support/png_reading.h"
#include "support/test_machine.h"

namespace tavl {
namespace {

using test::kWhite;
using test::kBlack;
using test::kRed;
using test::kBlue;

// A memory device context with a white bitmap of the given size selected.
class WhiteContext {
public:
    // The bitmap is made from dc_, which is already set because members are initialised in the
    // order they are declared, not in the order of this list.
    WhiteContext(int width, int height) : dc_(CreateCompatibleDC(nullptr)), bitmap_(CreateCompatibleBitmap(dc_, width, height)) {
        previous_ = SelectObject(dc_, bitmap_);
        const RECT all = {0, 0, width, height};
        // A bitmap's starting pixels are not relied on: InkIn counts whatever is not white, so the
        // whole area is painted before a test draws.
        FillRect(dc_, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    }
    ~WhiteContext() {
        // After Unselect previous_ is null and there is nothing left to restore. Otherwise the
        // bitmap must leave the context before it is deleted.
        if (previous_) SelectObject(dc_, previous_);
        DeleteObject(bitmap_);
        DeleteDC(dc_);
    }
    HDC Dc() const { return dc_; }
    HBITMAP Bitmap() const { return bitmap_; }
    // Unselects the bitmap (to save it).
    void Unselect() { SelectObject(dc_, std::exchange(previous_, nullptr)); }
    // Counts the pixels of the area that are not exactly white, whatever their colour. Right and
    // bottom are excluded as in a RECT, so {9, 7, 12, 10} looks at 3 * 3 pixels, and an empty area
    // gives 0.
    int InkIn(RECT area) const {
        int ink = 0;
        for (int y = area.top; y < area.bottom; ++y) {
            for (int x = area.left; x < area.right; ++x) ink += GetPixel(dc_, x, y) != kWhite;
        }
        return ink;
    }

private:
    HDC dc_;
    HBITMAP bitmap_;
    // What the context held before bitmap_, needed to put it back; null once the bitmap has been
    // unselected.
    HGDIOBJ previous_;
};

TEST(Gdi, LinesUseThePenAndStopBeforeTheirEnd) {
    WhiteContext canvas(20, 10);
    HPEN red = CreatePen(PS_SOLID, 1, kRed);
    HGDIOBJ previous = SelectObject(canvas.Dc(), red);
    EXPECT_EQ(previous, GetStockObject(BLACK_PEN)) << "a new context draws with the black pen";
    MoveToEx(canvas.Dc(), 2, 3, nullptr);
    ASSERT_TRUE(LineTo(canvas.Dc(), 10, 3));
    for (int x = 2; x < 10; ++x) EXPECT_EQ(GetPixel(canvas.Dc(), x, 3), kRed) << x;
    EXPECT_EQ(GetPixel(canvas.Dc(), 10, 3), kWhite) << "the end point is not drawn";
    EXPECT_EQ(GetPixel(canvas.Dc(), 1, 3), kWhite);

    ASSERT_TRUE(LineTo(canvas.Dc(), 15, 8)) << "continues from the current position";
    // The first line left its end point white; it is the second line's start, so it turns red now.
    EXPECT_EQ(GetPixel(canvas.Dc(), 10, 3), kRed);
    EXPECT_EQ(GetPixel(canvas.Dc(), 14, 7), kRed);
    EXPECT_EQ(GetPixel(canvas.Dc(), 15, 8), kWhite);
    // The first line covers columns 2 to 9, the second the diagonal from (10, 3) to (14, 7). They
    // share no pixel, so the counts add up to 13.
    EXPECT_EQ(canvas.InkIn({0, 0, 20, 10}), 8 + 5);

    EXPECT_FALSE(DeleteObject(red)) << "a selected pen stays";
    SelectObject(canvas.Dc(), previous);
    EXPECT_TRUE(DeleteObject(red));
}

TEST(Gdi, RectanglesFillsAndFrames) {
    WhiteContext canvas(12, 10);
    HPEN red = CreatePen(PS_SOLID, 1, kRed);
    HBRUSH blue = CreateSolidBrush(kBlue);
    HGDIOBJ oldPen = SelectObject(canvas.Dc(), red);
    HGDIOBJ oldBrush = SelectObject(canvas.Dc(), blue);
    ASSERT_TRUE(Rectangle(canvas.Dc(), 2, 2, 8, 6));
    EXPECT_EQ(GetPixel(canvas.Dc(), 2, 2), kRed);
    EXPECT_EQ(GetPixel(canvas.Dc(), 7, 5), kRed) << "the outline's last column and row";
    EXPECT_EQ(GetPixel(canvas.Dc(), 8, 6), kWhite) << "right and bottom excluded";
    EXPECT_EQ(GetPixel(canvas.Dc(), 4, 3), kBlue);
    // Outline and filling both count as ink: columns 2 to 7 by rows 2 to 5 make 24 pixels.
    EXPECT_EQ(canvas.InkIn({0, 0, 12, 10}), 6 * 4);
    // Pen and brush go back to the old ones here so that the deletions at the end can succeed;
    // blue is still passed to FillRect directly, which needs no selection.
    SelectObject(canvas.Dc(), oldPen);
    SelectObject(canvas.Dc(), oldBrush);

    // Of this rectangle only columns 9 to 11 and rows 7 to 9 are on the 12 by 10 bitmap. The
    // rectangle above ended at (7, 5), so the 9 inked pixels come from this fill alone.
    const RECT clipped = {9, 7, 40, 40};
    EXPECT_EQ(FillRect(canvas.Dc(), &clipped, blue), 1);
    EXPECT_EQ(canvas.InkIn({9, 7, 12, 10}), 9) << "filled up to the bitmap's edge";
    const RECT framed = {0, 0, 4, 3};
    EXPECT_EQ(FrameRect(canvas.Dc(), &framed, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH))), 1);
    // This pixel was part of the red outline, so black shows the frame drawn over it at its own
    // last column and row.
    EXPECT_EQ(GetPixel(canvas.Dc(), 3, 2), kBlack);
    EXPECT_EQ(GetPixel(canvas.Dc(), 1, 1), kWhite) << "a frame leaves the inside";
    EXPECT_TRUE(DeleteObject(red));
    EXPECT_TRUE(DeleteObject(blue));
}

// Text is drawn in the dialog face and measured with the same glyphs: the ink of a text lies within
// its measured extent, Japanese characters are drawn from the Japanese face (not as boxes), and an
// '&' prefix takes no room.
TEST(Gdi, TextIsDrawnWithinItsMeasuredExtentInTheDialogFaces) {
    SIZE hello{};
    ASSERT_TRUE(GetTextExtentPoint32W(nullptr, u"Hello", 5, &hello));
    EXPECT_GE(hello.cy, 12) << "the line height of the 8-point dialog face";
    EXPECT_LE(hello.cy, 14);
    EXPECT_GE(hello.cx, 20);
    EXPECT_LE(hello.cx, 32);
    WhiteContext canvas(80, 30);
    SetBkMode(canvas.Dc(), TRANSPARENT);
    ASSERT_TRUE(TextOutW(canvas.Dc(), 2, 4, u"Hello", 5));
    const RECT extent = {2, 4, 2 + hello.cx, 4 + hello.cy};
    EXPECT_GT(canvas.InkIn(extent), 30);
    // The text starts at (2, 4), away from the canvas's edges, so ink on any side of the extent
    // would make the two counts differ.
    EXPECT_EQ(canvas.InkIn({0, 0, 80, 30}), canvas.InkIn(extent)) << "no ink outside the measured extent";

    SIZE japanese{};
    ASSERT_TRUE(GetTextExtentPoint32W(nullptr, u"\u7528\u7D19", 2, &japanese));
    EXPECT_GE(japanese.cx, 18) << "two full-width characters";
    WhiteContext kanji(40, 20);
    SetBkMode(kanji.Dc(), TRANSPARENT);
    ASSERT_TRUE(TextOutW(kanji.Dc(), 0, 0, u"\u7528\u7D19", 2));
    EXPECT_GT(kanji.InkIn({0, 0, 40, 20}), 40) << "the Japanese face draws them";

    // DT_CALCRECT draws nothing and only moves the edges of this empty rectangle: the left stays
    // at 10, so the right becomes 10 plus the text's width. The length -1 means the text ends at
    // its null.
    RECT measured = {10, 10, 10, 10};
    EXPECT_EQ(DrawTextW(canvas.Dc(), u"&Copies", -1, &measured, DT_CALCRECT | DT_SINGLELINE), hello.cy);
    SIZE copies{};
    GetTextExtentPoint32W(nullptr, u"Copies", 6, &copies);
    EXPECT_EQ(measured.right, 10 + copies.cx) << "the '&' prefix takes no room";
    WhiteContext centred(60, 14);
    RECT line = {0, 0, 60, 14};
    DrawTextW(centred.Dc(), u"W", 1, &line, DT_SINGLELINE | DT_CENTER);
    // The middle of the 60 columns is 30. The letter must keep within the 16 columns around it, 22
    // to 37, and leave the 22 columns on either side white.
    EXPECT_EQ(centred.InkIn({0, 0, 22, 14}), 0);
    EXPECT_EQ(centred.InkIn({38, 0, 60, 14}), 0);
    EXPECT_GT(centred.InkIn({22, 0, 38, 14}), 0);
}

// DT_WORDBREAK breaks English text between its words and Japanese text between its characters, but
// never before the punctuation that may not begin a line.
TEST(Gdi, WordBreakWrapsEnglishAtSpacesAndJapaneseBetweenCharacters) {
    WhiteContext canvas(200, 100);
    SIZE line{};
    // One line's height is the unit for the results below: DrawTextW returns the height of the
    // whole text, so three lines must give three times line.cy.
    ASSERT_TRUE(GetTextExtentPoint32W(nullptr, u"Ag", 2, &line));
    struct Case {
        const char16_t* text;
        int width;
        int lines;
    };
    // Four full-width characters and a full stop: two characters fit the narrow box.
    const char16_t* japanese = u"\u5370\u5237\u3057\u307E\u3059\u3002";
    // The box is exactly as wide as the first two characters, so the six code units break as 2 + 2
    // + 2 and the full stop shares the third line.
    SIZE two{};
    GetTextExtentPoint32W(nullptr, japanese, 2, &two);
    const Case cases[] = {
        {u"Prints a pattern", 1000, 1},
        {u"Prints a pattern", 1, 3},  // each word on its own line, none cut
        {japanese, 1000, 1},
        {japanese, two.cx, 3},  // the full stop stays with the character before it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        RECT box = {0, 0, c.width, 0};
        EXPECT_EQ(DrawTextW(canvas.Dc(), c.text, -1, &box, DT_CALCRECT | DT_WORDBREAK), c.lines * line.cy);
    }
}

TEST(Gdi, BitBltCopiesClippedAndBottomUpSectionsStoreTheLastRowFirst) {
    BITMAPINFO info{};
    // A positive height, here 3, asks for a bottom-up section. At 32 bits a row of 4 pixels is 4
    // whole words without padding.
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), 4, 3, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HBITMAP section = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    ASSERT_NE(section, nullptr);
    ASSERT_NE(bits, nullptr);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ previous = SelectObject(dc, section);
    SetPixel(dc, 1, 0, kRed);
    // Row 0 is the third row in memory, so its column 1 is word 2 * 4 + 1 = 9. The stored word has
    // red in bits 16 to 23, while a COLORREF has it in the lowest byte.
    EXPECT_EQ(static_cast<const uint32_t*>(bits)[2 * 4 + 1], 0x00FF0000u) << "row 0 is stored last";

    WhiteContext target(3, 3);
    // Target (x, y) takes source (x + 1, y - 1): source column 0 falls off the left edge, and
    // columns 1 to 3 of source rows 0 and 1 land in target rows 1 and 2. That is six pixels, one
    // red and five black.
    ASSERT_TRUE(BitBlt(target.Dc(), -1, 1, 10, 10, dc, 0, 0, SRCCOPY));
    EXPECT_EQ(GetPixel(target.Dc(), 0, 1), kRed) << "the source's (1, 0)";
    EXPECT_EQ(GetPixel(target.Dc(), 0, 0), kWhite);
    EXPECT_EQ(target.InkIn({0, 0, 3, 3}), 3 * 2) << "black source pixels copied inside the target only";
    EXPECT_TRUE(BitBlt(target.Dc(), 0, 0, 1, 1, dc, 0, 0, SRCPAINT)) << "any raster operation (gdi_raster_test.cpp)";

    // Only the depth differs from the section created above, so the refusal is due to the 24 bits.
    info.bmiHeader.biBitCount = 24;
    EXPECT_EQ(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0), nullptr);
    // 2^15 by 2^15 pixels of 4 bytes would take 4 GiB.
    EXPECT_EQ(CreateCompatibleBitmap(dc, 1 << 15, 1 << 15), nullptr) << "too large";
    SelectObject(dc, previous);
    DeleteObject(section);
    DeleteDC(dc);
}

TEST(Gdi, BitmapsSaveAsPngFilesThatReadBackTheSamePixels) {
    test::TestMachine machine;
    const std::string path = machine.Root() + "/picture.png";
    WhiteContext canvas(7, 5);
    // Three different channel values show a swapped order: the COLORREF is 0x030201, and the
    // picture read back must give 0x010203.
    SetPixel(canvas.Dc(), 0, 0, RGB(1, 2, 3));
    // The last column of the last row; together with the first pixel it shows a flipped or
    // shortened picture.
    SetPixel(canvas.Dc(), 6, 4, kRed);
    EXPECT_FALSE(machine::SaveBitmapPicture(canvas.Bitmap(), path)) << "still selected into a context";
    canvas.Unselect();
    ASSERT_TRUE(machine::SaveBitmapPicture(canvas.Bitmap(), path));
    const std::optional<test::PngPicture> picture = test::ReadPng(path);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->width, 7);
    EXPECT_EQ(picture->height, 5);
    EXPECT_EQ(picture->At(0, 0), 0x010203u);
    EXPECT_EQ(picture->At(6, 4), 0xFF0000u);
    EXPECT_EQ(picture->At(3, 2), 0xFFFFFFu);
    // The bitmap is unselected by now, so only the missing folder can make this save fail.
    EXPECT_FALSE(machine::SaveBitmapPicture(canvas.Bitmap(), machine.Root() + "/missing/folder/picture.png"));
}

}  // namespace
}  // namespace tavl
