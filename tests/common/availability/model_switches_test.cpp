// Feature switches, custom-function bits, collation and tray values.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "common/availability/model_switches.h"
#include "common/fixtures/setting_access_fixture.h"
#include "common/settings/setting_access.h"

namespace tavl {
namespace {

// Pins small lookups and rules with tables of cases: which feature switch numbers are on, which
// setting ids answer as custom-function flags, when collation is offered, and which argument of
// the tray call ends up in the setting. The tables concentrate on the edges of each rule, where an
// off-by-one would show.
TEST(ModelFeatureSwitches, OnlySwitchOneIsOn) {
    const struct {
        int n;
        bool on;
    } cases[] = {{-1, false}, {0, false}, {1, true}, {2, false}, {8, false}, {9, false}};
    for (const auto& c : cases) EXPECT_EQ(IsModelFeatureOn(c.n), c.on) << c.n;
}

TEST(CustomFunctionFlags, OnlyTheThirtyTwoBitSettingsAnswer) {
    test::SettingContext settings;
    PrinterContext* context = settings.Context();
    SetItemValue(context, 1296, 1);
    SetItemValue(context, 1327, 1);
    // Setting 1328 holds 1 but lies just past the range 1296 to 1327, so its flag must still read
    // 0. This separates the range check from the stored value.
    SetItemValue(context, 1328, 1);
    const struct {
        uint16_t id;
        int value;
    } cases[] = {{1295, 0}, {1296, 1}, {1297, 0}, {1327, 1}, {1328, 0}, {119, 0}};
    for (const auto& c : cases) EXPECT_EQ(GetCustomFunctionFlag(context, c.id), c.value) << c.id;
}

TEST(Collation, OfferedUnlessTheOnlySortValueIsNone) {
    const struct {
        std::vector<uint32_t> values;
        bool offered;
    } cases[] = {
        {{}, false},
        {{0}, false},
        {{1}, true},
        {{0, 1}, true},
        {{0, 0}, true},
        {{4, 6}, true},
    };
    // Two zeros still count as offered: only an empty list or a single 0 turns collation down. The
    // values are not otherwise examined.
    for (const auto& c : cases) {
        EXPECT_EQ(IsCollateOffered(c.values.data(), static_cast<uint32_t>(c.values.size())), c.offered)
            << c.values.size();
    }
    // A null list is refused even though the count claims one value.
    EXPECT_FALSE(IsCollateOffered(nullptr, 1));
}

TEST(TrayValues, TheReportedValueIsStored) {
    test::SettingContext settings;
    // Of the numbers passed, 10175 is the setting id and 9 the value that must be read back; the 3
    // is not what gets stored.
    SetTrayPaperItem(3, 10175, 9, settings.Context());
    EXPECT_EQ(GetItemValue(settings.Context(), 10175), 9);
}

}  // namespace
}  // namespace tavl
