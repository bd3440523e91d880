// ExtTextOutW on a memory context places its text by SetTextAlign as TextOutW does, with and
// without ETO_CLIPPED and ETO_OPAQUE, and with TA_UPDATECP starts at the current position and moves
// it as TextOutW does; with ETO_GLYPH_INDEX it draws the glyphs the indices name.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/engine_host_control.h"
#include "platform/gdi/logfont.h"
#include "platform/gdi/wingdi.h"
#include "platform/gdi/wingdi_printing.h"
#include "platform/windows/owner_draw.h"

namespace tavl {
namespace {

constexpr int kWidth = 200, kHeight = 60;
constexpr char16_t kText[] = u"Wg Hy";
constexpr int kLength = 5;
constexpr POINT kReference{100, 35};
constexpr POINT kStart{60, 35};           // the current position before each call
constexpr RECT kRect{70, 22, 130, 48};   // cuts through the text of every alignment below
constexpr COLORREF kBackground = RGB(200, 220, 255);

class ExtTextAlignCanvas : public testing::Test {
protected:
    void SetUp() override {
        dc_ = CreateCompatibleDC(nullptr);
        bitmap_ = CreateCompatibleBitmap(dc_, kWidth, kHeight);
        SelectObject(dc_, bitmap_);
        SetBkColor(dc_, kBackground);
        SetBkMode(dc_, TRANSPARENT);
        LOGFONTW logfont{};
        logfont.lfHeight = -20;
        font_ = CreateFontIndirectW(&logfont);
        SelectObject(dc_, font_);
    }
    void TearDown() override {
        DeleteDC(dc_);
        DeleteObject(font_);
        DeleteObject(bitmap_);
    }
    // A white canvas, the alignment set and the current position at kStart.
    void Reset(UINT align) {
        const RECT all{0, 0, kWidth, kHeight};
        FillRect(dc_, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        SetTextAlign(dc_, align);
        MoveToEx(dc_, kStart.x, kStart.y, nullptr);
    }
    std::vector<COLORREF> Picture() const {
        std::vector<COLORREF> pixels;
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) pixels.push_back(GetPixel(dc_, x, y));
        }
        return pixels;
    }
    POINT Position() const {
        POINT position{};
        MoveToEx(dc_, 0, 0, &position);
        MoveToEx(dc_, position.x, position.y, nullptr);
        return position;
    }
    static int Ink(const std::vector<COLORREF>& pixels) {
        int ink = 0;
        for (COLORREF pixel : pixels) ink += pixel != RGB(255, 255, 255) && pixel != kBackground;
        return ink;
    }

    HDC dc_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    HFONT font_ = nullptr;
};

TEST_F(ExtTextAlignCanvas, ExtTextOutFollowsTheAlignmentAsTextOutDoes) {
    struct Case {
        const char* name;
        UINT align;
        UINT options;
    };
    const Case cases[] = {
        {"left top", TA_LEFT | TA_TOP, 0},
        {"right baseline", TA_RIGHT | TA_BASELINE, 0},
        {"centre bottom, clipped", TA_CENTER | TA_BOTTOM, ETO_CLIPPED},
        {"right baseline, clipped", TA_RIGHT | TA_BASELINE, ETO_CLIPPED},
        {"centre baseline, opaque", TA_CENTER | TA_BASELINE, ETO_OPAQUE},
        {"right top, opaque and clipped", TA_RIGHT | TA_TOP, ETO_OPAQUE | ETO_CLIPPED},
        {"current position, baseline, clipped", TA_UPDATECP | TA_BASELINE, ETO_CLIPPED},
        {"current position, right, opaque", TA_UPDATECP | TA_RIGHT, ETO_OPAQUE},
    };
    HBRUSH background = CreateSolidBrush(kBackground);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // What TextOutW draws, on the background and inside the clip the options ask for.
        Reset(c.align);
        if (c.options & ETO_OPAQUE) FillRect(dc_, &kRect, background);
        if (c.options & ETO_CLIPPED) IntersectClipRect(dc_, kRect.left, kRect.top, kRect.right, kRect.bottom);
        ASSERT_TRUE(TextOutW(dc_, kReference.x, kReference.y, kText, kLength));
        SelectClipRgn(dc_, nullptr);
        const std::vector<COLORREF> expected = Picture();
        const POINT expectedPosition = Position();
        ASSERT_GT(Ink(expected), 20) << "the text shows";

        Reset(c.align);
        ASSERT_TRUE(ExtTextOutW(dc_, kReference.x, kReference.y, c.options, &kRect, kText, kLength, nullptr));
        EXPECT_EQ(Picture(), expected);
        const POINT position = Position();
        EXPECT_EQ(position.x, expectedPosition.x);
        EXPECT_EQ(position.y, expectedPosition.y);
    }
    DeleteObject(background);
}

TEST_F(ExtTextAlignCanvas, TheCurrentPositionMovesPastTheText) {
    SIZE extent{};
    ASSERT_TRUE(GetTextExtentPoint32W(dc_, kText, kLength, &extent));
    for (const UINT options : {0u, ETO_CLIPPED, ETO_OPAQUE | ETO_CLIPPED}) {
        SCOPED_TRACE(options);
        Reset(TA_UPDATECP | TA_LEFT | TA_TOP);
        ASSERT_TRUE(ExtTextOutW(dc_, 0, 0, options, &kRect, kText, kLength, nullptr));
        const POINT position = Position();
        EXPECT_EQ(position.x, kStart.x + extent.cx);
        EXPECT_EQ(position.y, kStart.y);
        // The point given is not where the text went: nothing is drawn at the canvas's corner.
        for (int y = 0; y < 10; ++y) {
            for (int x = 0; x < 10; ++x) ASSERT_EQ(GetPixel(dc_, x, y), RGB(255, 255, 255)) << x << "," << y;
        }
    }
}

// A string of Arial's glyph indices draws what the characters of those glyphs draw, not the
// characters whose codes the indices are.
TEST_F(ExtTextAlignCanvas, GlyphIndicesDrawTheirGlyphs) {
    FONTOBJ* engineFont = engine::CreateTextFont({u"Arial", 20});
    ASSERT_NE(engineFont, nullptr);
    const std::u16string indices = engine::GlyphIndicesOf(engineFont, kText);
    engine::DeleteTextFont(engineFont);
    ASSERT_NE(indices, std::u16string(kText));
    LOGFONTW logfont{};
    logfont.lfHeight = -20;
    const std::u16string face = u"Arial";
    std::copy(face.begin(), face.end(), logfont.lfFaceName);
    HFONT arial = CreateFontIndirectW(&logfont);
    SelectObject(dc_, arial);
    const auto picture = [&](const std::u16string& text, UINT options) {
        Reset(TA_LEFT | TA_TOP);
        EXPECT_TRUE(ExtTextOutW(dc_, 10, 10, options, nullptr, reinterpret_cast<LPCWSTR>(text.c_str()),
                                static_cast<UINT>(text.size()), nullptr));
        return Picture();
    };
    const std::vector<COLORREF> characters = picture(kText, 0);
    EXPECT_EQ(picture(indices, ETO_GLYPH_INDEX), characters);
    EXPECT_NE(picture(indices, 0), characters);
    SelectObject(dc_, font_);
    DeleteObject(arial);
}

}  // namespace
}  // namespace tavl
