// The common-module INI: taking over values a driver instance wrote, saving them back, and the
// defaults of a printer's first use from the INI or from the locale.
#include <gtest/gtest.h>

#include <string>

#include "common/context/printer_context.h"
#include "common/module_ini/common_module_ini.h"
#include "common/module_ini/regional_defaults.h"
#include "common/resources/languages.h"
#include "common/settings/setting_ids.h"
#include "common/settings_files/settings_files_fixture.h"
#include "platform/machine/machine_control.h"

namespace tavl::test {
namespace {

constexpr uint16_t kPaperSize = 8;
constexpr uint16_t kLocaleId = 172;
constexpr uint16_t kLogCode = 10003;

class CommonModuleIniTest : public SettingsFilesTest {
protected:
    // The base set-up must run first, because the section and the help language are taken from the
    // printer and context it prepares.
    void SetUp() override {
        SettingsFilesTest::SetUp();
        ini_ = MachineFile(u"TV22J170.ini");
        section_ = PrinterSection();
        helpLanguage_ = GetDriverHelpLanguage(context_);
    }
    void Set(const char16_t* key, const std::u16string& value) { SetIniValue(ini_, section_, key, value); }
    std::u16string Get(const char16_t* key) { return IniValue(ini_, section_, key); }
    std::u16string Number(uint32_t value) { return WideFromUtf8(std::to_string(value)); }
    // Returns a reference into the context's work area, so each call shows what the latest load or
    // save left there.
    CommonModuleValues& Values() { return context_->workArea->commonModule; }

    std::u16string ini_;
    std::u16string section_;
    uint16_t helpLanguage_ = 0;
};

// Adds the conditions one at a time: the file, then the "TavlInstDone" mark. A mark of "0" means
// values are waiting. A successful load sets it to "1", and the second load therefore refuses.
TEST_F(CommonModuleIniTest, LoadTakesOverValuesOnlyOnce) {
    EXPECT_FALSE(LoadCommonModuleValues(nullptr, context_));  // no file
    Set(u"DispLang", u"3");
    EXPECT_FALSE(LoadCommonModuleValues(nullptr, context_));  // "TavlInstDone" absent
    Set(u"TavlInstDone", u"0");
    Set(u"DefPaper", u"1");
    Set(u"DefUnit", u"1");
    Set(u"UserCode", u"1");
    Set(u"UserCodeFIX", u"1");
    Set(u"UserCodeString", u"AB12CD34EF");
    ASSERT_TRUE(LoadCommonModuleValues(nullptr, context_));
    EXPECT_EQ(Values().displayLanguage, 3);
    EXPECT_EQ(Values().defaultPaper, 1);
    EXPECT_EQ(Values().defaultUnit, 1);
    EXPECT_EQ(Values().userCodeInUse, 1);
    EXPECT_EQ(Values().userCodeFixed, 1);
    EXPECT_EQ(std::u16string(Values().userCode), u"AB12CD34");  // at most 8 characters
    EXPECT_EQ(Get(u"TavlInstDone"), u"1");
    EXPECT_FALSE(LoadCommonModuleValues(nullptr, context_));
}

// Without "DispLang" the load fails as a whole and leaves the mark at "0", so the values can still
// be taken over once the language is there.
TEST_F(CommonModuleIniTest, LoadNeedsTheLanguage) {
    Set(u"TavlInstDone", u"0");
    Set(u"DefPaper", u"1");
    EXPECT_FALSE(LoadCommonModuleValues(nullptr, context_));
    EXPECT_EQ(Get(u"TavlInstDone"), u"0");
}

// The locale decides the locale setting (5 for Brazil) and the unit (inch), but not the paper. The
// chosen defaults are also written to the INI, where "9" is A4.
TEST_F(CommonModuleIniTest, FirstRunWithoutIniTakesTheLocaleButAlwaysA4) {
    machine::SetUserDefaultLcid(0x0416);  // Brazil: country code 55
    Set(u"DispLang", u"3");               // present, but not marked as written by a driver instance
    ApplyFirstRunDefaults(nullptr, context_);
    EXPECT_EQ(GetItemValue(context_, kLocaleId), 5);
    EXPECT_EQ(GetItemValue(context_, kSettingDisplayUnit), kUnitInch);
    EXPECT_EQ(GetItemValue(context_, kPaperSize), kPaperA4);
    EXPECT_EQ(Get(u"DefPaper"), u"9");
    EXPECT_EQ(Get(u"DefUnit"), u"1");
    // The driver's help file decides the language.
    ASSERT_NE(helpLanguage_, 0);
    // The help language goes to both language settings and replaces the "3" written above, since
    // that value carried no mark.
    EXPECT_EQ(GetItemValue(context_, kSettingLanguageId), helpLanguage_);
    EXPECT_EQ(GetItemValue(context_, kSettingDspLanguageId), helpLanguage_);
    EXPECT_EQ(Get(u"DispLang"), Number(helpLanguage_));
}

// With the mark at "0" the user code and the unit come from the INI. The paper does not: "1"
// (Letter) is replaced by A4, in the setting and in the file.
TEST_F(CommonModuleIniTest, FirstRunTakesTheUserCodeAndUnitFromTheIni) {
    machine::SetUserDefaultLcid(0x0809);  // United Kingdom: 44
    Set(u"TavlInstDone", u"0");
    Set(u"DispLang", Number(helpLanguage_));
    Set(u"DefPaper", u"1");
    Set(u"DefUnit", u"1");
    Set(u"UserCode", u"1");
    Set(u"UserCodeString", u"AB12");
    ApplyFirstRunDefaults(nullptr, context_);
    EXPECT_EQ(GetItemValue(context_, kSettingLogCodeUse), 1);
    EXPECT_EQ(Text(context_, kLogCode), u"AB12");
    EXPECT_EQ(GetItemValue(context_, kSettingDisplayUnit), 1);
    EXPECT_EQ(GetItemValue(context_, kLocaleId), 0);
    EXPECT_EQ(GetItemValue(context_, kPaperSize), kPaperA4);
    EXPECT_EQ(Get(u"DefPaper"), u"9");
    EXPECT_EQ(Get(u"TavlInstDone"), u"1");
}

TEST_F(CommonModuleIniTest, SaveWritesTheSettingsAndTakesThemBack) {
    struct Case {
        LONG_PTR locale;
        const char16_t* paper;
    };
    // The saved paper follows from the locale setting and not from the paper size setting: 2 and 5
    // give "1" (Letter), 0 and 3 give "9" (A4).
    for (const Case& c : {Case{2, u"1"}, Case{0, u"9"}, Case{5, u"1"}, Case{3, u"9"}}) {
        SetItemValue(context_, kSettingLanguageId, 2);
        SetItemValue(context_, kSettingDisplayUnit, 1);
        SetItemValue(context_, kLocaleId, c.locale);
        ASSERT_TRUE(SaveCommonModuleValues(nullptr, context_));
        EXPECT_EQ(Get(u"DispLang"), u"2");
        EXPECT_EQ(Get(u"DefPaper"), c.paper) << c.locale;
        EXPECT_EQ(Get(u"DefUnit"), u"1");
        EXPECT_EQ(Get(u"TavlInstDone"), u"1");
        // Nothing here calls the load, so the save itself must have brought the values back into
        // the work area.
        EXPECT_EQ(Values().displayLanguage, 2);
    }
}

// The first argument names the INI section, and null stands for the printer's own. The load reads
// and marks "Other", so the printer's section still has no "TavlInstDone".
TEST_F(CommonModuleIniTest, SectionSourceNamesTheSection) {
    SetIniValue(ini_, u"Other", u"TavlInstDone", u"0");
    SetIniValue(ini_, u"Other", u"DispLang", u"4");
    ASSERT_TRUE(LoadCommonModuleValues(u"Other", context_));
    EXPECT_EQ(Values().displayLanguage, 4);
    EXPECT_EQ(Get(u"TavlInstDone"), u"");
}

}  // namespace
}  // namespace tavl::test
