// The values a list setting of the sample model offers.
#include <gtest/gtest.h>

#include "common/cross_driver/available_values.h"
#include "common/fixtures/sample_context_fixture.h"

namespace tavl {
namespace {

using AvailableItemValues = test::SampleContext;

TEST_F(AvailableItemValues, ListItemsGiveTheirStoredValues) {
    uint16_t values[8] = {};
    ASSERT_EQ(GetAvailableItemValues(context_, nullptr, 38), 2);  // tdmDstResolutionW: 600 and 1200 dpi
    ASSERT_EQ(GetAvailableItemValues(context_, values, 38), 2);
    EXPECT_EQ(values[0], 600);
    EXPECT_EQ(values[1], 1200);
}

TEST_F(AvailableItemValues, OtherItemsGiveNone) {
    EXPECT_EQ(GetAvailableOutputTrays(context_, nullptr), -1) << "the sample model has no output tray item";
    EXPECT_EQ(GetAvailableItemValues(context_, nullptr, 58), -1) << "a Boolean item";
    EXPECT_EQ(GetAvailableItemValues(context_, nullptr, 89), -1) << "a Numeric item";
    EXPECT_EQ(GetAvailableItemValues(context_, nullptr, 0), -1);
    EXPECT_EQ(GetAvailableItemValues(context_, nullptr, 9999), -1) << "no setting";
}

}  // namespace
}  // namespace tavl
