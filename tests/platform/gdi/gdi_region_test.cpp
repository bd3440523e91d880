// Regions as GDI objects: CombineRgn's modes answer the kind of what they leave, the target may be
// one of the sources, bad handles and modes are refused, and a region's rectangles are bounded;
// regions of shapes, their queries, and regions as the clip of memory contexts.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/base/kernel32.h"
#include "platform/gdi/wingdi.h"
#include "platform/gdi/wingdi_printing.h"
#include "platform/base/win32.h"
#include "platform/windows/window_picture_control.h"

namespace tavl {
namespace {

TEST(GdiRegion, CombinationsAnswerTheKindOfTheirResult) {
    struct Case {
        RECT first, second;
        int mode;
        int kind;
    };
    const RECT a{0, 0, 100, 100}, overlapping{50, 50, 150, 150}, apart{200, 0, 300, 100}, inside{25, 25, 75, 75};
    const RECT below{0, 100, 100, 200};  // shares a's bottom edge: joined, a single rectangle
    const Case cases[] = {
        {a, overlapping, RGN_AND, SIMPLEREGION}, {a, apart, RGN_AND, NULLREGION},
        {a, overlapping, RGN_OR, COMPLEXREGION}, {a, below, RGN_OR, SIMPLEREGION},
        {a, overlapping, RGN_XOR, COMPLEXREGION}, {a, a, RGN_XOR, NULLREGION},
        {a, inside, RGN_DIFF, COMPLEXREGION}, {a, a, RGN_DIFF, NULLREGION},
        {inside, a, RGN_DIFF, NULLREGION}, {a, apart, RGN_COPY, SIMPLEREGION},
        {a, {100, 0, 200, 100}, RGN_OR, SIMPLEREGION},  // side by side: one span
    };
    for (const Case& c : cases) {
        HRGN first = CreateRectRgnIndirect(&c.first);
        HRGN second = CreateRectRgnIndirect(&c.second);
        HRGN target = CreateRectRgn(0, 0, 0, 0);
        ASSERT_TRUE(first && second && target);
        EXPECT_EQ(CombineRgn(target, first, second, c.mode), c.kind) << c.mode << " " << c.second.left;
        // The same combination written over the first source.
        EXPECT_EQ(CombineRgn(first, first, second, c.mode), c.kind) << c.mode;
        for (HRGN r : {first, second, target}) EXPECT_TRUE(DeleteObject(r));
    }
}

TEST(GdiRegion, RefusesBadHandlesModesAndTooManyRectangles) {
    HRGN region = CreateRectRgn(10, 10, 0, 0);  // sides put in order
    HRGN other = CreateRectRgn(0, 0, 0, 0);      // empty
    EXPECT_EQ(CombineRgn(other, region, other, RGN_OR), SIMPLEREGION);
    EXPECT_EQ(CombineRgn(other, region, other, 6), 0);
    EXPECT_EQ(CombineRgn(other, region, nullptr, RGN_AND), 0);
    EXPECT_EQ(CombineRgn(other, reinterpret_cast<HRGN>(GetStockObject(BLACK_BRUSH)), region, RGN_OR), 0);
    EXPECT_EQ(CreateRectRgnIndirect(nullptr), nullptr);
    // Disjoint squares on one row: 1,024 rectangles are held, the next combination is refused and
    // leaves the region as it was.
    int kind = 0;
    for (int i = 1; i < 1024; ++i) {
        HRGN square = CreateRectRgn(i * 20, 0, i * 20 + 10, 10);
        kind = CombineRgn(region, region, square, RGN_OR);
        DeleteObject(square);
    }
    EXPECT_EQ(kind, COMPLEXREGION);
    HRGN oneMore = CreateRectRgn(-20, 0, -10, 10);
    EXPECT_EQ(CombineRgn(region, region, oneMore, RGN_OR), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_ENOUGH_MEMORY));
    EXPECT_EQ(CombineRgn(other, region, nullptr, RGN_COPY), COMPLEXREGION);  // not emptied
    for (HRGN r : {region, other, oneMore}) EXPECT_TRUE(DeleteObject(r));
    EXPECT_FALSE(DeleteObject(oneMore));
}

// A pixel belongs to a shape's region when its centre lies inside the shape.
TEST(GdiRegion, ShapeRegionsHoldThePixelsWhoseCentresLieInside) {
    HRGN ellipse = CreateEllipticRgn(0, 0, 100, 60);
    ASSERT_NE(ellipse, nullptr);
    RECT box{};
    EXPECT_EQ(GetRgnBox(ellipse, &box), COMPLEXREGION);
    EXPECT_EQ(box.left, 0);
    EXPECT_EQ(box.top, 0);
    EXPECT_EQ(box.right, 100);
    EXPECT_EQ(box.bottom, 60);
    int inside = 0;
    for (int y = 0; y < 60; ++y) {
        for (int x = 0; x < 100; ++x) {
            const double dx = (x + 0.5 - 50) / 50, dy = (y + 0.5 - 30) / 30;
            const double distance = dx * dx + dy * dy;
            if (std::abs(distance - 1) < 0.05) continue;  // on the outline: rounding decides
            SCOPED_TRACE(testing::Message() << x << "," << y);
            EXPECT_EQ(PtInRegion(ellipse, x, y) != FALSE, distance < 1);
            inside += distance < 1;
        }
    }
    EXPECT_GT(inside, 4000);
    EXPECT_FALSE(PtInRegion(ellipse, 100, 30)) << "right side excluded";

    // A rounded rectangle: its corners cut, its sides' middles whole.
    HRGN rounded = CreateRoundRectRgn(10, 10, 110, 70, 40, 20);
    ASSERT_NE(rounded, nullptr);
    EXPECT_FALSE(PtInRegion(rounded, 10, 10));
    EXPECT_FALSE(PtInRegion(rounded, 109, 69));
    EXPECT_TRUE(PtInRegion(rounded, 10, 40));
    EXPECT_TRUE(PtInRegion(rounded, 60, 10));
    EXPECT_TRUE(PtInRegion(rounded, 109, 40));
    for (HRGN r : {ellipse, rounded}) EXPECT_TRUE(DeleteObject(r));
}

TEST(GdiRegion, PolygonRegionsFollowTheirFillMode) {
    // A five-pointed star drawn in one stroke: its middle is wound twice, so the even-odd rule leaves
    // it out and the non-zero rule keeps it.
    std::vector<POINT> star;
    for (int i = 0; i < 5; ++i) {
        const double angle = -1.5707963 + i * 4 * 3.14159265 / 5;
        star.push_back({static_cast<LONG>(std::lround(100 + 90 * std::cos(angle))),
                        static_cast<LONG>(std::lround(100 + 90 * std::sin(angle)))});
    }
    HRGN alternate = CreatePolygonRgn(star.data(), 5, ALTERNATE);
    HRGN winding = CreatePolygonRgn(star.data(), 5, WINDING);
    ASSERT_TRUE(alternate && winding);
    EXPECT_FALSE(PtInRegion(alternate, 100, 100));
    EXPECT_TRUE(PtInRegion(winding, 100, 100));
    for (HRGN r : {alternate, winding}) {
        EXPECT_TRUE(PtInRegion(r, 100, 20)) << "the top point's arm";
        EXPECT_FALSE(PtInRegion(r, 20, 20)) << "outside the star";
    }
    // A triangle: the rows narrow to its apex, the apex row's end excluded.
    const POINT triangle[] = {{0, 0}, {40, 0}, {0, 40}};
    HRGN slope = CreatePolygonRgn(triangle, 3, ALTERNATE);
    ASSERT_NE(slope, nullptr);
    EXPECT_TRUE(PtInRegion(slope, 0, 0));
    EXPECT_TRUE(PtInRegion(slope, 38, 0));
    EXPECT_FALSE(PtInRegion(slope, 40, 0));
    EXPECT_TRUE(PtInRegion(slope, 0, 38));
    EXPECT_FALSE(PtInRegion(slope, 30, 30));
    EXPECT_EQ(CreatePolygonRgn(triangle, 3, 3), nullptr) << "an unknown fill mode";
    EXPECT_EQ(CreatePolygonRgn(nullptr, 3, ALTERNATE), nullptr);
    HRGN line = CreatePolygonRgn(triangle, 2, ALTERNATE);
    RECT box{1, 1, 1, 1};
    EXPECT_EQ(GetRgnBox(line, &box), NULLREGION) << "two points enclose nothing";
    EXPECT_EQ(box.right, 0);
    for (HRGN r : {alternate, winding, slope, line}) EXPECT_TRUE(DeleteObject(r));
}

TEST(GdiRegion, ShapeRegionsAreBounded) {
    // Every row of a tall ellipse differs from the next: more than 1,024 rectangles.
    SetLastError(0xdeadbeef);
    EXPECT_EQ(CreateEllipticRgn(0, 0, 3000, 3000), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_ENOUGH_MEMORY));
    // A rectangle of a billion rows is one rectangle, but its rows are refused before they are walked.
    const POINT tall[] = {{0, 0}, {10, 0}, {10, 1 << 30}, {0, 1 << 30}};
    EXPECT_EQ(CreatePolygonRgn(tall, 4, WINDING), nullptr);
    EXPECT_EQ(CreateRoundRectRgn(0, 0, 10, 1 << 30, 2, 2), nullptr);
    // A page-sized polygon at printer resolution is held.
    const POINT page[] = {{0, 0}, {4800, 0}, {4800, 6600}, {0, 6600}};
    HRGN whole = CreatePolygonRgn(page, 4, ALTERNATE);
    ASSERT_NE(whole, nullptr);
    RECT box{};
    EXPECT_EQ(GetRgnBox(whole, &box), SIMPLEREGION);
    EXPECT_EQ(box.bottom, 6600);
    EXPECT_TRUE(DeleteObject(whole));
}

TEST(GdiRegion, OffsetMovesTheRegionWithinTheCoordinatesRange) {
    HRGN region = CreateEllipticRgn(0, 0, 20, 20);
    EXPECT_EQ(OffsetRgn(region, 100, -50), COMPLEXREGION);
    EXPECT_TRUE(PtInRegion(region, 110, -40));
    EXPECT_FALSE(PtInRegion(region, 10, 10));
    EXPECT_EQ(OffsetRgn(region, 0x7FFFFFF0, 0), 0);
    EXPECT_TRUE(PtInRegion(region, 110, -40)) << "a refused move leaves the region";
    EXPECT_EQ(OffsetRgn(reinterpret_cast<HRGN>(GetStockObject(BLACK_BRUSH)), 1, 1), 0);
    EXPECT_EQ(GetRgnBox(region, nullptr), 0);
    EXPECT_TRUE(DeleteObject(region));
}

// A 40 x 40 white memory bitmap filled black through a clip: which pixels took the fill.
class ClippedCanvas : public testing::Test {
protected:
    void SetUp() override {
        dc_ = CreateCompatibleDC(nullptr);
        bitmap_ = CreateCompatibleBitmap(dc_, 40, 40);
        SelectObject(dc_, bitmap_);
        Fill(WHITE_BRUSH);
    }
    void TearDown() override {
        DeleteDC(dc_);
        DeleteObject(bitmap_);
    }
    void Fill(int stockBrush) {
        const RECT all{0, 0, 40, 40};
        FillRect(dc_, &all, static_cast<HBRUSH>(GetStockObject(stockBrush)));
    }
    bool Black(int x, int y) const { return GetPixel(dc_, x, y) == RGB(0, 0, 0); }

    HDC dc_ = nullptr;
    HBITMAP bitmap_ = nullptr;
};

TEST_F(ClippedCanvas, ARegionClipsAMemoryContextsDrawing) {
    HRGN ellipse = CreateEllipticRgn(0, 0, 40, 40);
    EXPECT_EQ(SelectClipRgn(dc_, ellipse), COMPLEXREGION);
    EXPECT_TRUE(DeleteObject(ellipse)) << "the context keeps its own copy";
    Fill(BLACK_BRUSH);
    EXPECT_TRUE(Black(20, 20));
    EXPECT_TRUE(Black(0, 20));
    EXPECT_FALSE(Black(0, 0)) << "the corner lies outside the ellipse";
    EXPECT_FALSE(Black(39, 39));
    RECT box{};
    EXPECT_EQ(GetClipBox(dc_, &box), SIMPLEREGION);
    EXPECT_EQ(box.right, 40);

    // The whole bitmap less a hole: new ink skips the hole.
    EXPECT_EQ(SelectClipRgn(dc_, nullptr), SIMPLEREGION);
    Fill(WHITE_BRUSH);
    HRGN hole = CreateRectRgn(10, 10, 20, 20);
    EXPECT_EQ(ExtSelectClipRgn(dc_, hole, RGN_DIFF), COMPLEXREGION) << "the whole bitmap less the hole";
    Fill(BLACK_BRUSH);
    EXPECT_TRUE(Black(5, 5));
    EXPECT_FALSE(Black(15, 15));
    EXPECT_TRUE(Black(25, 15));
    EXPECT_EQ(ExtSelectClipRgn(dc_, hole, RGN_AND), NULLREGION) << "the clip and the hole share nothing";
    EXPECT_EQ(ExtSelectClipRgn(dc_, nullptr, RGN_AND), 0) << "only RGN_COPY takes the null region";
    EXPECT_EQ(ExtSelectClipRgn(dc_, hole, 0), 0);
    EXPECT_EQ(ExtSelectClipRgn(dc_, nullptr, RGN_COPY), SIMPLEREGION);
    Fill(BLACK_BRUSH);
    EXPECT_TRUE(Black(15, 15)) << "the clip removed";
    EXPECT_TRUE(DeleteObject(hole));
}

// A window's device context clips to the region within its client area only, and removing the
// region gives the client area back.
TEST(GdiRegion, AWindowContextsRegionClipStaysInItsClientArea) {
    HWND window = CreateWindowExW(0, u"Static", u"", WS_VISIBLE | WS_POPUP, 0, 0, 30, 20, nullptr, nullptr, nullptr,
                                  nullptr);
    ASSERT_NE(window, nullptr);
    HDC dc = GetDC(window);
    ASSERT_NE(dc, nullptr);
    HRGN region = CreateRectRgn(10, 5, 100, 100);
    EXPECT_EQ(SelectClipRgn(dc, region), SIMPLEREGION);
    RECT box{};
    GetClipBox(dc, &box);
    EXPECT_EQ(box.left, 10);
    EXPECT_EQ(box.right, 30);
    EXPECT_EQ(box.bottom, 20);
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    const RECT all{0, 0, 30, 20};
    FillRect(dc, &all, red);
    EXPECT_EQ(SelectClipRgn(dc, nullptr), SIMPLEREGION);
    GetClipBox(dc, &box);
    EXPECT_EQ(box.left, 0);
    ReleaseDC(window, dc);
    HBITMAP picture = machine::PaintWindowPicture(window);
    ASSERT_NE(picture, nullptr);
    HDC reader = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(reader, picture);
    EXPECT_EQ(GetPixel(reader, 15, 10), RGB(255, 0, 0));
    EXPECT_NE(GetPixel(reader, 5, 10), RGB(255, 0, 0)) << "left of the region";
    EXPECT_NE(GetPixel(reader, 15, 2), RGB(255, 0, 0)) << "above the region";
    SelectObject(reader, old);
    DeleteDC(reader);
    for (HGDIOBJ object : {static_cast<HGDIOBJ>(picture), static_cast<HGDIOBJ>(red), static_cast<HGDIOBJ>(region)}) {
        DeleteObject(object);
    }
    DestroyWindow(window);
}

TEST_F(ClippedCanvas, TextAlignmentPlacesAMemoryContextsText) {
    // The ink of "W" lies on the side of the point that the alignment names.
    struct Case {
        UINT align;
        bool inkLeftOfX, inkAboveY;
    };
    const Case cases[] = {
        {TA_LEFT | TA_TOP, false, false},
        {TA_RIGHT | TA_TOP, true, false},
        {TA_LEFT | TA_BOTTOM, false, true},
        {TA_RIGHT | TA_BASELINE, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.align);
        Fill(WHITE_BRUSH);
        SetTextAlign(dc_, c.align);
        EXPECT_EQ(GetTextAlign(dc_), c.align);
        SetBkMode(dc_, TRANSPARENT);
        ASSERT_TRUE(TextOutW(dc_, 20, 20, u"W", 1));
        int left = 0, right = 0, above = 0, below = 0;
        for (int y = 0; y < 40; ++y) {
            for (int x = 0; x < 40; ++x) {
                if (GetPixel(dc_, x, y) == RGB(255, 255, 255)) continue;
                (x < 20 ? left : right)++;
                (y < 20 ? above : below)++;
            }
        }
        EXPECT_EQ(left > right, c.inkLeftOfX);
        EXPECT_EQ(above > below, c.inkAboveY);
    }
    EXPECT_EQ(SetTextAlign(nullptr, TA_LEFT), GDI_ERROR);
}

}  // namespace
}  // namespace tavl
