// Tests of the context's change-flag word and its last load status.
#include <gtest/gtest.h>

#include "common/base/load_status.h"
#include "common/settings/change_flags.h"
#include "common/fixtures/setting_access_fixture.h"

namespace tavl {
namespace {

TEST(ChangeFlags, RaiseReplacesTheCodeAndKeepsTheGroups) {
    test::SettingContext settings;
    PrinterContext* context = settings.Context();
    RaiseChangeFlags(context, 0x200138d);
    RaiseChangeFlags(context, 0x2000097b);
    EXPECT_EQ(GetChangeFlags(context), 0x2200097bu);
    RaiseChangeFlags(context, 0x800000);  // a group alone keeps the code
    EXPECT_EQ(GetChangeFlags(context), 0x2280097bu);
    RaiseChangeFlags(context, 0);
    EXPECT_EQ(GetChangeFlags(context), 0u);
}

TEST(ChangeFlags, ClearReachesTheSavedCopiesOnlyForTheTopBits) {
    struct Case {
        uint32_t bits;
        uint32_t word;
        uint32_t saved;
    };
    const Case cases[] = {
        {0x10000000, 0x00800000, 0x00800000},
        {0x00800000, 0x10000000, 0x10800000},
        {0x10800000, 0x00000000, 0x00000000},  // with a top bit, every given bit leaves the copies
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.bits);
        test::SettingContext settings;
        ContextWorkArea& area = settings.WorkArea();
        area.changeFlags = 0x10800000;
        for (uint32_t& saved : area.savedChangeFlags) saved = 0x10800000;
        ClearChangeFlags(settings.Context(), c.bits);
        EXPECT_EQ(area.changeFlags, c.word);
        for (uint32_t saved : area.savedChangeFlags) EXPECT_EQ(saved, c.saved);
    }
}

TEST(ChangeFlags, ContextWithoutWorkAreaReadsZero) {
    PrinterContext bare{};
    RaiseChangeFlags(&bare, 1);
    ClearChangeFlags(&bare, 1);
    SetLoadStatus(&bare, 5);
    EXPECT_EQ(GetChangeFlags(&bare), 0u);
    EXPECT_EQ(GetLoadStatus(&bare), 0u);
    EXPECT_EQ(GetChangeFlags(nullptr), 0u);
}

TEST(LoadStatus, KeepsTheLastValue) {
    test::SettingContext settings;
    SetLoadStatus(settings.Context(), 32);
    EXPECT_EQ(GetLoadStatus(settings.Context()), 32u);
    SetLoadStatus(settings.Context(), 0);
    EXPECT_EQ(GetLoadStatus(settings.Context()), 0u);
}

}  // namespace
}  // namespace tavl
