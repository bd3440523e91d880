// The regional rule: locale digit, paper and unit by the country code, and tdmLocaleID.
#include <gtest/gtest.h>

#include "common/context/printer_context.h"
#include "common/module_ini/regional_defaults.h"
#include "common/settings/setting_access.h"
#include "common/settings_files/settings_files_fixture.h"
#include "platform/machine/machine_control.h"

namespace tavl::test {
namespace {

// Checks the regional rule in two steps: first the plain mapping from a country code to locale
// digit, paper and unit, then ApplyLocaleDefaults, which starts from the user's locale and puts
// the results into setting 172 and the work area's common module.
TEST(RegionalDefaultsTest, CountryCodeDecides) {
    struct Case {
        const char16_t* country;
        uint16_t digit;
        uint16_t paper;
        uint16_t unit;
    };
    // An empty code is not an error: it gets the same values as 44 and 358, which are digit 0, A4
    // and millimetres.
    const Case cases[] = {
        {u"55", 5, kPaperLetter, kUnitInch},   {u"44", 0, kPaperA4, kUnitMillimetre},
        {u"20", 2, kPaperLetter, kUnitInch},   {u"1", 1, kPaperLetter, kUnitInch},
        {u"358", 0, kPaperA4, kUnitMillimetre}, {u"", 0, kPaperA4, kUnitMillimetre},
    };
    for (const Case& c : cases) {
        const RegionalDefaults defaults = RegionalDefaultsForCountry(c.country);
        EXPECT_EQ(defaults.localeDigit, c.digit);
        EXPECT_EQ(defaults.paper, c.paper);
        EXPECT_EQ(defaults.unit, c.unit);
    }
}

using ApplyLocaleDefaultsTest = SettingsFilesTest;

TEST_F(ApplyLocaleDefaultsTest, TheUserLocaleSetsTheLocaleIdAndTheCommonValues) {
    machine::SetUserDefaultLcid(0x0416);  // Brazil: country code 55
    ASSERT_TRUE(ApplyLocaleDefaults(context_));
    EXPECT_EQ(GetItemValue(context_, 172), 5);
    EXPECT_EQ(context_->workArea->commonModule.defaultPaper, kPaperLetter);
    // The same context is used again, so the 5 that the first call left in setting 172 must be
    // overwritten with 0.
    machine::SetUserDefaultLcid(0x0809);  // United Kingdom: 44
    ASSERT_TRUE(ApplyLocaleDefaults(context_));
    EXPECT_EQ(GetItemValue(context_, 172), 0);
    EXPECT_EQ(context_->workArea->commonModule.defaultUnit, kUnitMillimetre);
}

}  // namespace
}  // namespace tavl::test
