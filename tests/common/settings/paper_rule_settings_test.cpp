// Tests of the page control each pointed-to setting is shown in, and of the authentication texts
// that are filled in.
#include <gtest/gtest.h>

#include "common/settings/authentication_fields.h"
#include "common/settings/item_page_controls.h"
#include "common/settings/setting_access.h"
#include "common/settings/setting_lookup.h"
#include "common/settings/setting_text.h"
#include "common/fixtures/setting_access_fixture.h"

namespace tavl {
namespace {

TEST(ItemPageControls, EachSettingFindsItsRow) {
    struct Case {
        uint16_t setting;
        int16_t page;
        int16_t control;
    };
    const Case cases[] = {
        {13, 1001, 2028}, {54, 1001, 2003}, {53, 9999, 9999}, {8, 1002, 2041},
        {46, 1002, 2050}, {209, 1001, 2006}, {37, 1001, 2023},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setting);
        const ItemPageControlRow* row = FindItemPageControl(c.setting);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->pageId, c.page);
        EXPECT_EQ(row->controlId, c.control);
    }
    EXPECT_EQ(FindItemPageControl(0), nullptr);
    EXPECT_EQ(FindItemPageControl(12), nullptr);
}

constexpr uint16_t kAuthenticationMode = 10354;
constexpr uint16_t kSecureMode = 10355;

TEST(AuthenticationFields, ReportsTheFilledTextsTheMaskAsksFor) {
    struct Case {
        const char* name;
        LONG_PTR mode;
        LONG_PTR secure;
        const char16_t* user;
        const char16_t* password;
        const char16_t* key;
        uint32_t mask;
        uint32_t expected;
    };
    const Case cases[] = {
        {"authentication off", 0, 1, u"u", u"p", u"k", 7, 0},
        {"all filled", 1, 1, u"u", u"p", u"k", 7, 7},
        {"mask limits", 1, 1, u"u", u"p", u"k", 2, 2},
        {"network key needs secure mode", 1, 0, u"u", u"p", u"k", 7, 3},
        {"empty texts", 1, 1, u"", u"p", u"", 7, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::SettingContext settings;
        PrinterContext* context = settings.Context();
        SetItemValue(context, kAuthenticationMode, c.mode);
        SetItemValue(context, kSecureMode, c.secure);
        ASSERT_NE(SetItemText(context, FindSettingItem(context, 1027), c.user), nullptr);
        ASSERT_NE(SetItemText(context, FindSettingItem(context, 1028), c.password), nullptr);
        ASSERT_NE(SetItemText(context, FindSettingItem(context, 1029), c.key), nullptr);
        EXPECT_EQ(GetAuthenticationFieldsPresent(context, c.mask), c.expected);
    }
}

}  // namespace
}  // namespace tavl
