// Tests of condition evaluation: compiled conditions over the context's settings, and damaged codes
// that must give false without touching memory outside the condition stack.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "common/rules/condition_eval.h"
#include "common/rules/rules_items.h"
#include "common/settings/setting_ids.h"
#include "common/settings/setting_lookup.h"
#include "common/settings/setting_text.h"
#include "common/fixtures/rules/rules_fixture.h"

namespace tavl {
namespace {

using namespace image;
using test::RulesContext;

// Settings the conditions below read: dmCopies (s16), tdmSrcPaperLengthDot (u32),
// tdmDstResolutionW (s16) and dmDeviceName (wide text).
constexpr uint16_t kLength = 40;
constexpr uint16_t kDeviceName = 1;
constexpr uint16_t kCopiesKey = 310;  // TPD_IDC_PAPER_EDIT_COPIES

// A description whose one Exclusive record disables the copies key under the expression.
std::string DescriptionOf(const std::string& expression) {
    // The expression becomes Judge 1, and the record names Judge1 in the first place after the
    // key. CompiledCondition reads that place back as the disable condition.
    return "*FileVersion: \"1.00\"\n*Judge 1: " + expression +
           "\n*Exclusive: { TPD_IDC_PAPER_EDIT_COPIES Judge1 NULL NULL NULL NULL NULL }\n";
}

ImageRecord CompiledCondition(const PrinterContext* context) {
    return FindExclusiveRecord(context, kCopiesKey).TaggedLink(exclusive::kDisableCondition);
}

struct SettingValue {
    uint16_t id;
    LONG_PTR option;
};

// The expected result is a number rather than a bool, because a code gives the value it ends with:
// a lone length setting of 1234 gives 1234, not 1.
struct ConditionCase {
    const char* expression;
    std::vector<SettingValue> settings;
    int32_t expected;
};

TEST(EvaluateCondition, CompiledConditionsOverSettings) {
    // Worked example for the strict left-to-right order, with copies 1 and length 2: 1 == 1 gives
    // 1, 1 && 2 gives 1, and 1 == 2 gives 0. With == 1 at the end the same steps give 1, and with
    // parentheses around both comparisons the result is 1 && 1.
    const ConditionCase cases[] = {
        {"TPD_IDC_PAPER_EDIT_COPIES == 3", {{kSettingCopies, 3}}, 1},
        {"TPD_IDC_PAPER_EDIT_COPIES == 3", {{kSettingCopies, 4}}, 0},
        {"TPD_IDC_PAPER_EDIT_COPIES != 3", {{kSettingCopies, 4}}, 1},
        {"TPD_IDC_PAPER_EDIT_COPIES != 3", {{kSettingCopies, 3}}, 0},
        // Comparisons are unsigned: -1 is the largest value.
        {"TPD_IDC_PAPER_EDIT_COPIES > 5", {{kSettingCopies, -1}}, 1},
        {"TPD_IDC_PAPER_EDIT_COPIES < 5", {{kSettingCopies, -1}}, 0},
        {"TPD_IDC_PAPER_EDIT_COPIES > 5", {{kSettingCopies, 5}}, 0},
        {"TPD_IDC_PAPER_EDIT_COPIES < 5", {{kSettingCopies, 5}}, 0},
        {"TPD_IDC_PAPER_EDIT_COPIES >= 5", {{kSettingCopies, 5}}, 1},
        {"TPD_IDC_PAPER_EDIT_COPIES <= 5", {{kSettingCopies, 5}}, 1},
        {"TPD_IDC_PAPER_EDIT_COPIES >= 5", {{kSettingCopies, 4}}, 0},
        {"TPD_IDC_PAPER_EDIT_COPIES <= 5", {{kSettingCopies, 6}}, 0},
        {"TPD_IDC_PAPER_EDIT_COPIES && TPD_SrcPaperLength", {{kSettingCopies, 2}, {kLength, 0}}, 0},
        {"TPD_IDC_PAPER_EDIT_COPIES && TPD_SrcPaperLength", {{kSettingCopies, 2}, {kLength, 7}}, 1},
        {"TPD_IDC_PAPER_EDIT_COPIES || TPD_SrcPaperLength", {{kSettingCopies, 0}, {kLength, 7}}, 1},
        {"TPD_IDC_PAPER_EDIT_COPIES || TPD_SrcPaperLength", {{kSettingCopies, 0}, {kLength, 0}}, 0},
        {"! TPD_IDC_PAPER_EDIT_COPIES", {{kSettingCopies, 0}}, 1},
        {"! TPD_IDC_PAPER_EDIT_COPIES", {{kSettingCopies, 7}}, 0},
        // Operators apply strictly from left to right: ((copies == 1) && length) == 2.
        {"TPD_IDC_PAPER_EDIT_COPIES == 1 && TPD_SrcPaperLength == 2", {{kSettingCopies, 1}, {kLength, 2}}, 0},
        {"TPD_IDC_PAPER_EDIT_COPIES == 1 && TPD_SrcPaperLength == 1", {{kSettingCopies, 1}, {kLength, 2}}, 1},
        {"(TPD_IDC_PAPER_EDIT_COPIES == 1) && (TPD_SrcPaperLength == 2)", {{kSettingCopies, 1}, {kLength, 2}}, 1},
        {"TPD_IDC_PAPER_EDIT_COPIES == 1 && (TPD_SrcPaperLength == 2)", {{kSettingCopies, 1}, {kLength, 3}}, 0},
        {"TPD_IDC_PAPER_EDIT_COPIES && (! TPD_SrcPaperLength)", {{kSettingCopies, 1}, {kLength, 0}}, 1},
        // Left operand first: 2 > 3 is false, 3 > 2 true.
        {"TPD_IDC_PAPER_EDIT_COPIES > TPD_SrcPaperLength", {{kSettingCopies, 2}, {kLength, 3}}, 0},
        {"TPD_IDC_PAPER_EDIT_COPIES > TPD_SrcPaperLength", {{kSettingCopies, 3}, {kLength, 2}}, 1},
        // Value names, repeated settings, and the end's value itself.
        {"TPD_DstResolutionW == TDMRESO_600DPI", {{kSettingDstResolutionW, 600}}, 1},
        {"TPD_IDC_PAPER_EDIT_COPIES == TPD_IDC_PAPER_EDIT_COPIES", {{kSettingCopies, 9}}, 1},
        {"TPD_SrcPaperLength", {{kLength, 1234}}, 1234},
    };
    for (const ConditionCase& c : cases) {
        SCOPED_TRACE(c.expression);
        // A new context for each case keeps the settings of one case from reaching the next.
        RulesContext rules;
        ASSERT_TRUE(rules.Compile(DescriptionOf(c.expression)));
        for (const SettingValue& setting : c.settings) rules.Set(setting.id, setting.option);
        const ImageRecord code = CompiledCondition(rules.Context());
        // An empty record also evaluates to 0, so without this check the cases that expect 0 would
        // pass even if no condition had been compiled.
        ASSERT_TRUE(code);
        EXPECT_EQ(EvaluateCondition(code, rules.Context()), c.expected);
        // An evaluation has to give back all the stack it used, or later ones would start with
        // less room.
        EXPECT_EQ(rules.WorkArea().conditionDepth, 0);
    }
}

TEST(EvaluateCondition, TextSettingReadsAsItsLength) {
    RulesContext rules;
    ASSERT_TRUE(rules.Compile(DescriptionOf("TPD_DeviceName == 5")));
    // The setting holds text, so the condition compares its character count: "Hello" gives 5 == 5,
    // and "Hi" below gives 2 == 5.
    SetItemText(rules.Context(), FindSettingItem(rules.Context(), kDeviceName), u"Hello");
    EXPECT_EQ(EvaluateCondition(CompiledCondition(rules.Context()), rules.Context()), 1);
    SetItemText(rules.Context(), FindSettingItem(rules.Context(), kDeviceName), u"Hi");
    EXPECT_EQ(EvaluateCondition(CompiledCondition(rules.Context()), rules.Context()), 0);
}

// A setting the context has no row for ends the evaluation with false, even where the rest of the
// code would make it true.
TEST(EvaluateCondition, SettingWithoutRowMakesItFalse) {
    std::vector<SettingItem> rows = test::SettingContext::CatalogueRows();
    std::erase_if(rows, [](const SettingItem& row) { return row.settingId == kLength; });
    RulesContext rules(rows);
    // If the missing length simply read as 0, the left side would be 0 == 0 and the whole
    // condition 1. The expected 0 therefore tells a missing row from a zero value.
    ASSERT_TRUE(rules.Compile(DescriptionOf("(TPD_SrcPaperLength == 0) || (TPD_IDC_PAPER_EDIT_COPIES == 0)")));
    EXPECT_EQ(EvaluateCondition(CompiledCondition(rules.Context()), rules.Context()), 0);
    // The early exit must restore the depth just as a normal end does.
    EXPECT_EQ(rules.WorkArea().conditionDepth, 0);
}

TEST(EvaluateCondition, NullCodeOrContextIsFalse) {
    RulesContext rules;
    ASSERT_TRUE(rules.Compile(DescriptionOf("1")));
    EXPECT_EQ(EvaluateCondition(ImageRecord(), rules.Context()), 0);
    EXPECT_EQ(EvaluateCondition(CompiledCondition(rules.Context()), nullptr), 0);
    // The same code gives 1 when everything is present, so the zeros around this line come from
    // the missing code, context or stack and not from the condition.
    EXPECT_EQ(EvaluateCondition(CompiledCondition(rules.Context()), rules.Context()), 1);
    // This stays the last step, since no code can be evaluated in this context once its stack is
    // gone.
    rules.WorkArea().conditionStack.reset();
    EXPECT_EQ(EvaluateCondition(CompiledCondition(rules.Context()), rules.Context()), 0);
}

// Hand-made codes, placed after a few bytes of padding so that their offset is not 0.
struct Entry {
    uint16_t op;
    uint16_t arg;
};
class RawCode {
public:
    // Two entries take 4 + 4 * 2 = 12 bytes, with the records at offsets 4 and 8. The vector
    // starts zeroed, so the padding is zero.
    explicit RawCode(const std::vector<Entry>& entries) : bytes_(kStart + 4 * entries.size()) {
        for (size_t i = 0; i < entries.size(); ++i) {
            std::memcpy(&bytes_[kStart + 4 * i], &entries[i].op, 2);
            std::memcpy(&bytes_[kStart + 4 * i + 2], &entries[i].arg, 2);
        }
    }
    // The record is made from a pointer into bytes_, so callers keep the RawCode alive until the
    // evaluation returns, as a local or as a temporary within the same expression.
    ImageRecord Code() const { return ImageRecord(ConstBytes(bytes_.data(), bytes_.size()), kStart); }

private:
    static constexpr uint32_t kStart = 4;
    std::vector<uint8_t> bytes_;
};

// Every push carries the value 1, so a code made of pushes and an end gives 1 if it fits the stack
// and 0 if it is refused.
std::vector<Entry> Pushes(size_t count) { return std::vector<Entry>(count, Entry{2, 1}); }
std::vector<Entry> Then(std::vector<Entry> entries, std::initializer_list<Entry> more) {
    entries.insert(entries.end(), more);
    return entries;
}

struct RawCase {
    const char* name;
    std::vector<Entry> entries;
    int32_t expected;
};

TEST(EvaluateCondition, DamagedCodesAreFalseAndStayInsideTheStack) {
    // Several damaged codes would give a nonzero result if evaluation merely skipped the bad step.
    // After the failing "not", a push of 1 and an end follow, which alone would give 1; the
    // expected 0 shows that the first failure ends the evaluation. Unknown records are different:
    // the pushed 5 survives them and is the result.
    const RawCase cases[] = {
        {"valid", {{2, 7}, {2, 7}, {3, 1}, {3, 10}}, 1},
        {"unknown records are stepped over", {{9, 1}, {2, 5}, {3, 0}, {3, 11}, {4, 0}, {3, 10}}, 5},
        {"pop from an empty stack", {{3, 1}, {3, 10}}, 0},
        {"end on an empty stack", {{3, 10}}, 0},
        {"not on an empty stack", {{3, 5}, {2, 1}, {3, 10}}, 0},
        {"binary operator with one operand", {{2, 1}, {3, 6}, {3, 10}}, 0},
        {"no end record", {{2, 1}, {2, 1}, {3, 1}}, 0},
        {"fills the stack exactly", Then(Pushes(kConditionStackEntries), {{3, 10}}), 1},
        {"one push past the stack", Then(Pushes(kConditionStackEntries + 1), {{3, 10}}), 0},
        {"far past the stack", Then(Pushes(3 * kConditionStackEntries), {{3, 10}}), 0},
    };
    for (const RawCase& c : cases) {
        SCOPED_TRACE(c.name);
        RulesContext rules;
        const RawCode code(c.entries);
        EXPECT_EQ(EvaluateCondition(code.Code(), rules.Context()), c.expected);
        // This holds for the failing codes too, including those stopped with a full stack.
        EXPECT_EQ(rules.WorkArea().conditionDepth, 0);
    }
}

// Values left on the stack by an earlier evaluation belong to it: a code cannot pop them, and
// pushes are bounded by what is left of the stack.
TEST(EvaluateCondition, CodeCannotReachBelowItsOwnFrame) {
    RulesContext rules;
    ContextWorkArea& work = rules.WorkArea();
    // Three entries of 1 stand for an unfinished outer evaluation. The binary operator in the
    // first code would find two operands there if it could reach below its own frame.
    work.conditionDepth = 3;
    for (int i = 0; i < 3; ++i) work.conditionStack[i] = 1;
    EXPECT_EQ(EvaluateCondition(RawCode({{3, 1}, {3, 10}}).Code(), rules.Context()), 0);
    EXPECT_EQ(work.conditionDepth, 3);
    // With three entries taken, kConditionStackEntries - 3 pushes fill the stack exactly and give
    // 1; one push more is refused and gives 0.
    EXPECT_EQ(EvaluateCondition(RawCode(Then(Pushes(kConditionStackEntries - 3), {{3, 10}})).Code(), rules.Context()), 1);
    EXPECT_EQ(EvaluateCondition(RawCode(Then(Pushes(kConditionStackEntries - 2), {{3, 10}})).Code(), rules.Context()), 0);
    EXPECT_EQ(work.conditionDepth, 3);
    // A depth outside the stack is never used.
    for (const int16_t depth : {int16_t{-1}, static_cast<int16_t>(kConditionStackEntries + 1), int16_t{32767}}) {
        SCOPED_TRACE(depth);
        work.conditionDepth = depth;
        // This code gives 1 from a valid depth, so 0 shows that the depth was refused. The bad
        // depth is left as it was, not reset to 0.
        EXPECT_EQ(EvaluateCondition(RawCode({{2, 1}, {3, 10}}).Code(), rules.Context()), 0);
        EXPECT_EQ(work.conditionDepth, depth);
    }
}

}  // namespace
}  // namespace tavl
