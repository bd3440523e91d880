// Capability condition lists, the selectable values of a capability entry, entry look-up and the
// trial set on a scratch copy of the device mode.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "common/capabilities/capability_conditions.h"
#include "common/capabilities/capability_values.h"
#include "common/devmode/devmode_layout.h"
#include "common/settings/setting_access.h"
#include "common/fixtures/capabilities/model_context_fixture.h"

namespace tavl {
namespace {

using test::ModelContext;

// Checks how capability conditions are evaluated, how they select the entries and values of a
// capability table, and how a value is tried out on the device mode. One fixture writes known
// values to three settings, and the condition lists and tables below are built on those numbers.
// The look-up tests use a table local to the test, so an entry can be recognised by its address.
// The trial tests copy the device mode's bytes before a call and require the same bytes
// afterwards, whether the value was accepted or refused.
constexpr uint16_t kA = 11;  // dmScale
constexpr uint16_t kB = 12;  // dmCopies
constexpr uint16_t kC = 13;  // dmDefaultSource
constexpr uint32_t kAnd = kConditionAndNext;
constexpr uint32_t kClose = 0x4;  // ends a group without linking to the next entry

class CapabilityConditions : public testing::Test {
protected:
    // Settings 11, 12 and 13 start at 1, 2 and 3, so a condition that asks for 9 fails on each of
    // them. The expected results further down rely on these numbers, and changing one here changes
    // which cases hold.
    void SetUp() override {
        SetItemValue(Context(), kA, 1);
        SetItemValue(Context(), kB, 2);
        SetItemValue(Context(), kC, 3);
    }
    PrinterContext* Context() { return model_.Context(); }
    ModelContext model_;
};

struct ConditionCase {
    const char* what;
    std::vector<CapabilityCondition> list;
    int expected;
};

TEST_F(CapabilityConditions, RunsGroupsAndAlternatives) {
    // A run linked by kAnd must hold as a whole. A run that fails gives way to the next
    // alternative, and one that holds skips on to the end of its group. In {0, kA, 9}, {kClose,
    // kB, 2}, {kClose, kC, 9} the first entry fails because 11 is 1, the second holds and closes
    // its group, and the third fails as a group of its own, so the result is 0.
    const ConditionCase cases[] = {
        {"empty list", {}, 1},
        {"one entry holds", {{0, kA, 1}}, 1},
        {"one entry fails", {{0, kA, 9}}, 0},
        {"and-run holds", {{kAnd, kA, 1}, {0, kB, 2}}, 1},
        {"and-run fails at its end", {{kAnd, kA, 1}, {0, kB, 9}}, 0},
        {"second alternative holds", {{0, kA, 9}, {0, kB, 2}}, 1},
        {"failed and-run, then an alternative", {{kAnd, kA, 9}, {0, kB, 2}, {kClose, kC, 3}}, 1},
        {"two groups hold", {{kClose, kA, 1}, {kClose, kB, 2}}, 1},
        {"second group fails", {{kClose, kA, 1}, {kClose, kB, 9}}, 0},
        {"a failed closing entry ends the evaluation", {{kClose, kA, 9}, {0, kB, 2}}, 0},
        {"a held alternative skips the rest of its group", {{0, kA, 1}, {kClose, kB, 9}, {kClose, kC, 3}}, 1},
        {"the group after a held alternative is still tested", {{0, kA, 1}, {kClose, kB, 9}, {kClose, kC, 9}}, 0},
        {"the last group fails", {{0, kA, 9}, {kClose, kB, 2}, {kClose, kC, 9}}, 0},
    };
    for (const ConditionCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(EvaluateCapabilityCondition(Context(), c.list), c.expected);
    }
}

TEST_F(CapabilityConditions, MappedNumbersNameInstalledOptionSettings) {
    SetItemValue(Context(), 244, 1);  // 10014 maps to 244
    SetItemValue(Context(), 277, 0);  // 10047 maps to 277
    // A number that cannot be mapped drops out of the list and does not count as a held
    // alternative. In the last case 10013 is passed over and 10014 is still tested: setting 244 is
    // 1, not 0, so the result is 0. A list with nothing left to test holds, like an empty one.
    const ConditionCase cases[] = {
        {"first range", {{0, 10014, 1}}, 1},
        {"first range, other value", {{0, 10014, 0}}, 0},
        {"second range", {{kAnd, 10014, 1}, {0, 10047, 0}}, 1},
        {"a number outside the ranges is skipped", {{0, kA, 9}}, 1},
        {"skipped, then tested", {{0, 10013, 1}, {0, 10014, 0}}, 0},
    };
    for (const ConditionCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(EvaluateMappedCapabilityCondition(Context(), c.list), c.expected);
    }
}

// ---- Entries ----------------------------------------------------------------------------------------

constexpr CapabilityCondition kAHolds[] = {{0, kA, 1}};
constexpr CapabilityCondition kAFails[] = {{0, kA, 9}};
constexpr CapabilityCondition kDuplexInstalled[] = {{0, 10014, 1}};
// Value 18 drops out because setting 11 is 1 and not 9. The flag on 33 keeps that value from
// proving presence but not from being collected, so collecting gives 0, 17 and 33.
constexpr CapabilityValue kStapleValues[] = {
    {0, 0, {}, {}},
    {0, 17, {}, kAHolds},
    {0, 18, {}, kAFails},
    {kCapabilityValueNotCounted, 33, {}, {}},
};
constexpr CapabilityValue kOnlyUncounted[] = {
    {kCapabilityValueNotCounted, 1, {}, {}},
    {0, 2, {}, kAFails},
};
// The tests expect fixed positions in this table, so its order matters. Setting 46 has two
// entries, and the second has no mapped condition: a search that went on past a refused first
// entry would find it.
constexpr CapabilityEntry kTable[] = {
    {121, 0, kCapabilityAccessValues, {}, kStapleValues, {}},
    {120, 0, kCapabilityAccessValues, {}, kOnlyUncounted, {}},
    {119, 0, 0x4, {}, kStapleValues, {}},
    {46, 0, kCapabilityAccessValues | kCapabilityAccessMapped, {}, kStapleValues, kDuplexInstalled},
    {46, 0, kCapabilityAccessValues, {}, kOnlyUncounted, {}},
};

TEST_F(CapabilityConditions, ValuesThatPassInEntryOrder) {
    const CapabilityEntry* entry = FindCapabilityEntryIn(kTable, Context(), 121, kCapabilityAccessValues);
    ASSERT_EQ(entry, &kTable[0]);
    uint32_t count = 99;
    EXPECT_EQ(CollectCapabilityValues(Context(), entry, 0, nullptr, &count), kCapabilityBufferTooSmall);
    EXPECT_EQ(count, 3u);
    uint32_t small[2] = {7, 7};
    // With room for two of the three values the full count is still reported, and the first slot
    // keeps its 7 where a partial copy would have put 0.
    EXPECT_EQ(CollectCapabilityValues(Context(), entry, 2, small, &count), kCapabilityBufferTooSmall);
    EXPECT_EQ(count, 3u);
    EXPECT_EQ(small[0], 7u);
    uint32_t values[4] = {7, 7, 7, 7};
    EXPECT_EQ(CollectCapabilityValues(Context(), entry, 3, values, &count), kCapabilityValuesCopied);
    EXPECT_EQ(count, 3u);
    EXPECT_EQ(std::vector<uint32_t>(values, values + 4), (std::vector<uint32_t>{0, 17, 33, 7}));
    // No entry, or no value that passes: no values and nothing to copy.
    EXPECT_EQ(CollectCapabilityValues(Context(), nullptr, 0, nullptr, &count), kCapabilityValuesCopied);
    EXPECT_EQ(count, 0u);
    // This call takes a setting number instead of an entry, so kTable plays no part in it.
    EXPECT_EQ(GetCapabilityValues(Context(), 121, 0, nullptr, &count), kCapabilityValuesCopied);
    EXPECT_EQ(count, 0u);
}

TEST_F(CapabilityConditions, PresenceLeavesOutUncountedValues) {
    EXPECT_EQ(HasEntryValues(Context(), &kTable[0]), 1);
    EXPECT_EQ(HasEntryValues(Context(), &kTable[1]), 0);
    EXPECT_EQ(HasEntryValues(Context(), nullptr), 0);
}

TEST_F(CapabilityConditions, EntryLookUpByMaskAndMappedCondition) {
    EXPECT_EQ(FindCapabilityEntryIn(kTable, Context(), 119, kCapabilityAccessValues), nullptr);
    EXPECT_EQ(FindCapabilityEntryIn(kTable, Context(), 119, 0x4), &kTable[2]);
    EXPECT_EQ(FindCapabilityEntryIn(kTable, Context(), 999, 0xFF), nullptr);
    // The first entry of the setting decides: its mapped condition must hold.
    SetItemValue(Context(), 244, 0);
    EXPECT_EQ(FindCapabilityEntryIn(kTable, Context(), 46, kCapabilityAccessValues), nullptr);
    SetItemValue(Context(), 244, 1);
    EXPECT_EQ(FindCapabilityEntryIn(kTable, Context(), 46, kCapabilityAccessValues), &kTable[3]);
}

// ---- Trial sets --------------------------------------------------------------------------------

std::vector<uint8_t> FullDevMode(PrinterContext* context) {
    const uint8_t* bytes = GetContextDevMode(context)->bytes;
    // The bytes are copied into a vector, so a later comparison is against the earlier contents
    // and not against the same live memory.
    return {bytes, bytes + GetFullDevModeSize()};
}

TEST_F(CapabilityConditions, TrialSetTestsTheWrittenSettingsAndRestoresTheDeviceMode) {
    static constexpr CapabilityPair kEntryPairs[] = {{kC, 4}};
    static constexpr CapabilityPair kConflict[] = {{kA, 50}, {kA, 60}};
    static constexpr CapabilityValue kValues[] = {{0, 5, {}, {}}, {0, 6, kConflict, {}}};
    // Trying 6 writes 50 and then 60 to setting 11, and the check that 11 still holds 50 fails.
    // Trying 5 writes nothing contradictory, so it passes. Setting 12 reads 2 again after both.
    static constexpr CapabilityEntry kEntry{kB, kCapabilityTrialSet, kCapabilityAccessValues, kEntryPairs, kValues, {}};
    const std::vector<uint8_t> before = FullDevMode(Context());
    EXPECT_EQ(TestCapabilityValue(Context(), kEntry, kValues[0]), 1);
    EXPECT_EQ(FullDevMode(Context()), before);
    EXPECT_EQ(TestCapabilityValue(Context(), kEntry, kValues[1]), 0);  // 11 no longer holds 50
    EXPECT_EQ(FullDevMode(Context()), before);
    EXPECT_EQ(GetItemValue(Context(), kB), 2);
}

TEST_F(CapabilityConditions, TrialSetChecksAtMostTwentySettings) {
    std::vector<CapabilityPair> many;
    // Thirty pairs write the same 100 to setting 11, so they cannot contradict each other, and one
    // more writes setting 13. The list must be complete before the value below is built from it.
    for (uint32_t i = 0; i < 30; ++i) many.push_back({kA, 100});
    many.push_back({kC, 9});
    const CapabilityValue value{0, 5, many, {}};
    const CapabilityEntry entry{kB, kCapabilityTrialSet, kCapabilityAccessValues, {}, {&value, 1}, {}};
    const std::vector<uint8_t> before = FullDevMode(Context());
    EXPECT_EQ(TestCapabilityValue(Context(), entry, value), 1);
    EXPECT_EQ(FullDevMode(Context()), before);
}

}  // namespace
}  // namespace tavl
