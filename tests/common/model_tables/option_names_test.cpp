// The option key and option value tables and their lookups.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <tuple>

#include "common/model_tables/option_lookup.h"
#include "common/model_tables/option_names.h"

namespace tavl {
namespace {

// These tests check the option key and option value tables row by row, then the lookups that
// search them by number and by name. The value table depends on the key table: a value row names
// an option key, and for a setting's value both must name the same setting. Names are unique among
// keys but repeat among values, so a value lookup by name depends on row order and has to return
// the first match. Lookup results are compared as row addresses, which tells apart two rows with
// equal contents.
TEST(OptionKeyTable, KeysAndNamesAreUnique) {
    const OptionKeyTable& table = GetOptionKeyTable();
    ASSERT_EQ(table.count, static_cast<int16_t>(kOptionKeyCount));
    std::set<uint16_t> keys;
    std::set<std::string> names;
    int namingSettings = 0;
    for (int i = 0; i < table.count; ++i) {
        const OptionKeyEntry& row = table.rows[i];
        SCOPED_TRACE(row.optionKey);
        EXPECT_TRUE(keys.insert(row.optionKey).second) << "duplicate key";
        ASSERT_NE(row.name, nullptr);
        EXPECT_TRUE(names.insert(row.name).second) << "duplicate name " << row.name;
        EXPECT_NE(row.optionKey, 0);
        // A setting id of 0 means that the key names no setting, as with the page name
        // TPD_IDD_SETUP, so those rows are left out of the count.
        if (row.settingId != 0) ++namingSettings;
    }
    EXPECT_EQ(namingSettings, 410);
}

TEST(OptionValueTable, RowsFormContiguousGroupsOfKnownKeys) {
    const OptionValueTable& table = GetOptionValueTable();
    ASSERT_EQ(table.count, static_cast<int16_t>(kOptionValueCount));
    std::set<std::tuple<uint16_t, uint16_t, uint16_t>> closed;
    // The starting group is chosen to match no real row, so the first row opens a group like any
    // later change does.
    std::tuple<uint16_t, uint16_t, uint16_t> current{0xFFFF, 0xFFFF, 0xFFFF};
    for (int i = 0; i < table.count; ++i) {
        const OptionValueEntry& row = table.rows[i];
        SCOPED_TRACE(row.name);
        const auto group = std::tuple(row.settingId, row.optionKey, row.kind);
        if (group != current) {
            // A group is recorded when its first row is met. If rows ran A, A, B, A, the fourth
            // would be a change of group whose insert fails, because A is already recorded.
            EXPECT_TRUE(closed.insert(group).second) << "group split in two";
            current = group;
        }
        const OptionKeyEntry* key = FindOptionKey(row.optionKey);
        ASSERT_NE(key, nullptr);
        EXPECT_TRUE(row.kind == kOptionValueOfSetting || row.kind == kOptionValueConstant);
        if (row.kind == kOptionValueOfSetting) {
            EXPECT_NE(row.settingId, 0);
            EXPECT_EQ(key->settingId, row.settingId);
        } else {
            // A constant has no value to store in a setting, so its stored value must stay 0.
            EXPECT_EQ(row.storedValue, 0);
        }
    }
    // Each distinct group was inserted once, so the size of the set is the number of groups.
    EXPECT_EQ(closed.size(), 162u);
}

TEST(OptionLookup, FindsKeysByNumberAndExactName) {
    struct Case {
        const char* name;
        uint16_t key;
        uint16_t settingId;
    };
    const Case cases[] = {
        {"TPD_tdmJobStacker", 10, 620}, {"TPD_OptionDuplex", 33, 10014}, {"TPD_IDD_SETUP", 222, 0},
        {"TPD_DstPaperResolutionW", 67, 38}, {"TPD_IDD_DIALOG_JOBSTACKER_CANCEL", 851, 0}, {"IDHELPBUTTON", 9, 0},
        {"TPD_tdmUserCode", 852, 203},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const OptionKeyEntry* byKey = FindOptionKey(c.key);
        ASSERT_NE(byKey, nullptr);
        EXPECT_STREQ(byKey->name, c.name);
        EXPECT_EQ(byKey->settingId, c.settingId);
        // Both lookups must return the same row, not just rows with equal contents.
        EXPECT_EQ(FindOptionKeyByName(c.name), byKey);
    }
    EXPECT_EQ(FindOptionKey(0), nullptr);
    EXPECT_EQ(FindOptionKey(855), nullptr);
    // Names are matched exactly: a change of case or a trailing space is a miss.
    EXPECT_EQ(FindOptionKeyByName("tpd_optionduplex"), nullptr);
    EXPECT_EQ(FindOptionKeyByName("TPD_OptionDuplex "), nullptr);
    EXPECT_EQ(FindOptionKeyByName(nullptr), nullptr);
}

TEST(OptionLookup, FindsValuesBySettingAndByFirstName) {
    // The arguments are a setting id and an option value, and the option value is not what the
    // setting stores: for setting 8, option value 49 stands for the stored value 5.
    const OptionValueEntry* legal = FindOptionValue(8, 49);
    ASSERT_NE(legal, nullptr);
    EXPECT_STREQ(legal->name, "IDS_PAPERSIZE_LEGAL");
    EXPECT_EQ(legal->storedValue, 5);  // DMPAPER_LEGAL

    // A name that stands in several groups is found in its first group.
    struct Case {
        const char* name;
        uint16_t settingId, optionKey, optionValue, storedValue;
    };
    const Case cases[] = {
        {"IDS_PRESET_KEY1", 37, 257, 119, 0},
        {"IDS_SOURCE_TRAY1", 346, 108, 2, 1},
        {"TDMJOBSTACKER_QV2PASS", 620, 10, 9, 7},
        {"TDMLANG_KOREAN", 169, 74, 18, 18},
        {"IDS_SOURCE_AUTO", 13, 265, 1, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const OptionValueEntry* row = FindOptionValueByName(c.name);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->settingId, c.settingId);
        EXPECT_EQ(row->optionKey, c.optionKey);
        EXPECT_EQ(row->optionValue, c.optionValue);
        EXPECT_EQ(row->storedValue, c.storedValue);
        EXPECT_EQ(row->kind, kOptionValueOfSetting);
    }
    // The same option value under another setting is a different row.
    const OptionValueEntry* tray = FindOptionValue(13, 2);
    ASSERT_NE(tray, nullptr);
    EXPECT_EQ(tray->optionKey, 265);
    // Option value 2 exists under setting 13 but not under setting 8, so the number alone is not
    // enough to find a row.
    EXPECT_EQ(FindOptionValue(8, 2), nullptr);
    EXPECT_EQ(FindOptionValueByName("ids_papersize_legal"), nullptr);
    EXPECT_EQ(FindOptionValueByName(nullptr), nullptr);
}

TEST(OptionLookup, NamedConstantsHaveUniqueResourceIdsPerName) {
    // A constant name means one resource wherever it stands, including where it also names a value.
    const OptionValueTable& table = GetOptionValueTable();
    for (int i = 0; i < table.count; ++i) {
        const OptionValueEntry& row = table.rows[i];
        if (row.kind != kOptionValueConstant) continue;
        SCOPED_TRACE(row.name);
        // The search by name covers both kinds of row, so the first match may be a setting's
        // value. Its option value must still equal the constant's, or the name would give a
        // different resource depending on the row used.
        const OptionValueEntry* first = FindOptionValueByName(row.name);
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first->optionValue, row.optionValue);
        EXPECT_NE(row.optionValue, 0);
    }
}

// The indexed lookups answer as a scan of the table in order would: the first row wins.
TEST(OptionLookup, EveryLookupFindsTheFirstRowInTableOrder) {
    // The plain scan serves as the reference for the lookups. The return type is spelled out
    // because the two return statements have different types, a row pointer and nullptr, and could
    // not be deduced together.
    const auto firstRow = [](const auto& table, auto match) -> decltype(table.rows) {
        for (int i = 0; i < table.count; ++i) {
            if (match(table.rows[i])) return &table.rows[i];
        }
        return nullptr;
    };
    const OptionKeyTable& keys = GetOptionKeyTable();
    for (int i = 0; i < keys.count; ++i) {
        const OptionKeyEntry& row = keys.rows[i];
        // Each row's own name and key are looked up, so the whole table is covered and the answer
        // must be the very row the scan finds.
        EXPECT_EQ(FindOptionKeyByName(row.name),
                  firstRow(keys, [&](const OptionKeyEntry& r) { return std::strcmp(r.name, row.name) == 0; }));
        EXPECT_EQ(FindOptionKey(row.optionKey),
                  firstRow(keys, [&](const OptionKeyEntry& r) { return r.optionKey == row.optionKey; }));
    }
    const OptionValueTable& values = GetOptionValueTable();
    size_t repeatedNames = 0;
    for (int i = 0; i < values.count; ++i) {
        const OptionValueEntry& row = values.rows[i];
        const OptionValueEntry* byName = FindOptionValueByName(row.name);
        EXPECT_EQ(byName, firstRow(values, [&](const OptionValueEntry& r) { return std::strcmp(r.name, row.name) == 0; }));
        // A row whose name leads to another row is a later duplicate.
        if (byName != &row) ++repeatedNames;
        // The pair of setting and option value is checked against the scan as well, so a pair that
        // occurs twice must also give its earlier row.
        EXPECT_EQ(FindOptionValue(row.settingId, row.optionValue), firstRow(values, [&](const OptionValueEntry& r) {
                      return r.settingId == row.settingId && r.optionValue == row.optionValue;
                  }));
    }
    // The value table repeats names (the preset keys stand in several groups), so order matters.
    EXPECT_GT(repeatedNames, 0u);
}

}  // namespace
}  // namespace tavl
