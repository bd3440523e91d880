// A line of Latin and Japanese text with an opaque rectangle, printed through a printer context and
// drawn by the job viewer: the rectangle is filled once behind the whole line, so every string of it
// (the Latin face's and the linked Japanese face's) keeps its ink.
#include <gtest/gtest.h>

#include <string_view>

#include "platform/printing/printed_page.h"
#include "platform/windows/owner_draw.h"

namespace tavl {
namespace {

constexpr uint32_t kYellow = 0xFFFF00;  // the page's 0x00RRGGBB
constexpr std::u16string_view kLine = u"Price \u4FA1\u683C 100";
constexpr int kX = 150, kY = 150;

using PrinterLinkedTextTest = test::PrintedPageTest;

TEST_F(PrinterLinkedTextTest, AnOpaqueRectangleIsFilledOnceBehindEveryString) {
    // Where each string lies along the line, measured on the printer's context.
    int before = 0, japanese = 0, whole = 0;
    ASSERT_TRUE(PrintAndView([&](HDC dc) {
        LOGFONTW logfont{};
        logfont.lfHeight = -100;
        logfont.lfWeight = FW_NORMAL;
        std::u16string_view(u"Arial").copy(reinterpret_cast<char16_t*>(logfont.lfFaceName), LF_FACESIZE - 1);
        HFONT font = CreateFontIndirectW(&logfont);
        HGDIOBJ old = SelectObject(dc, font);
        SIZE size{};
        EXPECT_TRUE(GetTextExtentPoint32W(dc, kLine.data(), 6, &size));
        before = size.cx;
        EXPECT_TRUE(GetTextExtentPoint32W(dc, kLine.data(), 8, &size));
        japanese = size.cx;
        EXPECT_TRUE(GetTextExtentPoint32W(dc, kLine.data(), static_cast<int>(kLine.size()), &size));
        whole = size.cx;
        SetBkColor(dc, RGB(255, 255, 0));
        const RECT box{100, 100, 1500, 350};
        EXPECT_TRUE(ExtTextOutW(dc, kX, kY, ETO_OPAQUE, &box, kLine.data(), static_cast<UINT>(kLine.size()), nullptr));
        SelectObject(dc, old);
        DeleteObject(font);
    }));
    ASSERT_GT(before, 0);
    // Ink is anything but the rectangle's fill and the page's white.
    const auto inkIn = [&](int left, int right) {
        int count = 0;
        for (int y = kY; y < kY + 120; ++y) {
            for (int x = left; x < right; ++x) count += At(x, y) != kYellow && At(x, y) != test::kPageWhite;
        }
        return count;
    };
    EXPECT_GT(inkIn(kX, kX + before), 0) << "the Latin string before";
    EXPECT_GT(inkIn(kX + before, kX + japanese), 0) << "the Japanese string";
    EXPECT_GT(inkIn(kX + japanese, kX + whole), 0) << "the Latin string after";
    EXPECT_EQ(At(120, 120), kYellow);
    EXPECT_EQ(At(1450, 320), kYellow);
    EXPECT_EQ(At(1550, 200), test::kPageWhite);
}

}  // namespace
}  // namespace tavl
