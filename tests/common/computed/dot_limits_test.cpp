// The dot limits of the page at the chosen resolution, the resolution cap, and the large output
// paper test.
#include <gtest/gtest.h>

#include <vector>

#include "common/computed/computed_settings.h"
#include "common/computed/dot_limits.h"
#include "common/fixtures/setting_access_fixture.h"
#include "common/settings/setting_access.h"

namespace tavl {
namespace {

// Checks whether a page, counted in dots, stays inside the limit of 30708 per side, and what
// follows from that for the resolution. The first tests compare the source and output paper with
// the limit. The next ones check the cap that results, the resolution check in item 751 and the
// settings the cap call rewrites. The last test is separate and judges the output paper by its
// size in tenths of a millimetre. The cases run in contexts of their own, so they list only the
// settings they need.
struct ChosenSetting {
    uint16_t id;
    LONG_PTR value;
};

void Apply(PrinterContext* context, const std::vector<ChosenSetting>& settings) {
    for (const ChosenSetting& setting : settings) SetItemValue(context, setting.id, setting.value);
}

struct LimitCase {
    const char* name;
    std::vector<ChosenSetting> settings;
    bool expected;
};

TEST(DotLimits, SourcePaperScaledOrMultipliedByAPoster) {
    // The limit applies after scaling. A length of 16000 at 200% becomes 32000 and fails, but with
    // 87 = 0 the length takes the 50% of setting 90 and becomes 8000, which passes. A poster of 1
    // doubles the shorter side: 16000 x 12000 becomes 16000 x 24000 and fits, while a square of
    // 16000 grows to 32000 in length and does not.
    const LimitCase cases[] = {
        {"at the limit", {{40, 30708}, {41, 30708}}, true},
        {"length one dot over", {{40, 30709}, {41, 100}}, false},
        {"width one dot over", {{40, 100}, {41, 30709}}, false},
        {"scaled 200% with both sides from tdmScaleH", {{40, 16000}, {41, 1000}, {55, 1}, {87, 1}, {89, 200}, {90, 50}}, false},
        {"scaled by tdmScaleV for the length", {{40, 16000}, {41, 1000}, {55, 1}, {87, 0}, {89, 200}, {90, 50}}, true},
        {"fit-to-paper scaling is not applied", {{40, 16000}, {41, 1000}, {55, 1}, {87, 2}, {89, 200}}, true},
        {"poster of 2 x 2", {{40, 16000}, {41, 12000}, {56, 1}, {91, 9}, {92, 32770}}, false},
        {"poster of 1 doubles the shorter side", {{40, 16000}, {41, 12000}, {56, 1}, {91, 9}, {92, 32769}}, true},
        {"poster of 1 doubles the length of a square", {{40, 16000}, {41, 16000}, {56, 1}, {91, 9}, {92, 32769}}, false},
        {"a layout that is no poster", {{40, 16000}, {41, 12000}, {56, 1}, {91, 8}, {92, 32770}}, true},
    };
    for (const LimitCase& c : cases) {
        SCOPED_TRACE(c.name);
        test::SettingContext settings;
        Apply(settings.Context(), c.settings);
        EXPECT_EQ(IsSourcePaperWithinDotLimit(settings.Context()), c.expected);
    }
}

TEST(DotLimits, OutputPaperComparedUnsigned) {
    const LimitCase cases[] = {
        {"at the limit", {{47, 30708}, {48, 30708}}, true},
        {"length over", {{47, 30709}, {48, 100}}, false},
        {"width over", {{47, 100}, {48, 30709}}, false},
        {"a negative length is huge", {{47, -1}, {48, 100}}, false},
    };
    for (const LimitCase& c : cases) {
        SCOPED_TRACE(c.name);
        test::SettingContext settings;
        Apply(settings.Context(), c.settings);
        EXPECT_EQ(IsDestPaperWithinDotLimit(settings.Context()), c.expected);
    }
}

struct CapCase {
    const char* name;
    std::vector<ChosenSetting> settings;
    int flag;
    LONG_PTR expectedCap;
    int expected751;
};

TEST(DotLimits, ResolutionCapAndTheResolutionCheck) {
    // A cap of 0 means that no reduction is needed, and 600 is the resolution to fall back to. The
    // first case gets 0 even with sides of 40000, so the dot limit matters only above 600 dpi.
    const CapCase cases[] = {
        {"600 dpi fits whatever the page", {{14, 600}, {38, 600}, {40, 40000}, {41, 40000}}, 0, 0, 1},
        {"1200 dpi over the limit", {{14, 1200}, {38, 1200}, {40, 40000}, {41, 9000}}, 0, 600, 0},
        {"1200 dpi within the limit", {{14, 1200}, {38, 1200}, {40, 14000}, {41, 9900}}, 0, 0, 1},
        {"output paper over the limit", {{14, 1200}, {38, 1200}, {47, 30709}}, 0, 600, 0},
        // With the flag the print quality follows the horizontal resolution first.
        {"flag: resolution 600 wins over quality 1200", {{14, 1200}, {38, 600}, {40, 40000}}, 1, 0, 1},
    };
    for (const CapCase& c : cases) {
        SCOPED_TRACE(c.name);
        test::SettingContext settings;
        Apply(settings.Context(), c.settings);
        EXPECT_EQ(GetResolutionCap(settings.Context(), c.flag), c.expectedCap);
        // The cap call can rewrite the quality and resolution settings, so the case's values are
        // written again. Otherwise item 751 would judge the adjusted settings and not those
        // listed.
        Apply(settings.Context(), c.settings);
        EXPECT_EQ(ComputeVirtualItem(settings.Context(), 751), c.expected751);
    }
}

TEST(DotLimits, ResolutionCapBringsTheResolutionPairInStep) {
    test::SettingContext settings;
    Apply(settings.Context(), {{14, 1200}, {17, 300}, {38, 600}, {39, 600}});
    // Only the side effect matters here, so the returned cap is ignored. With flag 0 the print
    // quality of 1200 leads and settings 17, 38 and 39 follow it; with flag 1 the quality follows
    // the resolution.
    GetResolutionCap(settings.Context(), 0);
    EXPECT_EQ(GetItemValue(settings.Context(), 17), 1200);
    EXPECT_EQ(GetItemValue(settings.Context(), 38), 1200);
    EXPECT_EQ(GetItemValue(settings.Context(), 39), 1200);
}

struct PaperAreaCase {
    const char* name;
    LONG_PTR length;
    LONG_PTR width;
    int expected;
};

TEST(DotLimits, LargeOutputPaper) {
    // Legal is 586 longer and 59 wider than A4 and already counts as large, so the boundary lies
    // between these two sizes.
    const PaperAreaCase cases[] = {
        {"A4", 2970, 2100, 0},
        {"Legal", 3556, 2159, 1},
        {"A3", 4200, 2970, 1},
        // A side within the 3 mm border never makes the paper large (no unsigned wrap).
        {"a side of 2 mm", 20, 5000, 0},
        {"a side of exactly 3 mm", 30, 5000, 0},
        {"no size known", 0, 0, 0},
    };
    for (const PaperAreaCase& c : cases) {
        SCOPED_TRACE(c.name);
        test::SettingContext settings;
        Apply(settings.Context(), {{596, c.length}, {597, c.width}});
        EXPECT_EQ(ComputeModelVirtualItem(settings.Context(), 1238), c.expected);
        // The neighbouring number 1239 answers 0 for each paper, including Legal and A3, where
        // 1238 answers 1.
        EXPECT_EQ(ComputeModelVirtualItem(settings.Context(), 1239), 0);
    }
}

}  // namespace
}  // namespace tavl
