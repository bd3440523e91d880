// A page printed through a printer context with a region as its clip and aligned text, decoded and
// drawn by the job viewer: the fill shows only inside the region's rectangles (the hole cut by
// RGN_DIFF stays white), and each string's ink lies on the side of its point the alignment names.
#include <gtest/gtest.h>

#include <string>

#include "platform/windows/owner_draw.h"
#include "platform/printing/printed_page.h"

namespace tavl {
namespace {

constexpr uint32_t kWhite = test::kPageWhite;

using PrinterRegionAlignTest = test::PrintedPageTest;

TEST_F(PrinterRegionAlignTest, ARegionClipsTheFillToItsRectangles) {
    ASSERT_TRUE(PrintAndView([](HDC dc) {
        // Two overlapping rectangles joined, less a hole: a complex region of several rectangles.
        HRGN region = CreateRectRgn(200, 200, 1000, 600);
        const RECT lower{600, 400, 1400, 1000};
        HRGN second = CreateRectRgnIndirect(&lower);
        HRGN hole = CreateRectRgn(700, 450, 900, 550);
        EXPECT_EQ(CombineRgn(region, region, second, RGN_OR), COMPLEXREGION);
        EXPECT_EQ(CombineRgn(region, region, hole, RGN_DIFF), COMPLEXREGION);
        EXPECT_EQ(SelectClipRgn(dc, region), COMPLEXREGION);
        // The clip is a copy: changing and deleting the region afterwards leaves it as it was.
        EXPECT_EQ(CombineRgn(region, hole, nullptr, RGN_COPY), SIMPLEREGION);
        for (HRGN r : {region, second, hole}) EXPECT_TRUE(DeleteObject(r));
        SelectObject(dc, GetStockObject(NULL_PEN));
        SelectObject(dc, GetStockObject(BLACK_BRUSH));
        EXPECT_TRUE(Rectangle(dc, 0, 0, 1600, 1200));
        EXPECT_EQ(SelectClipRgn(dc, nullptr), SIMPLEREGION);
        EXPECT_TRUE(Rectangle(dc, 100, 1100, 200, 1200));  // no clip any more
    }));
    struct Point {
        int x, y;
        uint32_t colour;
    };
    const Point points[] = {
        {300, 300, 0},        {990, 590, 0},       {1300, 900, 0},      {650, 950, 0},  // inside
        {800, 500, kWhite},   {1200, 300, kWhite}, {300, 800, kWhite},  // the hole, outside
        {199, 300, kWhite},   {1400, 900, kWhite}, {1000, 1000, kWhite}, {150, 1150, 0},
    };
    for (const Point& p : points) EXPECT_EQ(At(p.x, p.y), p.colour) << p.x << "," << p.y;
}

// A shape's region reaches the driver as a complex clip of its rows: the fill takes the ellipse's
// outline, and ExtSelectClipRgn cuts a polygon out of it.
TEST_F(PrinterRegionAlignTest, AnEllipticRegionLessAPolygonClipsTheFill) {
    ASSERT_TRUE(PrintAndView([](HDC dc) {
        HRGN ellipse = CreateEllipticRgn(200, 200, 1000, 800);
        ASSERT_NE(ellipse, nullptr);
        EXPECT_EQ(SelectClipRgn(dc, ellipse), COMPLEXREGION);
        const POINT triangle[] = {{600, 300}, {700, 500}, {500, 500}};
        HRGN cut = CreatePolygonRgn(triangle, 3, WINDING);
        EXPECT_EQ(ExtSelectClipRgn(dc, cut, RGN_DIFF), COMPLEXREGION);
        EXPECT_EQ(ExtSelectClipRgn(dc, cut, 9), 0);
        for (HRGN r : {ellipse, cut}) EXPECT_TRUE(DeleteObject(r));
        SelectObject(dc, GetStockObject(NULL_PEN));
        SelectObject(dc, GetStockObject(BLACK_BRUSH));
        EXPECT_TRUE(Rectangle(dc, 0, 0, 1600, 1200));
    }));
    struct Point {
        int x, y;
        uint32_t colour;
    };
    const Point points[] = {
        {600, 700, 0},      {250, 500, 0},      {950, 500, 0},      {600, 250, 0},  // inside the ellipse
        {600, 450, kWhite},                                                          // inside the triangle
        {230, 230, kWhite}, {980, 780, kWhite}, {1100, 500, kWhite}, {600, 850, kWhite},  // outside
    };
    for (const Point& p : points) EXPECT_EQ(At(p.x, p.y), p.colour) << p.x << "," << p.y;
}

TEST_F(PrinterRegionAlignTest, TextIsPlacedByItsAlignment) {
    SIZE first{}, both{};
    POINT after{};
    ASSERT_TRUE(PrintAndView([&](HDC dc) {
        LOGFONTW logfont{};
        logfont.lfHeight = -80;
        logfont.lfWeight = FW_NORMAL;
        const std::u16string face = u"Liberation Sans";
        face.copy(reinterpret_cast<char16_t*>(logfont.lfFaceName), face.size());
        HFONT font = CreateFontIndirectW(&logfont);
        HGDIOBJ old = SelectObject(dc, font);
        EXPECT_EQ(GetTextAlign(dc), static_cast<UINT>(TA_LEFT | TA_TOP));
        EXPECT_EQ(SetTextAlign(dc, TA_RIGHT | TA_BASELINE), static_cast<UINT>(TA_LEFT | TA_TOP));
        EXPECT_TRUE(TextOutW(dc, 1000, 400, u"HEAD", 4));
        EXPECT_EQ(SetTextAlign(dc, TA_CENTER | TA_BOTTOM), static_cast<UINT>(TA_RIGHT | TA_BASELINE));
        EXPECT_TRUE(ExtTextOutW(dc, 1000, 800, 0, nullptr, u"HEAD", 4, nullptr));
        // With TA_UPDATECP the points given are ignored and each string starts where the last ended.
        SetTextAlign(dc, TA_UPDATECP | TA_LEFT | TA_TOP);
        EXPECT_TRUE(MoveToEx(dc, 600, 1000, nullptr));
        EXPECT_TRUE(TextOutW(dc, 0, 0, u"AB", 2));
        EXPECT_TRUE(TextOutW(dc, 0, 0, u"CD", 2));
        EXPECT_TRUE(MoveToEx(dc, 0, 0, &after));
        GetTextExtentPoint32W(dc, u"AB", 2, &first);
        SIZE second{};
        GetTextExtentPoint32W(dc, u"CD", 2, &second);
        both = {first.cx + second.cx, first.cy};
        SelectObject(dc, old);
        DeleteObject(font);
    }));
    // Right and baseline: the ink ends at x = 1000 and sits on y = 400.
    EXPECT_GT(Ink(700, 340, 1000, 400), 1000);
    EXPECT_EQ(Ink(1003, 300, 1300, 500), 0);
    EXPECT_EQ(Ink(600, 403, 1100, 460), 0);
    // Centre and bottom: ink on both sides of x = 1000, all of it above y = 800 and its cell.
    EXPECT_GT(Ink(850, 700, 1000, 800), 500);
    EXPECT_GT(Ink(1000, 700, 1150, 800), 500);
    EXPECT_EQ(Ink(800, 800, 1200, 860), 0);
    EXPECT_EQ(Ink(800, 600, 1200, 700), 0);
    // The current position: the strings from x = 600 on, one after the other; the position moved on.
    EXPECT_EQ(after.x, 600 + both.cx);
    EXPECT_EQ(after.y, 1000);
    EXPECT_EQ(Ink(0, 0, 590, 300), 0);  // nothing at the points given
    EXPECT_GT(Ink(600, 1000, 600 + first.cx, 1000 + first.cy), 500);
    EXPECT_GT(Ink(600 + first.cx, 1000, 600 + both.cx, 1000 + first.cy), 500);
    EXPECT_EQ(Ink(600 + both.cx + 3, 1000, 600 + both.cx + 200, 1000 + first.cy), 0);
}

TEST(PrinterTextAlign, EveryKnownContextTakesAnAlignment) {
    HDC memory = CreateCompatibleDC(nullptr);
    ASSERT_NE(memory, nullptr);
    EXPECT_EQ(SetTextAlign(memory, TA_CENTER), 0u);
    EXPECT_EQ(GetTextAlign(memory), static_cast<UINT>(TA_CENTER));
    DeleteDC(memory);
    EXPECT_EQ(SetTextAlign(memory, TA_CENTER), GDI_ERROR) << "a deleted context";
    EXPECT_EQ(GetTextAlign(memory), GDI_ERROR);
}

}  // namespace
}  // namespace tavl
