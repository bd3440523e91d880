// The per-setting and indexed value lists and their look-ups.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>

#include "common/model_tables/value_lists.h"

namespace tavl {
namespace {

TEST(ItemValueLists, OneRowPerListedSettingThenTheEndRow) {
    const ValueListRow* rows = GetItemValueListTable();
    std::set<int32_t> ids;
    int count = 0;
    // The table carries no length: a row with setting id 0 ends it, so that id can never have a
    // list of its own.
    for (; rows[count].settingId != 0; ++count) {
        EXPECT_GT(rows[count].count, 0) << rows[count].settingId;
        EXPECT_NE(rows[count].values, nullptr);
        ids.insert(rows[count].settingId);
    }
    EXPECT_EQ(count, 230);
    // The set drops repeated ids. Being as large as the row count, it shows that no setting has
    // two rows.
    EXPECT_EQ(ids.size(), 230u);
    EXPECT_EQ(rows[count].count, 0);
    EXPECT_EQ(rows[count].values, nullptr);
}

TEST(ItemValueLists, RangesAreExpandedInclusively) {
    struct Case {
        uint32_t setting;
        // Both ends of a range count: setting 8 gives 1 + 5 + 4 + 24 = 34, and setting 933 gives 4
        // + 25 + 6 + 1 + 12 + 2 = 50.
        int32_t expectedCount;
    } cases[] = {
        {8, 34},      // 256, 267-271, 512-515, 517-540
        {933, 50},    // 1-4, 100-124, 200-205, 250, 300-311, 900, 901
        {10206, 164}, // 0-118, 267-271, 384-393, 449, 512-515, 517-540, 1024
        {36, 2},
    };
    for (const Case& c : cases) {
        const ValueListRow* row = FindItemValueList(c.setting);
        ASSERT_NE(row, nullptr) << c.setting;
        EXPECT_EQ(row->count, c.expectedCount) << c.setting;
    }
}

// The values sit on both sides of the range ends, such as 266 and 267 for setting 8. A setting
// without a row counts as listing nothing.
TEST(ItemValueLists, ValueMembership) {
    struct Case {
        uint32_t setting;
        int32_t value;
        bool listed;
    } cases[] = {
        {93, 0, false},  // no row
        {93, 1, false},
        {8, 256, true},
        {8, 266, false},
        {8, 267, true},
        {8, 271, true},
        {8, 516, false},
        {8, 540, true},
        {46, 1028, true},
        {46, 1029, false},
        {92, 32772, true},
        {92, 32773, false},
        {404, 386, true},  // a setting inside an id range
        {408, 297, true},
        {10280, 14, true},
        {10281, 14, false},  // past the id range: no row
        {10238, 519, true},
        {8 + 0x10000, 256, true},  // ids compare in their low 16 bits
        {8, 256 + 0x10000, false},  // values compare in full
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsValueInItemList(c.setting, c.value), c.listed) << c.setting << " " << c.value;
    }
    // A null row is a valid argument, so the result of a failed look-up can be passed straight on.
    EXPECT_FALSE(IsValueInValueList(nullptr, 0));
}

TEST(IndexedValueLists, ThirteenListsBeforeTheEndRow) {
    int rowCount = 0;
    const ValueListRow* rows = GetIndexedValueLists(&rowCount);
    // The row count includes the end row: 13 lists and 1 end row make 14.
    EXPECT_EQ(rowCount, 14);
    for (int i = 0; i < 13; ++i) {
        // These rows are found by position, and they hold 0xFFFF where the other table has a
        // setting id.
        EXPECT_EQ(rows[i].settingId, 0xFFFF);
        EXPECT_EQ(GetIndexedValueList(i), &rows[i]);
    }
    EXPECT_EQ(rows[13].settingId, 0);
    // Index 13 is inside the array, but the end row is not handed out as a list. Looping up to
    // rowCount therefore meets a null pointer at the last index.
    EXPECT_EQ(GetIndexedValueList(13), nullptr);
    EXPECT_EQ(GetIndexedValueList(-1), nullptr);
    EXPECT_EQ(GetIndexedValueList(7)->count, 128);
}

// Value 20 is in list 12, yet index 13 reports it as missing: an index without a list gives false,
// not an error.
TEST(IndexedValueLists, ValueMembership) {
    struct Case {
        int index;
        int32_t value;
        bool listed;
    } cases[] = {
        {0, 20, true},
        {0, 2, false},
        {1, 22, true},
        {2, 10003, false},
        {2, 10009, true},
        {5, 10011, true},
        {7, 10109, true},
        {7, 10200, false},
        {7, 10353, true},
        {12, 20, true},
        {13, 20, false},
        {13, 0, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsValueInIndexedList(c.index, c.value), c.listed) << c.index << " " << c.value;
    }
}

}  // namespace
}  // namespace tavl
