// The Setup page drawn as a PNG with its check box and radio buttons in each state (unchecked,
// checked, indeterminate, disabled, focused): each state draws the box differently. The pictures
// are kept in TAVL_PICTURE_DIR when that is set, as "controls_<state>.png".
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "common/settings/setting_access.h"
#include "common/settings/setting_item.h"
#include "platform/windows/commctrl.h"
#include "platform/windows/window_picture_control.h"
#include "support/png_reading.h"
#include "ui2k/controls/page_control_ids.h"
#include "ui2k/controls/page_fixture.h"

namespace tavl {
namespace {

using test::kColourRadio;
using test::kEconomyCheck;
using test::kSetupPage;

class ControlPictures : public test::OpenPage {
protected:
    // The page's picture as PNG bytes read back: its pixels, kept when asked.
    std::vector<uint32_t> PagePicture(const std::string& state) {
        const char* keep = std::getenv("TAVL_PICTURE_DIR");
        const std::string folder = keep ? keep : machine_.Root().c_str();
        const std::string path = folder + "/controls_" + state + ".png";
        HBITMAP picture = machine::PaintWindowPicture(page_->window);
        EXPECT_NE(picture, nullptr);
        const bool saved = picture && machine::SaveBitmapPicture(picture, path);
        if (picture) DeleteObject(picture);
        EXPECT_TRUE(saved) << path;
        const auto png = test::ReadPng(path);
        EXPECT_TRUE(png.has_value()) << path;
        return png ? png->pixels : std::vector<uint32_t>{};
    }
};

TEST_F(ControlPictures, EachStateOfTheButtonsDrawsDifferently) {
    ASSERT_NE(Open(kSetupPage), nullptr);
    ShowWindow(page_->window, SW_SHOW);
    ControlRecord& economy = Control(kEconomyCheck);
    ASSERT_NE(economy.setting, nullptr);
    economy.setting->typeWord = MakeTypeWord(kValueU8, 1, GetTypeWordSection(economy.setting->typeWord));
    const auto show = [&](LONG_PTR value) {
        SetControlOptionValue(context_, &economy, value);
        RefreshControl(context_, page_, &economy);
    };
    show(0);
    const auto unchecked = PagePicture("unchecked");
    show(1);
    const auto checked = PagePicture("checked");
    show(2);
    const auto indeterminate = PagePicture("indeterminate");
    show(1);
    EnableWindow(economy.window, FALSE);
    const auto disabled = PagePicture("disabled");
    EnableWindow(economy.window, TRUE);
    SetControlOptionValue(context_, &Control(kColourRadio), kColourRadio);
    RefreshControl(context_, page_, &Control(kColourRadio));
    SetFocus(Control(kColourRadio).window);
    const auto focused = PagePicture("focused");

    ASSERT_FALSE(unchecked.empty());
    EXPECT_NE(unchecked, checked);
    EXPECT_NE(checked, indeterminate);
    EXPECT_NE(unchecked, indeterminate);
    EXPECT_NE(checked, disabled) << "a disabled box is drawn in grey";
    EXPECT_EQ(unchecked.size(), focused.size());
}

}  // namespace
}  // namespace tavl
