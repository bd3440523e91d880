// Distributing a bundle source file's per-file sections into the listed preset and quality files,
// and the refresh of the user's lists.
#include <gtest/gtest.h>

#include <string>

#include "common/context/printer_context_open.h"
#include "common/preset_install/bundle_conditions.h"
#include "common/preset_install/user_lists_refresh.h"
#include "common/preset_install/bundle_fixture.h"
#include "common/system/printer_paths.h"

namespace tavl::test {
namespace {

// Tests copying sections from one source INI, named by a bundle, into the preset and quality files
// that the bundle lists, and the refresh of the user's lists in the settings INI. WriteBundle lays
// out the bundle, the source and the listed files in the driver folder, with old values in the
// targets. Each test then runs the distribution and reads the targets back to see which sections
// were replaced and which were kept. The refresh test needs no bundle and works on the settings
// INI alone.
class BundleConditionsTest : public BundleTest {
protected:
    std::u16string InDriver(const char16_t* name) { return driverFolder_ + name; }
    // The bundle "default.tsb" in the driver folder listing P1, P2 and Q1 with conds.ini as source.
    void WriteBundle() {
        const std::string lang = Ansi(language_);
        ASSERT_TRUE(WriteFile(InDriver(u"default.tsb"),
                              "[" + lang + "]\r\nDeficonfiles0=conds.ini\r\nNumDeficonfiles=3\r\n"
                              "Deficonfiles1=.\\P1.tsd\r\nDeficonfiles2=P2.tsd\r\nDeficonfiles3=noextension\r\n"
                              "Defqualityfiles0=conds.ini\r\nNumDefqualityfiles=1\r\nDefqualityfiles1=Q1.tsq\r\n"));
        // A section is matched by its kind followed by the file name, as in conditionP1.tsd. P2
        // has none on purpose, and Q1 has a condition section only to show that quality files do
        // not receive it.
        ASSERT_TRUE(WriteFile(InDriver(u"conds.ini"),
                              "[conditionP1.tsd]\r\nConditionOption0_0=A|B\r\n"
                              "[disableP1.tsd]\r\n" + Ansi(DriverSection()) + "=1\r\n"
                              "[" + lang + "P1.tsd]\r\nsetname=Office\r\n"
                              "[conditionQ1.tsq]\r\nConditionOption0_0=C\r\n"
                              "[" + lang + "Q1.tsq]\r\nqualityname=Fine\r\n"));
        // The old key differs from the one in the source, so a merge of the sections would leave
        // it behind and a replacement removes it.
        ASSERT_TRUE(WriteFile(InDriver(u"P1.tsd"), "[condition]\r\nConditionOption9_9=old\r\n"));
        ASSERT_TRUE(WriteFile(InDriver(u"P2.tsd"), "[condition]\r\nConditionOption0_0=kept\r\n"));
        ASSERT_TRUE(WriteFile(InDriver(u"Q1.tsq"), "[" + lang + "]\r\nqualityname=old\r\n"));
    }
};

TEST_F(BundleConditionsTest, EachListedFileGetsItsOwnSections) {
    WriteBundle();
    ASSERT_TRUE(DistributeConditionsFromBundle(u"default.tsb", context_));
    const std::u16string p1 = InDriver(u"P1.tsd");
    EXPECT_EQ(IniValue(p1, u"condition", u"ConditionOption0_0"), u"A|B");
    EXPECT_EQ(IniValue(p1, u"condition", u"ConditionOption9_9"), u"");  // the section is replaced
    EXPECT_EQ(IniValue(p1, u"disable", DriverSection()), u"1");
    EXPECT_EQ(IniValue(p1, language_, u"setname"), u"Office");
    // No source sections: the file keeps its own.
    EXPECT_EQ(IniValue(InDriver(u"P2.tsd"), u"condition", u"ConditionOption0_0"), u"kept");
    // Quality files take the language section alone.
    const std::u16string q1 = InDriver(u"Q1.tsq");
    EXPECT_EQ(IniValue(q1, language_, u"qualityname"), u"Fine");
    EXPECT_EQ(IniValue(q1, u"condition", u"ConditionOption0_0"), u"");
    // The listed name without an extension is skipped, and no file of that name is filled.
    EXPECT_TRUE(ReadFile(InDriver(u"noextension")).empty());
}

TEST_F(BundleConditionsTest, WithoutSourceFileNothingChanges) {
    WriteBundle();
    // Emptying index 0 takes away the source while the lists of targets stay complete.
    SetIniValue(InDriver(u"default.tsb"), language_, u"Deficonfiles0", u"");
    SetIniValue(InDriver(u"default.tsb"), language_, u"Defqualityfiles0", u"");
    ASSERT_TRUE(DistributeConditionsFromBundle(u"default.tsb", context_));
    EXPECT_EQ(IniValue(InDriver(u"P1.tsd"), u"condition", u"ConditionOption9_9"), u"old");
    EXPECT_EQ(IniValue(InDriver(u"Q1.tsq"), language_, u"qualityname"), u"old");
    // A bundle that does not exist counts as success, since there is nothing to distribute.
    EXPECT_TRUE(DistributeConditionsFromBundle(u"missing.tsb", context_));
}

using RefreshUserListsTest = SettingsFilesTest;

TEST_F(RefreshUserListsTest, MarksThePresetRefreshAndEmptiesKeysTheModelLacks) {
    // The user's value is put in first, so that the empty result below shows a change made by the
    // refresh.
    SetIniValue(SettingsIni(), PrinterSection(), u"MergeKey", u"user value");
    EXPECT_TRUE(RefreshUserLists(printer_, context_));
    EXPECT_EQ(IniValue(SettingsIni(), PrinterSection(), u"PresetRefresh"), u"1");
    EXPECT_EQ(IniValue(SettingsIni(), PrinterSection(), u"MergeKey"), u"");
}

}  // namespace
}  // namespace tavl::test
