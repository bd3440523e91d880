// The flat rule-name index: first registration stands, exact-name look-ups, growth and clearing.
#include "common/model_compiler/rule_name_index.h"

#include <gtest/gtest.h>

#include <string>

namespace tavl {
namespace {

TEST(RuleNameIndexTest, FindsExactNamesAndKeepsTheFirstNumber) {
    RuleNameIndex index;
    EXPECT_EQ(index.Find("Turn"), 0u);
    index.Add("Turn", 3);
    index.Add("Turn", 9);
    index.Add("TurnBack", 4);
    EXPECT_EQ(index.Find("Turn"), 3u);
    EXPECT_EQ(index.Find("TurnBack"), 4u);
    EXPECT_EQ(index.Find("Tur"), 0u);
    EXPECT_EQ(index.Find("turn"), 0u);
    EXPECT_EQ(index.Find(""), 0u);
}

TEST(RuleNameIndexTest, KeepsEveryNameAcrossGrowthAndForgetsThemWhenCleared) {
    RuleNameIndex index;
    constexpr uint32_t kCount = 5000;
    for (uint32_t i = 1; i <= kCount; ++i) index.Add("Name" + std::to_string(i), i);
    for (uint32_t i = 1; i <= kCount; ++i) index.Add("Name" + std::to_string(i), i + kCount);
    for (uint32_t i = 1; i <= kCount; ++i) ASSERT_EQ(index.Find("Name" + std::to_string(i)), i) << i;
    EXPECT_EQ(index.Find("Name0"), 0u);
    index.Clear();
    EXPECT_EQ(index.Find("Name1"), 0u);
    index.Add("Name1", 7);
    EXPECT_EQ(index.Find("Name1"), 7u);
}

}  // namespace
}  // namespace tavl
