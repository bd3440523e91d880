// Tests of the regional output paper, the effective output paper and the paper-size sync.
#include <gtest/gtest.h>

#include <cstdint>

#include "common/feature_modules/feature_module.h"
#include "common/feature_modules/feature_module_dispatch.h"
#include "common/feature_modules/feature_module_table.h"
#include "common/feature_modules/utility_notifications.h"
#include "common/paper/paper_size_sync.h"
#include "common/paper/regional_paper.h"
#include "common/settings/setting_access.h"
#include "common/fixtures/setting_access_fixture.h"
#include "common/settings/setting_ids.h"

namespace tavl {
namespace {

// Tests how region, fit type and output-paper settings lead to a paper number, and how the
// paper-size sync turns paper sides into a scale. The fixture installs a module table holding only
// the utility module and loads it, because that module answers whether the small or the large
// regional size applies. The tests then drive everything through settings: the region picks the
// paper family, the effective paper builds on the regional one, and the sync writes both scale
// settings. The sync fixture inherits the same module setup.
constexpr uint16_t kSrcPaperLengthDot = 40;
constexpr uint16_t kSrcPaperWidthDot = 41;
constexpr uint16_t kDstPaperLengthDot = 47;
constexpr uint16_t kDstPaperWidthDot = 48;
constexpr uint16_t kLocaleId = 172;
constexpr uint16_t kDriverType = 242;
constexpr uint16_t kHiddenFunc16 = 365;
constexpr uint16_t kPaperFitType = 611;

// The user-interface library's utility module in its row, the others empty.
constexpr FeatureModule kUtilityOnly[] = {
    {}, {}, {}, {}, {},
    {.privateDataSize = 0, .privateData = nullptr, .OnAction = nullptr, .OnPageMessage = nullptr, .OnNotification = UtilityNotification},
};
constexpr FeatureModuleRows kUtilityTable{kUtilityOnly, kFeatureModuleCount};

class RegionalPaperTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Installing comes before loading, since the modules loaded for the context are taken from
        // the installed table.
        InstallFeatureModuleTable(&kUtilityTable);
        LoadFeatureModules(Context());
    }
    // The install call takes no context, so without this reset the table would stay in place for
    // later tests in the process.
    void TearDown() override { InstallFeatureModuleTable(nullptr); }
    PrinterContext* Context() { return settings_.Context(); }
    void Set(uint16_t id, LONG_PTR value) { SetItemValue(Context(), id, value); }
    LONG_PTR Get(uint16_t id) { return GetItemValue(Context(), id); }
    void SetLetterRegion(bool letter) {
        // With locale 1 and the hidden function off, the driver type alone decides: 1 gives the
        // letter region, 0 the other.
        Set(kDriverType, letter ? 1 : 0);
        Set(kLocaleId, 1);
        Set(kHiddenFunc16, 0);
    }
    test::SettingContext settings_;
};

TEST_F(RegionalPaperTest, LetterRegionIsTheDomesticTestExclusiveOrTheHiddenFunction) {
    struct Case {
        LONG_PTR driverType;
        LONG_PTR locale;
        LONG_PTR hidden;
        int expected;
    };
    // The domestic test holds in these rows only when driver type and locale are both nonzero. For
    // {1, 1, 1} it is true and the hidden function flips it to 0; for {1, 0, 1} it is false and
    // flips to 1.
    const Case cases[] = {
        {0, 0, 0, 0}, {1, 1, 0, 1}, {1, 1, 1, 0}, {1, 0, 1, 1}, {0, 7, 1, 1}, {2, 3, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.driverType << " " << c.locale << " " << c.hidden);
        Set(kDriverType, c.driverType);
        Set(kLocaleId, c.locale);
        Set(kHiddenFunc16, c.hidden);
        EXPECT_EQ(IsLetterPaperRegion(Context()), c.expected);
    }
}

TEST_F(RegionalPaperTest, TheUtilityModuleChoosesTheSizeAndTheRegionTheFamily) {
    struct Case {
        bool letter;
        LONG_PTR fitType;
        int32_t expected;
    };
    // Fit types 2 and 4 select the small size, A4 (9) or Letter (1); the other values here select
    // the large one, A3 (8) or Tabloid (3).
    const Case cases[] = {
        {false, 2, 9}, {false, 4, 9}, {false, 1, 8}, {false, 0, 8}, {false, 3, 8},
        {true, 2, 1},  {true, 4, 1},  {true, 1, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.letter << " " << c.fitType);
        SetLetterRegion(c.letter);
        Set(kPaperFitType, c.fitType);
        EXPECT_EQ(GetRegionalOutputPaper(Context()), c.expected);
    }
    // Without a module to answer, the size word stays 0: the large size.
    UnloadFeatureModules(Context());
    // Fit type 2 gave 9 while the module was loaded, so the 8 below comes from the missing answer
    // and not from the setting.
    Set(kPaperFitType, 2);
    SetLetterRegion(false);
    EXPECT_EQ(GetRegionalOutputPaper(Context()), 8);
}

TEST_F(RegionalPaperTest, EffectiveOutputPaper) {
    SetLetterRegion(false);
    Set(kPaperFitType, 2);  // the small regional paper: A4
    Set(kSettingPaperSize, 11);     // A5
    struct Case {
        LONG_PTR output;
        int32_t expected;
    };
    // Same as source without the fit conditions: dmPaperSize; the regional choices: A4; any other
    // output paper: itself.
    const Case cases[] = {{1024, 11}, {1025, 9}, {1028, 9}, {8, 8}, {1029, 1029}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.output);
        Set(kSettingOutPaperSize, c.output);
        EXPECT_EQ(GetEffectiveOutputPaper(Context()), c.expected);
    }
    Set(kSettingOutPaperSize, 1024);
    // This is why the 1024 row above ends at dmPaperSize 11 instead of the regional A4.
    EXPECT_EQ(ShouldFitToRegionalPaper(Context()), 0);
}

// ---- Paper-size sync ---------------------------------------------------------------------------

class PaperSizeSyncTest : public RegionalPaperTest {
protected:
    void SetPaperSides(LONG_PTR srcWidth, LONG_PTR srcLength, LONG_PTR dstWidth, LONG_PTR dstLength) {
        Set(kSrcPaperWidthDot, srcWidth);
        Set(kSrcPaperLengthDot, srcLength);
        Set(kDstPaperWidthDot, dstWidth);
        Set(kDstPaperLengthDot, dstLength);
        // 77 is neither the fitted 70 nor the reset value 100, so an untouched scale can be told
        // from a written one. Each call restores it for the next case.
        Set(kSettingScaleH, 77);
        Set(kSettingScaleV, 77);
    }
};

TEST_F(PaperSizeSyncTest, ModeOneZoomsToFitOrResetsTheScale) {
    struct Case {
        const char* name;
        LONG_PTR output;
        LONG_PTR scaleOn;
        LONG_PTR scaleType;
        LONG_PTR expected;
    };
    const Case cases[] = {
        {"regional output paper: the smaller ratio", 1025, 0, 0, 70},
        {"fitting scale on another paper", 9, 1, 2, 70},
        {"same as source, scaling off", 1024, 0, 0, 100},
        {"same as source, fixed scale", 1024, 1, 1, 77},
        {"another paper, scaling off", 9, 0, 0, 77},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Set(kSettingOutPaperSize, c.output);
        Set(kSettingFuncSelectScale, c.scaleOn);
        Set(kSettingScaleType, c.scaleType);
        // 3496 / 4960 is 70 % and 5600 / 7016 is 79 %. The smaller ratio goes to both axes, so
        // that the page fits in width and length.
        SetPaperSides(4960, 7016, 3496, 5600);  // widths 70 %, lengths 79 %
        SyncPaperSizeItems(Context(), 1);
        EXPECT_EQ(Get(kSettingScaleH), c.expected);
        EXPECT_EQ(Get(kSettingScaleV), c.expected);
    }
}

TEST_F(PaperSizeSyncTest, ZoomWithASourceWidthOfZeroWritesMinusOne) {
    Set(kSettingOutPaperSize, 1026);
    // The lengths alone would still give 79 %, yet the missing width ratio decides the result for
    // both axes.
    SetPaperSides(0, 7016, 3496, 5600);
    SyncPaperSizeItems(Context(), 1);
    EXPECT_EQ(Get(kSettingScaleH), 0xFFFF);  // -1 in the 16-bit setting
    EXPECT_EQ(Get(kSettingScaleV), 0xFFFF);
}

TEST_F(PaperSizeSyncTest, OtherModesLeaveTheScaleAlone) {
    Set(kSettingOutPaperSize, 1025);
    SetPaperSides(4960, 7016, 3496, 5600);
    // Output paper 1025 with these sides gives 70 in mode 1, so a scale that stays at 77 shows
    // that the mode stops the write.
    for (uint16_t mode : {0, 2, 3, 4, 5}) {
        SyncPaperSizeItems(Context(), mode);
        EXPECT_EQ(Get(kSettingScaleH), 77) << mode;
    }
    // Uses the mode that writes the scale; the check is only that a null context returns normally.
    SyncPaperSizeItems(nullptr, 1);
}

}  // namespace
}  // namespace tavl
