// The model's option rules: resolution after a print-quality change, the default other-information
// text, the one-step option count, and the small per-model answers.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "common/fixtures/setting_access_fixture.h"
#include "common/model_tables/model_option_rules.h"
#include "common/settings/setting_access.h"

namespace tavl {
namespace {

// These tests run the model's option rules against a printer context and check what they leave
// behind. The fixture's Get and Set reach settings by number through that context, so a
// table-driven test writes its inputs, calls one rule and reads the result back. One context
// serves all rows of such a test, which is why each row sets its starting values again. The
// pass-mode request and the one-step state travel outside the settings, in the work area and in a
// caller's variable.
constexpr uint16_t kMediaType = 54;
constexpr uint16_t kResolutionBoth = 152;
constexpr uint16_t kReducedToneLevel = 168;
constexpr uint16_t kDriverType = 242;
constexpr uint16_t kPassMode = 398;
constexpr uint16_t kPrinterMemory = 10012;
constexpr uint16_t kOneStepSource = 10023;
constexpr uint16_t kOneStepCount = 10110;
constexpr uint16_t kOther = 10274;

class OptionRules : public ::testing::Test {
protected:
    LONG_PTR Get(uint16_t id) { return GetItemValue(settings_.Context(), id); }
    void Set(uint16_t id, LONG_PTR value) { SetItemValue(settings_.Context(), id, value); }
    // The setting's value is taken as the address of a zero-terminated string, so this suits just
    // a setting that holds such a pointer, not a number.
    std::string Text(uint16_t id) { return reinterpret_cast<const char*>(Get(id)); }

    test::SettingContext settings_;
};

// At 300 a resolution of 1 becomes 35 while 34 is kept, and at 600 a 1 becomes 36 while 17 is
// kept. The tone level of 1 survives just in the 300 rows; at 400 the resolution is untouched, yet
// the level still drops to 0.
TEST_F(OptionRules, ResolutionFollowsTheDpi) {
    struct Case {
        LONG_PTR dpi;
        LONG_PTR resolutionBefore;
        LONG_PTR resolutionAfter;
        LONG_PTR toneLevelAfter;  // from 1
    } cases[] = {
        {150, 1, 33, 0},
        {300, 1, 35, 1},
        {300, 34, 34, 1},
        {600, 1, 36, 0},
        {600, 17, 17, 0},
        {1200, 1, 37, 0},
        {400, 5, 5, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dpi);
        Set(kResolutionBoth, c.resolutionBefore);
        Set(kReducedToneLevel, 1);
        ApplyResolutionRules(settings_.Context(), c.dpi);
        EXPECT_EQ(Get(kResolutionBoth), c.resolutionAfter);
        EXPECT_EQ(Get(kReducedToneLevel), c.toneLevelAfter);
    }
}

TEST_F(OptionRules, APendingPassModeRequestIsAppliedOnceThenCleared) {
    struct Case {
        uint32_t request;
        LONG_PTR media;
        LONG_PTR passMode;    // from 9
        LONG_PTR resolution;  // from 5, with a dpi that leaves it
        uint32_t requestAfter;
    } cases[] = {
        {1, 257, 2, 5, 0},
        {1, 276, 2, 5, 0},
        {1, 3, 0, 36, 0},
        {1, 1, 0, 5, 0},
        {2, 3, 1, 5, 0},
        {3, 3, 2, 5, 0},
        {4, 257, 3, 5, 0},
        {5, 3, 4, 17, 0},
        {5, 257, 4, 5, 0},
        {0x10002, 3, 1, 5, 0},  // the kind is the low 16 bits
        {0, 3, 9, 5, 0},        // no request
        {6, 3, 9, 5, 6},        // not a pass-mode kind: left pending
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.request);
        SCOPED_TRACE(c.media);
        // Applying a request sets the whole word to 0, so it must be written again for each row.
        // For 0x10002 the low half is 2, giving pass mode 1 as a plain 2 does, and the high half
        // is cleared too.
        settings_.WorkArea().resolutionRuleCode = c.request;
        Set(kMediaType, c.media);
        Set(kPassMode, 9);
        Set(kResolutionBoth, 5);
        ApplyResolutionRules(settings_.Context(), 400);
        EXPECT_EQ(Get(kPassMode), c.passMode);
        EXPECT_EQ(Get(kResolutionBoth), c.resolution);
        EXPECT_EQ(settings_.WorkArea().resolutionRuleCode, c.requestAfter);
    }
}

TEST_F(OptionRules, DefaultOtherInfoByDriverTypeAndMemory) {
    struct Case {
        LONG_PTR driverType;
        LONG_PTR memory;
        const char* text;
    } cases[] = {
        {0, 48, "8303890207d014"},
        {0, 32, "8303890007d005"},
        {0, 64, "8303890107d00a"},
        {1, 0, "8302890207d014"},
        {1, 64, "8302890107d00a"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        char leftOver[33] = "left over text, longer than 14";  // the field's whole size
        // The setting takes the buffer's address, so the buffer has to outlive both the fill and
        // the read below. Its old text is longer than the 14 characters expected, so a missing
        // terminator would show as a tail in the comparison.
        Set(kOther, reinterpret_cast<LONG_PTR>(leftOver));
        Set(kDriverType, c.driverType);
        Set(kPrinterMemory, c.memory);
        FillDefaultOtherInfo(settings_.Context());
        EXPECT_EQ(Text(kOther), c.text);
    }
}

TEST_F(OptionRules, OneStepOptionCountFromTheDeviceCodesOfOneReply) {
    struct Case {
        uint16_t setting;
        std::vector<uint32_t> codes;
        LONG_PTR count;
        uint32_t state;
    } cases[] = {
        {kOneStepSource, {106, 105}, 2, 2},
        {kOneStepSource, {105, 106}, 2, 2},
        {kOneStepSource, {30}, 1, 1},
        {kOneStepSource, {105, 30}, 1, 1},
        {kOneStepSource, {7, 12}, 0, 0},
        {10024, {105, 106}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setting);
        Set(kOneStepCount, 0);
        // The state is carried across the codes of one row and starts afresh for the next. Codes
        // 105 and 106 reach 2 in either order, while 105 then 30 ends at 1.
        uint32_t state = 0;
        for (uint32_t code : c.codes) SetOneStepOptionNum(c.setting, code, &state, settings_.Context());
        EXPECT_EQ(Get(kOneStepCount), c.count);
        EXPECT_EQ(state, c.state);
    }
}

TEST_F(OptionRules, MachineTypeBitsAreTheByteOfSettings234To241) {
    EXPECT_EQ(DmGetMachineTypeBits(settings_.Context()->devMode), 0);
    Set(234, 1);
    Set(236, 1);
    Set(241, 1);
    // Setting 234 gives bit 0, 236 bit 2 and 241 bit 7, so the byte is 1 + 4 + 128 = 133, or 0x85.
    EXPECT_EQ(DmGetMachineTypeBits(settings_.Context()->devMode), 0x85);
    EXPECT_EQ(DmGetMachineTypeBits(nullptr), 0);
}

TEST(ModelHooks, SheetChangeAndSentinelAnswers) {
    EXPECT_FALSE(MarksSheetChanged(1020));
    EXPECT_FALSE(MarksSheetChanged(1025));
    EXPECT_TRUE(MarksSheetChanged(1001));
    EXPECT_TRUE(MarksSheetChanged(0));
    EXPECT_FALSE(IsSentinelTextSetting(10274));
}

}  // namespace
}  // namespace tavl
