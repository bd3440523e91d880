// Pens, mixes, fill modes and path calls on memory contexts: dashed and dotted pens, wide pens'
// ends, ExtCreatePen's checks, SetROP2, SetPolyFillMode, Polyline, PolyPolygon, FillPath and
// SelectClipPath.
#include <gtest/gtest.h>

#include <vector>

#include "platform/base/kernel32.h"
#include "platform/gdi/wingdi.h"
#include "support/colours.h"
#include "support/test_machine.h"

namespace tavl {
namespace {

using test::kWhite;
using test::kBlack;
using test::kBlue;

constexpr LOGBRUSH kBlackBrush{BS_SOLID, kBlack, 0};

// A memory device context over a white bitmap, with a pen selected for its life.
class Page {
public:
    Page(int width, int height, HPEN pen = nullptr)
        : dc_(CreateCompatibleDC(nullptr)), bitmap_(CreateCompatibleBitmap(dc_, width, height)), pen_(pen) {
        oldBitmap_ = SelectObject(dc_, bitmap_);
        const RECT all = {0, 0, width, height};
        FillRect(dc_, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        if (pen_) oldPen_ = SelectObject(dc_, pen_);
    }
    ~Page() {
        if (pen_) {
            SelectObject(dc_, oldPen_);
            DeleteObject(pen_);
        }
        SelectObject(dc_, oldBitmap_);
        DeleteObject(bitmap_);
        DeleteDC(dc_);
    }
    Page(const Page&) = delete;
    Page& operator=(const Page&) = delete;
    HDC Dc() const { return dc_; }
    bool Inked(int x, int y) const { return GetPixel(dc_, x, y) != kWhite; }
    int InkIn(RECT area) const {
        int ink = 0;
        for (int y = area.top; y < area.bottom; ++y) {
            for (int x = area.left; x < area.right; ++x) ink += Inked(x, y);
        }
        return ink;
    }

private:
    HDC dc_;
    HBITMAP bitmap_;
    HPEN pen_;
    HGDIOBJ oldBitmap_ = nullptr, oldPen_ = nullptr;
};

// A cosmetic dashed or dotted pen draws its dashes in the screen's style unit of 3 pixels: a dash
// of 18 pixels and a gap of 6, dots of 3.
TEST(GdiPens, DashedPensDrawTheirDashes) {
    struct Row {
        int style;
        int firstDash;
        int firstGap;
    };
    for (const Row& row : {Row{PS_DASH, 18, 6}, Row{PS_DOT, 3, 3}, Row{PS_DASHDOT, 9, 6}, Row{PS_DASHDOTDOT, 9, 3}}) {
        SCOPED_TRACE(row.style);
        Page page(64, 10, CreatePen(row.style, 1, kBlack));
        MoveToEx(page.Dc(), 0, 5, nullptr);
        ASSERT_TRUE(LineTo(page.Dc(), 40, 5));
        EXPECT_EQ(page.InkIn({0, 5, row.firstDash, 6}), row.firstDash);
        EXPECT_EQ(page.InkIn({row.firstDash, 5, row.firstDash + row.firstGap, 6}), 0);
        EXPECT_TRUE(page.Inked(row.firstDash + row.firstGap, 5));
        EXPECT_EQ(page.InkIn({0, 0, 64, 5}) + page.InkIn({0, 6, 64, 10}), 0) << "one pixel wide";
    }
}

// A geometric pen's predefined style counts in its widths, as Windows draws wide dashes: a dash of
// 3 widths and a gap of 1, dots of 1 and 1; only the cosmetic styles keep the screen's proportions.
TEST(GdiPens, GeometricStylesCountInWidths) {
    struct Row {
        int style;
        std::vector<int> runs;  // ink and gap lengths along the line from its start, in pixels
    };
    const Row rows[] = {
        {PS_DASH, {12, 4, 12, 4}},
        {PS_DOT, {4, 4, 4, 4}},
        {PS_DASHDOT, {12, 4, 4, 4, 12}},
        {PS_DASHDOTDOT, {12, 4, 4, 4, 4, 4, 12}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.style);
        Page page(80, 20, ExtCreatePen(PS_GEOMETRIC | PS_ENDCAP_FLAT | row.style, 4, &kBlackBrush, 0, nullptr));
        MoveToEx(page.Dc(), 0, 10, nullptr);
        ASSERT_TRUE(LineTo(page.Dc(), 80, 10));
        std::vector<int> runs;
        bool inked = true;
        int length = 0;
        for (int x = 0; x < 80 && runs.size() < row.runs.size(); ++x) {
            if (page.Inked(x, 10) != inked) {
                runs.push_back(length);
                inked = !inked;
                length = 0;
            }
            ++length;
        }
        EXPECT_EQ(runs, row.runs);
    }
}

// A pen is as wide as it is made, far beyond the dialog sizes (a printed page's pens run to hundreds
// of dots).
TEST(GdiPens, APenIsAsWideAsItIsMade) {
    for (const int width : {100, 300}) {
        SCOPED_TRACE(width);
        const LOGBRUSH black{BS_SOLID, kBlack, 0};
        for (HPEN pen : {CreatePen(PS_SOLID, width, kBlack),
                         ExtCreatePen(PS_GEOMETRIC | PS_ENDCAP_FLAT, static_cast<DWORD>(width), &black, 0, nullptr)}) {
            ASSERT_NE(pen, nullptr);
            Page page(400, 400, pen);
            MoveToEx(page.Dc(), 0, 200, nullptr);
            ASSERT_TRUE(LineTo(page.Dc(), 400, 200));
            EXPECT_TRUE(page.Inked(350, 200 - width / 2 + 2));
            EXPECT_TRUE(page.Inked(350, 200 + width / 2 - 2));
            EXPECT_FALSE(page.Inked(350, 200 - width / 2 - 3));
        }
    }
}

// A wide pen has round ends unless the pen asks for square or flat ones.
TEST(GdiPens, WidePensHaveTheEndsTheyAskFor) {
    struct Row {
        const char* name;
        HPEN pen;
        bool beforeStart;  // the pixel 4 before the line's start, on its axis
        bool corner;       // the pixel 4 before its start and 4 above its axis
    };
    const Row rows[] = {
        {"CreatePen", CreatePen(PS_SOLID, 10, kBlack), true, false},
        {"square", ExtCreatePen(PS_GEOMETRIC | PS_ENDCAP_SQUARE, 10, &kBlackBrush, 0, nullptr), true, true},
        {"flat", ExtCreatePen(PS_GEOMETRIC | PS_ENDCAP_FLAT, 10, &kBlackBrush, 0, nullptr), false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_NE(row.pen, nullptr);
        Page page(80, 40, row.pen);
        MoveToEx(page.Dc(), 20, 20, nullptr);
        ASSERT_TRUE(LineTo(page.Dc(), 60, 20));
        EXPECT_TRUE(page.Inked(20, 20));
        EXPECT_TRUE(page.Inked(40, 16));
        EXPECT_EQ(page.Inked(16, 20), row.beforeStart);
        EXPECT_EQ(page.Inked(16, 16), row.corner);
        EXPECT_EQ(page.Inked(64, 20), row.beforeStart) << "the far end alike";
    }
}

// ExtCreatePen takes the pens Microsoft documents and refuses the rest.
TEST(GdiPens, ExtCreatePenChecksItsArguments) {
    const DWORD dashes[] = {4, 2};
    const DWORD zeros[] = {0, 0};
    const DWORD many[17] = {1};
    const LOGBRUSH hatched{BS_HATCHED, kBlack, HS_CROSS};
    const LOGBRUSH unknownHatch{BS_HATCHED, kBlack, HS_DIAGCROSS + 1};
    const LOGBRUSH noBitmap{BS_PATTERN, 0, 0x1234};
    const LOGBRUSH gradient{4, kBlack, 0};  // BS_INDEXED and the like: no brush of a pen
    const LOGBRUSH none{BS_NULL, 0, 0};
    struct Row {
        const char* name;
        DWORD style;
        DWORD width;
        const LOGBRUSH* brush;
        DWORD count;
        const DWORD* styles;
        bool made;
    };
    const Row rows[] = {
        {"cosmetic", PS_COSMETIC | PS_DASH, 1, &kBlackBrush, 0, nullptr, true},
        {"cosmetic user style", PS_COSMETIC | PS_USERSTYLE, 1, &kBlackBrush, 2, dashes, true},
        {"geometric", PS_GEOMETRIC | PS_DOT | PS_ENDCAP_FLAT | PS_JOIN_BEVEL, 12, &kBlackBrush, 0, nullptr, true},
        {"null brush", PS_GEOMETRIC, 12, &none, 0, nullptr, true},
        {"cosmetic of width 2", PS_COSMETIC, 2, &kBlackBrush, 0, nullptr, false},
        {"cosmetic with an end cap", PS_COSMETIC | PS_ENDCAP_SQUARE, 1, &kBlackBrush, 0, nullptr, false},
        {"geometric alternate", PS_GEOMETRIC | PS_ALTERNATE, 4, &kBlackBrush, 0, nullptr, false},
        {"user style without dashes", PS_COSMETIC | PS_USERSTYLE, 1, &kBlackBrush, 0, nullptr, false},
        {"user style of zeros", PS_COSMETIC | PS_USERSTYLE, 1, &kBlackBrush, 2, zeros, false},
        {"17 dashes", PS_COSMETIC | PS_USERSTYLE, 1, &kBlackBrush, 17, many, false},
        {"dashes without a user style", PS_COSMETIC | PS_DASH, 1, &kBlackBrush, 2, dashes, false},
        {"geometric hatched", PS_GEOMETRIC, 4, &hatched, 0, nullptr, true},
        {"cosmetic hatched", PS_COSMETIC, 1, &hatched, 0, nullptr, false},
        {"unknown hatch", PS_GEOMETRIC, 4, &unknownHatch, 0, nullptr, false},
        {"another brush style", PS_GEOMETRIC, 4, &gradient, 0, nullptr, false},
        {"no brush", PS_GEOMETRIC, 4, nullptr, 0, nullptr, false},
        {"unknown join", PS_GEOMETRIC | 0x3000, 4, &kBlackBrush, 0, nullptr, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SetLastError(0);
        HPEN pen = ExtCreatePen(row.style, row.width, row.brush, row.count, row.styles);
        EXPECT_EQ(pen != nullptr, row.made);
        if (pen) EXPECT_TRUE(DeleteObject(pen));
        else EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    }
    SetLastError(0);
    EXPECT_EQ(ExtCreatePen(PS_GEOMETRIC, 4, &noBitmap, 0, nullptr), nullptr) << "a pattern that is no bitmap";
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

// The mix combines the pen and the brush with the page: XOR twice leaves the page as it was, R2_NOP
// draws nothing.
TEST(GdiPens, TheMixCombinesWithThePage) {
    Page page(40, 40);
    HBRUSH blue = CreateSolidBrush(kBlue);
    HGDIOBJ oldBrush = SelectObject(page.Dc(), blue);
    EXPECT_EQ(GetROP2(page.Dc()), R2_COPYPEN);
    EXPECT_EQ(SetROP2(page.Dc(), R2_XORPEN), R2_COPYPEN);
    ASSERT_TRUE(Rectangle(page.Dc(), 5, 5, 30, 30));
    EXPECT_EQ(GetPixel(page.Dc(), 15, 15), RGB(255, 255, 0)) << "blue XOR white";
    ASSERT_TRUE(Rectangle(page.Dc(), 5, 5, 30, 30));
    EXPECT_EQ(page.InkIn({0, 0, 40, 40}), 0);
    EXPECT_EQ(SetROP2(page.Dc(), R2_NOP), R2_XORPEN);
    ASSERT_TRUE(Rectangle(page.Dc(), 5, 5, 30, 30));
    MoveToEx(page.Dc(), 0, 35, nullptr);
    ASSERT_TRUE(LineTo(page.Dc(), 39, 35));
    EXPECT_EQ(page.InkIn({0, 0, 40, 40}), 0);
    EXPECT_EQ(SetROP2(page.Dc(), 0), 0) << "not a mix";
    EXPECT_EQ(SetROP2(page.Dc(), 17), 0);
    SelectObject(page.Dc(), oldBrush);
    DeleteObject(blue);
}

// A five-pointed star filled by the winding rule covers its middle; by the alternate rule (the
// start) its middle stays empty. Polygon and FillPath alike.
TEST(GdiPens, FillsFollowThePolyFillMode) {
    const POINT star[] = {{30, 2}, {48, 58}, {2, 22}, {58, 22}, {12, 58}};
    for (const int mode : {ALTERNATE, WINDING}) {
        SCOPED_TRACE(mode);
        Page polygon(64, 64, CreatePen(PS_NULL, 1, 0));
        HGDIOBJ oldBrush = SelectObject(polygon.Dc(), GetStockObject(BLACK_BRUSH));
        EXPECT_EQ(GetPolyFillMode(polygon.Dc()), ALTERNATE);
        EXPECT_EQ(SetPolyFillMode(polygon.Dc(), mode), ALTERNATE);
        ASSERT_TRUE(Polygon(polygon.Dc(), star, 5));
        EXPECT_EQ(polygon.Inked(30, 32), mode == WINDING);
        EXPECT_TRUE(polygon.Inked(30, 10)) << "a point";
        SelectObject(polygon.Dc(), oldBrush);

        Page path(64, 64);
        oldBrush = SelectObject(path.Dc(), GetStockObject(BLACK_BRUSH));
        SetPolyFillMode(path.Dc(), mode);
        EXPECT_FALSE(FillPath(path.Dc())) << "no path";
        ASSERT_TRUE(BeginPath(path.Dc()));
        ASSERT_TRUE(Polygon(path.Dc(), star, 5));
        EXPECT_FALSE(FillPath(path.Dc())) << "the path is open";
        ASSERT_TRUE(EndPath(path.Dc()));
        ASSERT_TRUE(FillPath(path.Dc()));
        EXPECT_EQ(path.Inked(30, 32), mode == WINDING);
        EXPECT_TRUE(path.Inked(30, 10));
        EXPECT_FALSE(FillPath(path.Dc())) << "the path is used up";
        SelectObject(path.Dc(), oldBrush);
    }
}

// SelectClipPath clips what follows to the path's inside, combined with the clip by the mode.
TEST(GdiPens, SelectClipPathClipsToThePath) {
    Page page(40, 40);
    EXPECT_FALSE(SelectClipPath(page.Dc(), RGN_COPY)) << "no path";
    ASSERT_TRUE(BeginPath(page.Dc()));
    const POINT triangle[] = {{0, 0}, {39, 0}, {0, 39}};
    ASSERT_TRUE(Polygon(page.Dc(), triangle, 3));
    ASSERT_TRUE(EndPath(page.Dc()));
    ASSERT_TRUE(SelectClipPath(page.Dc(), RGN_COPY));
    const RECT all = {0, 0, 40, 40};
    FillRect(page.Dc(), &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    EXPECT_TRUE(page.Inked(5, 5));
    EXPECT_FALSE(page.Inked(35, 35));
    EXPECT_FALSE(SelectClipPath(page.Dc(), RGN_COPY)) << "the path is used up";
}

// Polyline strokes the points as one open figure; PolyPolygon fills and outlines each polygon.
TEST(GdiPens, PolylineAndPolyPolygon) {
    Page page(64, 40);
    const POINT corner[] = {{5, 5}, {30, 5}, {30, 30}};
    POINT position{};
    MoveToEx(page.Dc(), 50, 35, nullptr);
    ASSERT_TRUE(Polyline(page.Dc(), corner, 3));
    EXPECT_TRUE(page.Inked(17, 5));
    EXPECT_TRUE(page.Inked(30, 17));
    EXPECT_FALSE(page.Inked(17, 17)) << "the figure stays open";
    MoveToEx(page.Dc(), 0, 0, &position);
    EXPECT_EQ(position.x, 50) << "the current position is neither used nor moved";
    EXPECT_FALSE(Polyline(page.Dc(), corner, 1));

    HGDIOBJ oldBrush = SelectObject(page.Dc(), GetStockObject(BLACK_BRUSH));
    const POINT squares[] = {{35, 5}, {45, 5}, {45, 15}, {35, 15}, {50, 20}, {60, 20}, {60, 30}, {50, 30}};
    const INT counts[] = {4, 4};
    ASSERT_TRUE(PolyPolygon(page.Dc(), squares, counts, 2));
    EXPECT_TRUE(page.Inked(40, 10));
    EXPECT_TRUE(page.Inked(55, 25));
    EXPECT_FALSE(page.Inked(47, 18)) << "between the polygons";
    const INT tooFew[] = {4, 1};
    EXPECT_FALSE(PolyPolygon(page.Dc(), squares, tooFew, 2));
    EXPECT_FALSE(PolyPolygon(page.Dc(), squares, counts, 0));
    SelectObject(page.Dc(), oldBrush);
}

}  // namespace
}  // namespace tavl
