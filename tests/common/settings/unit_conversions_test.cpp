// Tests of the length conversions between dots and the display units: exact integer results.
#include <gtest/gtest.h>

#include <cstdint>

#include "common/settings/unit_conversions.h"

namespace tavl {
namespace {

TEST(UnitConversions, TwoStepDivisionsGiveTheExactRoundedDownResults) {
    struct Case {
        const char* name;
        uint32_t (*convert)(uint32_t, uint32_t);
        uint32_t x;
        uint32_t dpi;
        uint32_t expected;
    };
    const Case cases[] = {
        {"dots to 0.1 mm", DotsToTenthMm, 1200, 1200, 254},
        {"dots to 0.1 mm, remainder rounded down", DotsToTenthMm, 4250, 1200, 899},
        {"dots to 0.1 mm, no dpi", DotsToTenthMm, 1200, 0, 0},
        // One step (x * 254 / dpi) would overflow 32 bits here.
        {"dots to 0.1 mm, large", DotsToTenthMm, 4000000000u, 1200, 846666666},
        {"dots to 0.01 inch", DotsToHundredthInch, 1200, 1200, 100},
        {"dots to 0.01 inch at 600", DotsToHundredthInch, 1205, 600, 200},
        {"dots to 0.01 inch, no dpi", DotsToHundredthInch, 1200, 0, 0},
        {"0.1 mm to dots", TenthMmToDots, 254, 1200, 1200},
        {"0.1 mm to dots, remainder rounded down", TenthMmToDots, 900, 1200, 4251},
        {"0.01 inch to dots", HundredthInchToDots, 850, 1200, 10200},
        {"0.01 inch to dots at 600", HundredthInchToDots, 850, 600, 5100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.convert(c.x, c.dpi), c.expected);
    }
}

TEST(UnitConversions, RescaleAndScalePercent) {
    EXPECT_EQ(RescaleValue(4251, 1200, 600), 2125u);
    EXPECT_EQ(RescaleValue(601, 600, 1200), 1202u);
    EXPECT_EQ(RescaleValue(4000000000u, 1200, 1200), 4000000000u);  // no overflow on the way
    EXPECT_EQ(RescaleValue(100, 0, 1200), 0u);
    EXPECT_EQ(RescaleValue(100, 1200, 0), 0u);
    EXPECT_EQ(ScalePercent(4760, 100, 4960), 95);
    EXPECT_EQ(ScalePercent(-300, 100, 200), -150);
    EXPECT_EQ(ScalePercent(5, 100, 0), -1);
}

TEST(UnitConversions, DisplayToDeviceStepsDownToAnEvenValueThatShowsNoMore) {
    struct Case {
        uint32_t flags;
        int32_t display;
        int32_t dpi;
        int32_t expected;
    };
    const Case cases[] = {
        {kUnitTenthMm, 900, 1200, 4250},  // 4251 is odd; 4250 shows as 899
        {kUnitTenthMm, 254, 1200, 1200},
        {kUnitTenthMm, 2160, 1200, 10204},
        {kUnitTenthMm, 900, 600, 2125},  // 4250 at 1200 dpi, rescaled
        {kUnitTenthMm, 0, 1200, 0},
        {kUnitHundredthInch, 355, 1200, 4260},
        {kUnitHundredthInch, 850, 600, 5100},
        {0, 900, 1200, 0},  // not a display unit
        {3, 900, 1200, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.flags << " " << c.display << " " << c.dpi);
        EXPECT_EQ(DisplayToDeviceUnits(c.flags, c.display, c.dpi), c.expected);
    }
}

TEST(UnitConversions, DeviceToDisplayGivesTheSmallestCoveringDisplayValue) {
    struct Case {
        uint32_t flags;
        int32_t device;
        int32_t dpi;
        int32_t expected;
    };
    const Case cases[] = {
        {kUnitTenthMm, 1200, 1200, 254},
        {kUnitTenthMm, 4250, 1200, 900},    // 899 covers only 4247
        {kUnitTenthMm, 10204, 1200, 2160},  // 2159 covers only 10200
        {kUnitTenthMm, 4251, 1200, 900},
        {kUnitTenthMm, 2125, 600, 900},     // 4250 at 1200 dpi
        {kUnitHundredthInch, 4250, 1200, 355},
        {kUnitHundredthInch, 10200, 1200, 850},
        {kUnitHundredthInch, 10204, 1200, 851},
        {kUnitTenthMm, 1200, 0, 0},  // no resolution
        {0, 1200, 1200, 0},
        {3, 1200, 1200, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.flags << " " << c.device << " " << c.dpi);
        EXPECT_EQ(DeviceToDisplayUnits(c.flags, c.device, c.dpi), c.expected);
    }
}

// A negative device value read from a device mode is a huge unsigned length: the search for the
// covering display value must still end at once.
TEST(UnitConversions, DeviceToDisplayEndsForValuesNoDisplayValueCovers) {
    EXPECT_EQ(DeviceToDisplayUnits(kUnitTenthMm, -1, 1200), static_cast<int32_t>(909101411u));
    EXPECT_EQ(DeviceToDisplayUnits(kUnitHundredthInch, -1, 1200), static_cast<int32_t>(357913942u));
}

}  // namespace
}  // namespace tavl
