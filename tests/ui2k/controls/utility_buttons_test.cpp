// The utility buttons of the Utility page drawn through WM_DRAWITEM: the pictures of their item sit
// in the square left of the title, centred on it, and a picture larger than the square is cut to it.
#include <gtest/gtest.h>

#include <algorithm>

#include "common/model_tables/page_control_kind_data.h"
#include "common/rules/rules_items.h"
#include "ui2k/controls/page_fixture.h"

namespace tavl {
namespace {

constexpr uint16_t kUtilityPage = 1004;
constexpr uint16_t kStatusButton = 2101;
constexpr uint16_t kGuidePictureKey = 276;    // the Manual button's item: the 16 x 16 guide picture
constexpr uint16_t kQualityPictureKey = 267;  // the quality picture's item: 96 x 48 pictures

class UtilityButtons : public test::OpenPage {
protected:
    // The button drawn into a memory bitmap of its client size; the bitmap's pixels, row by row.
    std::vector<COLORREF> Draw(ControlRecord& button, const RECT& client) {
        HDC dc = CreateCompatibleDC(nullptr);
        HBITMAP bitmap = CreateCompatibleBitmap(dc, client.right, client.bottom);
        HGDIOBJ old = SelectObject(dc, bitmap);
        DRAWITEMSTRUCT item{ODT_BUTTON, button.controlId, 0, ODA_DRAWENTIRE, 0, button.window, dc, client, 0};
        EXPECT_EQ(DispatchControlMessage(context_, page_, &button, WM_DRAWITEM, button.controlId,
                                         reinterpret_cast<LPARAM>(&item)),
                  1);
        std::vector<COLORREF> pixels;
        for (int y = 0; y < client.bottom; ++y)
            for (int x = 0; x < client.right; ++x) pixels.push_back(GetPixel(dc, x, y));
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
        return pixels;
    }
};

TEST_F(UtilityButtons, TheItemsPictureIsCentredInTheSquareLeftOfTheTexts) {
    ASSERT_NE(Open(kUtilityPage), nullptr);
    ControlRecord& button = Control(kStatusButton);
    ASSERT_NE(GetKindData(&button, kKindDataUtilityButton), nullptr) << "a utility button";
    RECT client{};
    ASSERT_TRUE(GetClientRect(button.window, &client));
    const int height = client.bottom;
    ASSERT_GT(client.right, 2 * height);
    SetControlImageItem(context_, &button, ImageRecord{});
    const std::vector<COLORREF> plain = Draw(button, client);

    struct Case {
        uint16_t itemKey;
        bool fits;  // the picture fits the square: it shows whole, centred on the square's middle
    };
    for (const Case& c : {Case{kGuidePictureKey, true}, Case{kQualityPictureKey, false}}) {
        SCOPED_TRACE(c.itemKey);
        const ImageRecord item = FindImageItemByKey(context_, c.itemKey);
        ASSERT_TRUE(item);
        SetControlImageItem(context_, &button, item);
        const std::vector<COLORREF> drawn = Draw(button, client);
        RECT changed = {client.right, height, -1, -1};  // right and bottom included
        int count = 0;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < client.right; ++x) {
                const size_t at = static_cast<size_t>(y) * client.right + x;
                if (drawn[at] == plain[at]) continue;
                ++count;
                changed = {std::min<LONG>(changed.left, x), std::min<LONG>(changed.top, y),
                           std::max<LONG>(changed.right, x), std::max<LONG>(changed.bottom, y)};
            }
        }
        EXPECT_GT(count, 20) << "the picture is drawn";
        // Within the square left of the texts, inside the two-pixel bevel.
        EXPECT_GE(changed.left, 2);
        EXPECT_GE(changed.top, 2);
        EXPECT_LT(changed.right, height);
        EXPECT_LT(changed.bottom, height - 2);
        if (c.fits) {
            EXPECT_NEAR(changed.left + changed.right, height, 3) << "centred across the square";
            EXPECT_NEAR(changed.top + changed.bottom, height, 3) << "centred up and down";
        }
    }
    SetControlImageItem(context_, &button, ImageRecord{});
}

}  // namespace
}  // namespace tavl
