// Text on a memory context in the face its font selects: each face drawn with its own glyphs where
// the measuring calls say it lies, DrawTextW laying lines out by the same measure, and the character
// boxes adding up to the advances.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "platform/gdi/wingdi.h"
#include "support/colours.h"
#include "support/face_text.h"

namespace tavl {
namespace {

constexpr int kFacesWidth = 400, kFacesHeight = 80;
constexpr LONG kEm = 40;
using test::kWhite;

// Faces of the default machine (a Latin Windows 10), and the advance of 'i' at the em in each, as
// Windows measures the face (Courier New's and MS Gothic's half-width characters are 0.6 and 0.5 em).
const struct {
    const char16_t* face;
    int i;
} kFaces[] = {
    {u"Arial", 9},
    {u"Times New Roman", 11},
    {u"Courier New", 24},
    {u"MS Gothic", 20},
};

class TextFaces : public ::testing::Test {
protected:
    void SetUp() override {
        dc_ = CreateCompatibleDC(nullptr);
        bitmap_ = CreateCompatibleBitmap(dc_, kFacesWidth, kFacesHeight);
        old_ = SelectObject(dc_, bitmap_);
    }
    void TearDown() override {
        SelectObject(dc_, old_);
        DeleteObject(bitmap_);
        DeleteDC(dc_);
    }
    void Clear() {
        HBRUSH white = CreateSolidBrush(RGB(255, 255, 255));
        const RECT all{0, 0, kFacesWidth, kFacesHeight};
        FillRect(dc_, &all, white);
        DeleteObject(white);
    }
    // The columns holding ink: its first and one past its last; {0, 0} without ink.
    std::pair<int, int> InkColumns() {
        int first = kFacesWidth, last = -1;
        for (int y = 0; y < kFacesHeight; ++y) {
            for (int x = 0; x < kFacesWidth; ++x) {
                if ((GetPixel(dc_, x, y) & kWhite) != kWhite) {
                    first = std::min(first, x);
                    last = std::max(last, x);
                }
            }
        }
        return last < 0 ? std::pair{0, 0} : std::pair{first, last + 1};
    }
    HFONT Select(const char16_t* face) {
        HFONT font = tavl::test::FontInFace(face, kEm);
        SelectObject(dc_, font);
        return font;
    }
    int Width(std::u16string_view text) {
        SIZE size{};
        EXPECT_TRUE(GetTextExtentPoint32W(dc_, reinterpret_cast<LPCWSTR>(text.data()), static_cast<int>(text.size()), &size));
        return size.cx;
    }
    HDC dc_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ old_ = nullptr;
};

// A line drawn at the left edge ends its ink inside its last character's cell, which the line's
// measure ends: a face drawn in another face's glyphs would end elsewhere.
TEST_F(TextFaces, EachFaceDrawsWhereItMeasures) {
    const std::u16string_view line = u"iiiiiiii";
    for (const auto& row : kFaces) {
        SCOPED_TRACE(std::string(row.face, row.face + std::char_traits<char16_t>::length(row.face)));
        HFONT font = Select(row.face);
        INT i = 0;
        ASSERT_TRUE(GetCharWidth32W(dc_, u'i', u'i', &i));
        EXPECT_EQ(i, row.i);
        const int width = Width(line);
        EXPECT_EQ(width, 8 * row.i);
        Clear();
        ASSERT_TRUE(TextOutW(dc_, 0, 0, reinterpret_cast<LPCWSTR>(line.data()), static_cast<int>(line.size())));
        const auto [first, end] = InkColumns();
        EXPECT_GE(first, 0);
        EXPECT_LT(first, row.i);
        EXPECT_GT(end, width - row.i);
        EXPECT_LE(end, width);

        // DrawTextW lays the line out by the same measure: right-aligned, its ink ends at the right edge.
        Clear();
        RECT box{0, 0, kFacesWidth, kFacesHeight};
        ASSERT_GT(DrawTextW(dc_, reinterpret_cast<LPCWSTR>(line.data()), static_cast<int>(line.size()), &box,
                            DT_SINGLELINE | DT_RIGHT | DT_NOPREFIX),
                  0);
        const auto [rightFirst, rightEnd] = InkColumns();
        EXPECT_GE(rightFirst, kFacesWidth - width);
        EXPECT_GT(rightEnd, kFacesWidth - row.i);
        RECT measured{0, 0, 0, 0};
        DrawTextW(dc_, reinterpret_cast<LPCWSTR>(line.data()), static_cast<int>(line.size()), &measured,
                  DT_SINGLELINE | DT_CALCRECT | DT_NOPREFIX);
        EXPECT_EQ(measured.right, width);
        SelectObject(dc_, old_);
        DeleteObject(font);
        SelectObject(dc_, bitmap_);
    }
}

// Each character's box (the space before its ink, the ink, the space after) adds up to its advance
// in the face selected.
TEST_F(TextFaces, CharacterBoxesAddUpToTheAdvances) {
    for (const auto& row : kFaces) {
        SCOPED_TRACE(std::string(row.face, row.face + std::char_traits<char16_t>::length(row.face)));
        HFONT font = Select(row.face);
        for (char16_t c : std::u16string_view(u"iWm0 g")) {
            ABC box{};
            INT advance = 0;
            ASSERT_TRUE(GetCharABCWidthsW(dc_, c, c, &box));
            ASSERT_TRUE(GetCharWidth32W(dc_, c, c, &advance));
            EXPECT_EQ(box.abcA + static_cast<int>(box.abcB) + box.abcC, advance) << static_cast<char>(c);
            if (c == u'i') {
                EXPECT_EQ(advance, row.i);
            }
        }
        SelectObject(dc_, old_);
        DeleteObject(font);
        SelectObject(dc_, bitmap_);
    }
}

}  // namespace
}  // namespace tavl
