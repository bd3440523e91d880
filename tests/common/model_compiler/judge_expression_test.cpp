// Judge expressions: tokens, postfix compilation without precedence, refusals and the code check.
#include "common/model_compiler/judge_expression.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/model_compiler/model_parser_rule_names.h"

namespace tavl {
namespace {

// Setting ids of the option keys the cases use.
constexpr uint16_t kOrientation = 7;  // TPD_RADIOLIST_1
constexpr uint16_t kColor = 15;       // TPD_RADIOLIST_6
constexpr uint16_t kResolution = 38;  // TPD_DstResolutionW

// An entry is a kind followed by a 16-bit value. These three helpers let the expected code below
// be read as postfix.
constexpr ConditionEntry Setting(uint16_t id) { return {kConditionPushSetting, id}; }
constexpr ConditionEntry Constant(uint16_t value) { return {kConditionPushConstant, value}; }
constexpr ConditionEntry Op(uint16_t code) { return {kConditionOperator, code}; }
// The end is an operator entry of its own. It closes every compiled code and is counted in its
// size.
constexpr ConditionEntry kEndEntry = {kConditionOperator, kOperatorEnd};

std::optional<ConditionCode> Compile(const ParseState& state, const std::string& text) {
    // A new buffer for each call, so that reading starts at the beginning of the text. A refused
    // expression comes back as an empty optional.
    TokenBuffer token{text};
    return CompileExpression(state, token);
}

// An operator is written out as soon as its right operand is complete, and its result becomes the
// left operand of the next. So R <= 600 || R > 1200 becomes ((R <= 600) || R) > 1200, and only
// parentheses give the usual grouping.
TEST(CompileExpression, PostfixStrictlyLeftToRight) {
    struct Case {
        std::string text;
        // The expected entries with their end. Two cases fix less visible rules: 70000 is stored
        // as 70000 - 65536 = 4464, and a closing brace ends the expression, so the text after it
        // is not compiled and does not cause a refusal.
        ConditionCode code;
    } cases[] = {
        {"TPD_RADIOLIST_1 == 1", {Setting(kOrientation), Constant(1), Op(kOperatorEqual), kEndEntry}},
        // No precedence: ((A == 1) && B) == 2.
        {"TPD_RADIOLIST_1 == 1 && TPD_RADIOLIST_6 == 2",
         {Setting(kOrientation), Constant(1), Op(kOperatorEqual), Setting(kColor), Op(kOperatorAnd), Constant(2),
          Op(kOperatorEqual), kEndEntry}},
        {"TPD_RADIOLIST_1 == 1 && (TPD_RADIOLIST_6 == 2)",
         {Setting(kOrientation), Constant(1), Op(kOperatorEqual), Setting(kColor), Constant(2), Op(kOperatorEqual),
          Op(kOperatorAnd), kEndEntry}},
        {"(TPD_RADIOLIST_1 == 1) && (TPD_RADIOLIST_6 == 2)",
         {Setting(kOrientation), Constant(1), Op(kOperatorEqual), Setting(kColor), Constant(2), Op(kOperatorEqual),
          Op(kOperatorAnd), kEndEntry}},
        {"! TPD_RADIOLIST_1", {Setting(kOrientation), Op(kOperatorNot), kEndEntry}},
        {"TPD_RADIOLIST_1 && (! TPD_RADIOLIST_6)",
         {Setting(kOrientation), Setting(kColor), Op(kOperatorNot), Op(kOperatorAnd), kEndEntry}},
        {"TPD_RADIOLIST_6 == IDC_SETUP_RADIO_MONO", {Setting(kColor), Constant(2019), Op(kOperatorEqual), kEndEntry}},
        {"TPD_DstResolutionW>=1200", {Setting(kResolution), Constant(1200), Op(kOperatorGreaterEqual), kEndEntry}},
        {"TPD_DstResolutionW <= 600 || TPD_DstResolutionW > 1200",
         {Setting(kResolution), Constant(600), Op(kOperatorLessEqual), Setting(kResolution), Op(kOperatorOr),
          Constant(1200), Op(kOperatorGreater), kEndEntry}},
        {"TPD_RADIOLIST_1 != 2 ", {Setting(kOrientation), Constant(2), Op(kOperatorNotEqual), kEndEntry}},
        {"TPD_RADIOLIST_1 < 2", {Setting(kOrientation), Constant(2), Op(kOperatorLess), kEndEntry}},
        {"70000 == 4464", {Constant(4464), Constant(4464), Op(kOperatorEqual), kEndEntry}},  // low 16 bits
        {"((TPD_RADIOLIST_1))", {Setting(kOrientation), kEndEntry}},
        {"TPD_RADIOLIST_1 == 1 } trailing", {Setting(kOrientation), Constant(1), Op(kOperatorEqual), kEndEntry}},
        {"TPD_RADIOLIST_1\n==\n1", {Setting(kOrientation), Constant(1), Op(kOperatorEqual), kEndEntry}},
    };
    // Nothing is added to the state, so the option keys and the IDC name in the cases resolve
    // without any rule names.
    const ParseState state;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::optional<ConditionCode> code = Compile(state, c.text);
        ASSERT_TRUE(code.has_value());
        EXPECT_EQ(*code, c.code);
        // An entry takes four bytes and the end counts too: the negated single setting has three
        // entries and so 12 bytes.
        EXPECT_EQ(GetConditionCodeSize(*code), c.code.size() * 4);
    }
}

TEST(CompileExpression, Refusals) {
    // The two texts differ by one level and hold the nesting bound from both sides: 64 parentheses
    // compile, 65 do not.
    const std::string nested64 = std::string(64, '(') + "TPD_RADIOLIST_1" + std::string(64, ')');
    const std::string nested65 = std::string(65, '(') + "TPD_RADIOLIST_1" + std::string(65, ')');
    std::string pushes128;
    for (int i = 0; i < 128; ++i) pushes128 += "1 ";
    struct Case {
        // Negation shows how narrow a refusal can be: after && a bare ! is refused, while the same
        // operand in parentheses compiles in the test above.
        std::string text;
        bool valid;
    } cases[] = {
        {"TPD_RADIOLIST_1 && ! TPD_RADIOLIST_6", false},  // '!' after a two-operand operator
        {"TPD_RADIOLIST_1 == -1", false},                 // '-' ends the expression
        {"NoSuchName == 1", false},
        {"(TPD_RADIOLIST_1 == 1", false},                 // unclosed parenthesis
        {"TPD_RADIOLIST_1 == 1)", false},                 // ')' at the outer level
        {"TPD_RADIOLIST_1 ==", false},
        {"", false},
        {"TPD_RADIOLIST_1 TPD_RADIOLIST_6", false},       // two values left
        {"TPD_RADIOLIST_1 =!= 1", false},                 // no such operator: two values are left
        {nested64, true},
        {nested65, false},                                // nesting depth bound
        {pushes128, false},                               // stack depth bound of the check
    };
    const ParseState state;
    for (const Case& c : cases) {
        // Cut to 80 characters, because the generated texts run to well over a hundred.
        SCOPED_TRACE(c.text.substr(0, 80));
        EXPECT_EQ(Compile(state, c.text).has_value(), c.valid);
    }
}

TEST(CompileExpression, NamedJudgesAreInlinedAsTheyStood) {
    ParseState state;
    // The judge is stored under number 3 with its own end entry. The name added next only points
    // to that number, so both steps are needed before an expression can use it.
    AppendJudge(state, {3, {Setting(kColor), Constant(2), Op(kOperatorEqual), kEndEntry}});
    AddRuleName(state, "IsMono", 3, kRuleNamesJudge);
    AddRuleName(state, "Dangling", 9, kRuleNamesJudge);  // a name whose Judge was never stored
    const std::optional<ConditionCode> code = Compile(state, "IsMono && (TPD_RADIOLIST_1 == 1)");
    ASSERT_TRUE(code.has_value());
    // The judge's four entries are inlined without their end, which would otherwise stop the code
    // early. Its three remaining entries, the three of the comparison, the operator and one new
    // end make eight.
    EXPECT_EQ(*code, (ConditionCode{Setting(kColor), Constant(2), Op(kOperatorEqual), Setting(kOrientation),
                                    Constant(1), Op(kOperatorEqual), Op(kOperatorAnd), kEndEntry}));
    // The name itself is known, but there is no judge 9 to inline, so the whole expression is
    // refused.
    EXPECT_FALSE(Compile(state, "Dangling").has_value());
    // Refused although a judge with number 3 is stored, since only added names are looked up.
    EXPECT_FALSE(Compile(state, "Judge3").has_value());  // numbered references are not names
}

TEST(CheckConditionCode, DepthRules) {
    // The codes are written by hand, so the check is tested apart from the compiler. A value
    // raises the depth by one, a two-operand operator needs two and leaves one, and the end must
    // find exactly one. The binary case runs 1, 2, 1 and passes; a lone end finds 0 and fails.
    struct Case {
        const char* name;
        // The first number of an entry is its kind, so the case with 7 tests an unknown kind of
        // entry and not an unknown operator code.
        ConditionCode code;
        bool valid;
    } cases[] = {
        {"one value", {Constant(1), kEndEntry}, true},
        {"binary", {Constant(1), Constant(2), Op(kOperatorOr), kEndEntry}, true},
        {"unary on nothing", {Op(kOperatorNot), Constant(1), kEndEntry}, false},
        {"binary on one", {Constant(1), Op(kOperatorAnd), kEndEntry}, false},
        {"no end", {Constant(1)}, false},
        {"nothing", {kEndEntry}, false},
        {"close marker", {Constant(1), {kConditionCloseMarker, 0}, kEndEntry}, false},
        {"unknown op", {Constant(1), {7, 0}, kEndEntry}, false},
        {"entries after the end are not read", {Constant(1), kEndEntry, {9, 9}}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CheckConditionCode(c.code), c.valid);
    }
}

TEST(ScanExpressionToken, Kinds) {
    // Blanks separate tokens but are not needed between them: >=( splits into an operator and a
    // bracket. Digits followed by letters, as in 12ab, make one name and not a number.
    TokenBuffer token{" 12 12ab TPD_x>=( } , "};
    std::string text;
    const std::pair<ExpressionTokenKind, std::string> expected[] = {
        {kExpressionNumber, "12"}, {kExpressionName, "12ab"}, {kExpressionName, "TPD_x"},
        {kExpressionOperator, ">="}, {kExpressionBracket, "("}, {kExpressionBracket, "}"},
        {kExpressionOther, ","}, {kExpressionOther, ""},
    };
    // All scans share one buffer and each goes on where the last stopped, so the order of the
    // expected list matters. The final scan meets the end of the text and yields the other kind
    // with an empty string.
    for (const auto& [kind, value] : expected) {
        SCOPED_TRACE(value);
        EXPECT_EQ(ScanExpressionToken(token, text), kind);
        EXPECT_EQ(text, value);
    }
    EXPECT_EQ(LookupOperator("=="), kOperatorEqual);
    EXPECT_EQ(LookupOperator("<="), kOperatorLessEqual);
    // Zero stands for a spelling that is no operator; the run =!= is not taken apart into shorter
    // ones.
    EXPECT_EQ(LookupOperator("=!="), 0);
}

}  // namespace
}  // namespace tavl
