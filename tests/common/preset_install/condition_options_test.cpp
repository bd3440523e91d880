// Condition lines and groups of default preset files, judged with condition names A (true),
// B (false) and C (true); other names are unknown.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "common/preset_install/condition_options.h"

namespace tavl {
namespace {

std::optional<bool> Names(std::string_view name) {
    if (name == "A" || name == "C") return true;
    if (name == "B") return false;
    return std::nullopt;
}

TEST(ConditionLineTest, EvaluatesLeftToRight) {
    struct Case {
        const char* line;
        bool running;
        bool expected;
    };
    const Case cases[] = {
        {"A | B", true, true},    {"B | A", true, true},     {"B|B", true, false},
        {"A & B", true, false},   {"A & C", true, true},     {"!B", true, true},
        {"!A", true, false},      {"A | B & C", true, true}, {"A | B & !C", true, false},
        {"B & A | C", true, false}, {"!X", true, false},     {"X", true, false},
        {"! A", true, true},      // a blank after '!' ends the line: the running result stays
        {"", false, false},       {"\tA\t|\tB", false, true}, {"B | A", false, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(EvaluateConditionLine(c.line, c.running, Names), c.expected) << c.line;
    }
}

TEST(ConditionLineTest, TokenReportsNegationConnectorAndLength) {
    char name[8];
    bool negate = false;
    bool isAnd = false;
    EXPECT_EQ(ParseConditionToken("  !Name & X", name, sizeof name, &negate, &isAnd), 9u);
    EXPECT_STREQ(name, "Name");
    EXPECT_TRUE(negate);
    EXPECT_TRUE(isAnd);
    // A name longer than the buffer is cut, the text still consumed.
    EXPECT_EQ(ParseConditionToken("VeryLongName|", name, sizeof name, &negate, &isAnd), 13u);
    EXPECT_STREQ(name, "VeryLon");
    EXPECT_FALSE(isAnd);
}

TEST(ConditionGroupsTest, GroupsAreAndedAndLinesOred) {
    using Lines = std::map<std::string, std::string>;
    struct Case {
        Lines lines;
        bool expected;
    };
    const Case cases[] = {
        {{}, true},
        {{{"00", "B"}, {"01", "A"}}, true},           // a later line holds
        {{{"00", "B"}, {"02", "A"}}, false},          // line 2 without line 1 is never read
        {{{"00", "A"}, {"20", "B"}}, false},          // group 1 absent is ignored; group 2 fails
        {{{"00", "A"}, {"20", "C"}}, true},
        {{{"10", "A"}}, true},                        // a group without line 0 is ignored
        {{{"00", "B"}, {"10", "A"}}, false},
    };
    for (const Case& c : cases) {
        const ConditionLineReader read = [&c](char group, char line) {
            auto found = c.lines.find(std::string{group, line});
            return found == c.lines.end() ? std::string() : found->second;
        };
        EXPECT_EQ(EvaluateConditionGroups(read, Names), c.expected);
    }
}

}  // namespace
}  // namespace tavl
