// Computed settings over a context's settings: finishing positions, feed directions, tray tests,
// the resolution check and media comparisons.
#include <gtest/gtest.h>

#include <vector>

#include "common/computed/computed_settings.h"
#include "common/computed/finishing_positions.h"
#include "common/computed/paper_trays.h"
#include "common/fixtures/setting_access_fixture.h"
#include "common/settings/setting_access.h"

namespace tavl {
namespace {

// Checks the answers computed from a printer context's settings, mostly through tables of cases. A
// table case starts from the base settings, writes its few changes over them in a context of its
// own and compares one answer, so it names only what differs from stapled portrait A4 out of tray
// 1. Two kinds of answer are covered: numbered items that hold or do not, and the feed direction
// the finisher needs. The last two tests write to the fixture's context step by step, where
// earlier writes stay in force.
struct Setting {
    uint16_t id;
    LONG_PTR value;
};

// Portrait A4 output from tray 1 (A4, orientation bit 0) on a Fin2000 finisher, stapling with type
// 65: the paper is not fed turned and the tray holds it with bit 0.
const std::vector<Setting> kBase = {
    {7, 1},      // dmOrientation portrait
    {13, 1},     // dmDefaultSource tray 1
    {46, 9},     // tdmOutPaperSize A4
    {63, 1},     // tdmFuncSelectStaple
    {121, 65},   // tdmStapleType
    {10058, 1},  // tdmOutputOptionTypeFin2000
    {10175, 9},  // tdmTray1Paper A4
    {10143, 0},  // tdmTrayOrient0
};

class ComputedSettings : public testing::Test {
protected:
    // Writes in list order on top of what the context already holds, without resetting anything. A
    // second call therefore changes only the settings it names, and for a repeated id the later
    // value wins.
    void Apply(const std::vector<Setting>& settings) {
        for (const Setting& setting : settings) SetItemValue(Context(), setting.id, setting.value);
    }
    PrinterContext* Context() { return settings_.Context(); }

    test::SettingContext settings_;
};

// The changes go on top of kBase, so an empty list tests the base settings themselves. The id is
// the computed item asked for, and the expected answer is 1 when it holds and 0 when it does not.
struct ComputedCase {
    const char* name;
    uint16_t id;
    std::vector<Setting> changes;
    int expected;
};

// Staple 65 shows how the page's turn and the tray's bit work together. Portrait with bit 0 holds,
// and so does landscape with bit 1, but changing only one of the two fails. An N-up layout of 17
// counts as a turn, so portrait with bit 0 then fails too, while layout 33 leaves the result at 1.
// Staple 49 accepts the paper with either bit.
TEST_F(ComputedSettings, AnswerEachCaseOverTheBaseSettings) {
    // A case that needs another paper in the tray changes 46 and 10175 together, because tray 1
    // holds A4 in kBase and would no longer match the output paper. Cases that test only a paper
    // list can change 46 alone. A case for another finisher usually clears 10058 as well, since
    // kBase installs the Fin2000. To show which tray an automatic source (13 = 7) finds, tray 1 is
    // locked through 10239, so that its A4 paper cannot supply the answer.
    const ComputedCase cases[] = {
        {"staple 65 straight in portrait", 643, {}, 1},
        {"staple 65 with the tray laid bit 1", 643, {{10143, 1}}, 0},
        {"staple 65 in landscape", 643, {{7, 2}}, 0},
        {"staple 65 in landscape, tray bit 1", 643, {{7, 2}, {10143, 1}}, 1},
        {"N-up layout 17 turns portrait", 643, {{56, 1}, {92, 17}}, 0},
        {"N-up layout 33 does not", 643, {{56, 1}, {92, 33}}, 1},
        {"staple 49 needs only a tray", 643, {{121, 49}, {10143, 1}}, 1},
        {"staple without a finisher", 643, {{10058, 0}}, 0},
        {"staple on a Fin3000", 643, {{10058, 0}, {10050, 1}}, 1},
        {"staple on A5 (outside list 1)", 643, {{46, 11}, {10175, 11}}, 0},
        {"automatic source, tray 1 free", 643, {{13, 7}}, 1},
        {"automatic source, tray 1 locked", 643, {{13, 7}, {10239, 1}}, 0},
        {"automatic source, tray 1 locked: same size", 736, {{13, 7}, {10239, 1}}, 0},
        {"automatic source from tray 2", 736, {{13, 7}, {10239, 1}, {10176, 9}}, 1},
        {"large-capacity tray outside automatic until installed", 736,
         {{13, 7}, {10239, 1}, {10200, 9}}, 0},
        {"large-capacity tray installed", 736, {{13, 7}, {10239, 1}, {10200, 9}, {10018, 1}}, 1},
        {"manual feed never automatic", 736, {{13, 7}, {10239, 1}, {10202, 9}, {10021, 1}}, 0},
        {"same size in tray 1", 737, {}, 1},
        {"same size in tray 2", 738, {}, 0},
        {"same size in tray 3", 739, {{10177, 9}}, 1},
        {"same size in tray 4", 740, {{10178, 9}}, 1},
        {"same size in the large-capacity tray", 741, {{10200, 9}}, 1},
        {"manual and bypass: the manual tray counts", 742, {{10021, 1}, {10022, 1}, {10202, 8}, {10203, 9}}, 0},
        {"manual tray holds the paper", 742, {{10021, 1}, {10022, 1}, {10202, 9}, {10203, 8}}, 1},
        {"bypass alone", 742, {{10022, 1}, {10203, 9}}, 1},
        {"source 4 without either tray", 742, {{10202, 9}, {10203, 9}}, 0},
        {"default source holds bit 0", 639, {}, 1},
        {"default source holds bit 0, no finisher", 639, {{10058, 0}}, 0},
        {"bit 1 wanted, bit 0 held", 640, {}, 0},
        {"bit 1 held", 640, {{10143, 1}}, 1},
        {"bit 1 held, paper in list 7", 640, {{10143, 1}, {46, 8}, {10175, 8}}, 0},
        {"A5 never in list 1", 641, {{46, 11}}, 0},
        {"A4 in list 1", 641, {}, 1},
        {"A5 in list 1 extended", 644, {{46, 11}}, 1},
        {"paper 6 extended with a Fin2000", 644, {{46, 6}}, 1},
        {"paper 6 not extended with a Fin3000", 644, {{46, 6}, {10058, 0}, {10050, 1}}, 0},
        {"A4 in list 2", 645, {}, 0},
        {"A3 outside list 2", 645, {{46, 8}}, 1},
        {"punch 1 straight", 642, {{120, 1}}, 1},
        {"punch 2 crosswise", 642, {{120, 2}}, 0},
        {"punch 2 crosswise in landscape", 642, {{120, 2}, {7, 2}}, 1},
        {"punch with the no-punch variant", 642, {{120, 1}, {10077, 1}}, 0},
        {"punch 17 not offered by the plain Fin2000", 642, {{120, 17}, {7, 2}, {10143, 1}}, 0},
        {"punch 17 on the NA variant, bit 1 turned", 642, {{120, 17}, {10058, 0}, {10074, 1}, {7, 2}, {10143, 1}}, 1},
        {"punch 17 on the NA variant, A4 is in list 2", 642, {{120, 17}, {10058, 0}, {10074, 1}}, 0},
        {"punch 17 on the NA variant, A3 outside list 2", 642,
         {{120, 17}, {10058, 0}, {10074, 1}, {46, 8}, {10175, 8}}, 1},
        {"punch 49 on the NE variant", 642, {{120, 49}, {10058, 0}, {10076, 1}}, 1},
        {"punch 1 not offered by the NE variant", 642, {{120, 1}, {10058, 0}, {10076, 1}}, 0},
        {"type 14 staple 49 on A4", 658, {{10058, 0}, {10060, 1}, {121, 49}}, 1},
        {"type 14 staple 49 on B5 ignores bit 0", 658, {{10058, 0}, {10060, 1}, {121, 49}, {46, 13}, {10175, 13}}, 0},
        {"type 14 staple 50 on A4 in landscape", 658, {{10058, 0}, {10060, 1}, {121, 50}, {7, 2}}, 1},
        {"type 14 bit 0 on A4", 655, {{10058, 0}, {10060, 1}}, 1},
        {"type 14 bit 0 refuses B5", 655, {{10058, 0}, {10060, 1}, {46, 13}, {10175, 13}}, 0},
        {"type 14 paper list", 657, {{46, 93}}, 1},
        {"Fin1000 staple 33 straight", 674, {{10058, 0}, {10049, 1}, {121, 33}}, 1},
        {"Fin1000 staple 34 crosswise", 674, {{10058, 0}, {10049, 1}, {121, 34}}, 0},
        {"Fin1000 staple 65 not its type", 674, {{10058, 0}, {10049, 1}}, 0},
        {"Fin1000 bit 0", 671, {{10058, 0}, {10049, 1}}, 1},
        {"Fin1000 bit 1 refuses list 7", 672, {{10058, 0}, {10049, 1}, {10143, 1}, {46, 8}, {10175, 8}}, 0},
        {"Fin1000 paper list", 673, {{46, 7}}, 1},
        {"type 15 staple 65 straight", 690, {{10058, 0}, {10061, 1}}, 1},
        {"type 15 staple 66 crosswise", 690, {{10058, 0}, {10061, 1}, {121, 66}}, 0},
        {"type 15 bit 0", 687, {{10058, 0}, {10061, 1}}, 1},
        {"type 15 bit 1", 688, {{10058, 0}, {10061, 1}, {10143, 1}}, 1},
        {"type 15 paper list", 689, {{46, 11}}, 0},
        {"FinBF A3 bit 0 (703)", 703, {{10058, 0}, {10059, 1}, {46, 8}, {10175, 8}}, 1},
        {"FinBF Legal never 703", 703, {{10058, 0}, {10059, 1}, {46, 5}, {10175, 5}}, 0},
        {"FinBF A4 bit 1 (704)", 704, {{10058, 0}, {10059, 1}, {10143, 1}}, 1},
        {"FinBF Legal bit 0 (705)", 705, {{10058, 0}, {10059, 1}, {46, 5}, {10175, 5}}, 1},
        {"FinBF A4 bit 0 (706)", 706, {{10058, 0}, {10059, 1}}, 1},
        {"FinBF B5 bit 1 (707)", 707, {{46, 13}, {10175, 13}, {10143, 1}}, 1},
        {"FinBF A4 list 4 (707)", 707, {}, 1},
        {"FinBF staple 49 from 705", 708, {{10058, 0}, {10059, 1}, {121, 49}}, 1},
        {"FinBF staple 65 from 703", 708, {{10058, 0}, {10059, 1}, {46, 8}, {10175, 8}}, 1},
        {"FinBF staple 65 turned needs 704", 708, {{10058, 0}, {10059, 1}, {46, 8}, {10175, 8}, {7, 2}}, 0},
        {"FinBF staple 68 from 706", 708, {{10058, 0}, {10059, 1}, {121, 68}}, 1},
        {"FinBF not installed", 708, {{10058, 0}, {121, 49}}, 0},
        {"portrait not fed turned", 735, {}, 0},
        {"landscape fed turned", 735, {{7, 2}}, 1},
        {"binding above 16 turns portrait", 735, {{10014, 1}, {58, 1}, {94, 17}}, 1},
        {"binding above 16 without a duplex unit", 735, {{58, 1}, {94, 17}}, 0},
        {"feed direction 1", 743, {}, 1},
        {"feed direction 2 in landscape", 744, {{7, 2}}, 1},
        {"cover tray automatic", 752, {{125, 7}}, 0},
        {"cover tray 2 holds the same paper", 752, {{125, 3}, {10176, 9}}, 1},
        {"cover tray 2 laid the other way", 752, {{125, 3}, {10176, 9}, {10144, 1}}, 0},
        {"cover tray against an automatic default source", 752, {{125, 3}, {10176, 9}, {13, 7}}, 1},
        {"inserts tray 2", 753, {{123, 3}, {10176, 9}}, 1},
        {"back cover tray 2 other paper", 754, {{127, 3}, {10176, 8}}, 0},
        {"chapter tray 1", 755, {{919, 1}}, 1},
        {"media as tray 1", 765, {{54, 5}, {10207, 5}}, 1},
        {"media unlike tray 1", 765, {{54, 5}, {10207, 6}}, 0},
        {"media as tray 2", 766, {{54, 2}, {10208, 2}}, 1},
        {"an id without a computation", 700, {}, 0},
        {"an id past the table", 830, {}, 0},
    };
    for (const ComputedCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a new context. In a shared one, a finisher or tray paper written by one
        // case would still be set in the next, and the results would depend on the order of the
        // table.
        test::SettingContext fresh;
        for (const Setting& setting : kBase) SetItemValue(fresh.Context(), setting.id, setting.value);
        // The changes must follow the base settings because both may name the same id: kBase
        // writes 7 = 1, and a landscape case then replaces it with 2.
        for (const Setting& setting : c.changes) SetItemValue(fresh.Context(), setting.id, setting.value);
        EXPECT_EQ(ComputeVirtualItem(fresh.Context(), c.id), c.expected);
    }
}

// Unlike the numbered items, the answer here is a direction from 0 to 3, so the expected value is
// not simply whether something holds.
struct FeedCase {
    const char* name;
    std::vector<Setting> changes;
    int expected;
};

TEST_F(ComputedSettings, FeedDirectionOfTheFirstInstalledFinisher) {
    // Punching is looked at before stapling: with punch 2 and staple 65 the answer is 2, although
    // staple 65 alone gives 1. A punch type that is unknown, or that the no-punch variant cannot
    // make, falls through to the staple, so both cases return to 1. An unknown staple has nothing
    // left to fall back on and gives 0. Turning the page swaps 1 and 2, as staple 65 shows. The
    // answer 3 comes with stapling off and with staple 49, which the table above accepts with
    // either tray bit.
    const FeedCase cases[] = {
        {"large finisher staple 65", {}, 1},
        {"large finisher staple 65 turned", {{7, 2}}, 2},
        {"large finisher stapling off", {{63, 0}}, 3},
        {"large finisher staple 49", {{121, 49}}, 3},
        {"large finisher unknown staple", {{121, 5}}, 0},
        {"punch 2 before stapling", {{62, 1}, {120, 2}}, 2},
        {"punch ignored by the no-punch variant", {{62, 1}, {120, 2}, {10077, 1}}, 1},
        {"unknown punch goes on with stapling", {{62, 1}, {120, 7}}, 1},
        {"paper outside list 1 extended", {{46, 517 + 1}}, 0},
        {"Fin1000 staple 34", {{10058, 0}, {10049, 1}, {121, 34}}, 2},
        {"FinBF staple 68", {{10058, 0}, {10059, 1}, {121, 68}}, 1},
        {"FinBF outside list 4", {{10058, 0}, {10059, 1}, {46, 13}}, 0},
        {"type 14 staple 50 turned", {{10058, 0}, {10060, 1}, {121, 50}, {7, 2}}, 1},
        {"type 15 staple 66", {{10058, 0}, {10061, 1}, {121, 66}}, 2},
        {"no finisher", {{10058, 0}}, 0},
    };
    for (const FeedCase& c : cases) {
        SCOPED_TRACE(c.name);
        test::SettingContext fresh;
        for (const Setting& setting : kBase) SetItemValue(fresh.Context(), setting.id, setting.value);
        for (const Setting& setting : c.changes) SetItemValue(fresh.Context(), setting.id, setting.value);
        EXPECT_EQ(GetFinishingFeedDirection(fresh.Context()), c.expected);
    }
}

TEST_F(ComputedSettings, TrayOrientationFlagsOfTheDefaultSource) {
    Apply(kBase);
    // The automatic source combines the trays that hold the paper. Tray 1 has A4 with bit 0 from
    // kBase, and tray 2 is given A4 with bit 1 here, so both flags are expected.
    Apply({{13, 7}, {10176, 9}, {10144, 1}});
    EXPECT_EQ(GetTrayOrientationFlags(Context(), 9), kTrayOrientation0 | kTrayOrientation1);
    // Only the source changes and both trays keep their paper. Source 3 reads tray 2 alone, so the
    // flag from tray 1 disappears.
    Apply({{13, 3}});
    EXPECT_EQ(GetTrayOrientationFlags(Context(), 9), kTrayOrientation1);
    // Trays 1 and 2 are the ones given A4 in this test, and source 5 reads neither of them, so no
    // flag is left.
    Apply({{13, 5}});
    EXPECT_EQ(GetTrayOrientationFlags(Context(), 9), 0u);
}

TEST_F(ComputedSettings, InputsAreReadThroughRowsKeptInTheWorkArea) {
    Apply(kBase);
    // This first computation has to come before the write below, so that the second one can meet
    // rows that are already kept.
    EXPECT_EQ(ComputeVirtualItem(Context(), 737), 1);
    // The cached row still reads the current value: a later write is seen.
    SetItemValue(Context(), 10175, 8);
    // The output paper is still 9 while tray 1 now holds 8. An answer of 1 would mean that the old
    // value had been kept along with the row.
    EXPECT_EQ(ComputeVirtualItem(Context(), 737), 0);
    // One kept row is enough. The test does not fix which slot an input uses, so the slots can be
    // rearranged without changing it. The loop must run after a computation, as that is what
    // leaves rows in the work area.
    bool anyKept = false;
    for (const SettingItem* row : settings_.WorkArea().computedInputs) anyKept = anyKept || row != nullptr;
    EXPECT_TRUE(anyKept);
}

}  // namespace
}  // namespace tavl
