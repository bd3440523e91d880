// Radio buttons and check boxes of a page: each shows its setting (a radio button is checked when
// the setting holds its id, a check box when it holds 1, indeterminate at 2), and a click stores the
// button's value through the change path.
#include <gtest/gtest.h>

#include "common/settings/setting_access.h"
#include "common/settings/setting_item.h"
#include "platform/windows/commctrl.h"
#include "ui2k/controls/page_control_ids.h"
#include "ui2k/controls/page_fixture.h"

namespace tavl {
namespace {

using test::kColourRadio;
using test::kEconomyCheck;
using test::kSetupPage;

constexpr uint16_t kMonoRadio = 2019;        // "Black and white"

class CheckButtons : public test::OpenPage {
protected:
    void Refresh() {
        for (uint16_t i = 0; i < page_->controlCount; ++i) RefreshControl(context_, page_, &page_->controls[i]);
    }
    LRESULT Shown(uint16_t id) { return SendMessageW(Control(id).window, BM_GETCHECK, 0, 0); }
};

TEST_F(CheckButtons, ButtonsShowTheirSettingsAndAClickStoresTheButtonsValue) {
    ASSERT_NE(Open(kSetupPage), nullptr);
    ControlRecord& colour = Control(kColourRadio);
    ASSERT_NE(colour.setting, nullptr);
    SetControlOptionValue(context_, &colour, kColourRadio);
    Refresh();
    EXPECT_EQ(Shown(kColourRadio), BST_CHECKED);
    EXPECT_EQ(Shown(kMonoRadio), BST_UNCHECKED);

    SendMessageW(Control(kMonoRadio).window, BM_CLICK, 0, 0);
    EXPECT_EQ(GetControlOptionValue(context_, &colour), kMonoRadio) << "the clicked radio button's id";
    Refresh();
    EXPECT_EQ(Shown(kColourRadio), BST_UNCHECKED);
    EXPECT_EQ(Shown(kMonoRadio), BST_CHECKED);

    ControlRecord& economy = Control(kEconomyCheck);
    ASSERT_NE(economy.setting, nullptr);
    struct Case {
        LONG_PTR value;
        LRESULT shown;
        LONG_PTR afterClick;
    };
    const Case cases[] = {{0, BST_UNCHECKED, 1}, {1, BST_CHECKED, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        SetControlOptionValue(context_, &economy, c.value);
        Refresh();
        EXPECT_EQ(Shown(kEconomyCheck), c.shown);
        SendMessageW(economy.window, BM_CLICK, 0, 0);
        EXPECT_EQ(GetControlOptionValue(context_, &economy), c.afterClick);
    }
}

// A check box whose setting holds 2 shows the indeterminate state (its two-state window becomes a
// three-state one), and a click from there stores 0.
TEST_F(CheckButtons, AValueOfTwoIsIndeterminateAndAClickStoresZero) {
    ASSERT_NE(Open(kSetupPage), nullptr);
    ControlRecord& economy = Control(kEconomyCheck);
    ASSERT_NE(economy.setting, nullptr);
    // A byte-wide copy of the setting, so that it can hold 2.
    economy.setting->typeWord = MakeTypeWord(kValueU8, 1, GetTypeWordSection(economy.setting->typeWord));
    SetControlOptionValue(context_, &economy, 2);
    ASSERT_EQ(GetControlOptionValue(context_, &economy), 2);
    Refresh();
    EXPECT_EQ(Shown(kEconomyCheck), BST_INDETERMINATE);
    SendMessageW(economy.window, BM_CLICK, 0, 0);
    EXPECT_EQ(GetControlOptionValue(context_, &economy), 0);
}

}  // namespace
}  // namespace tavl
