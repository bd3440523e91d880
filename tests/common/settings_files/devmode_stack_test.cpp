// The three-deep device-mode stack and the copy of the setting table.

#include <gtest/gtest.h>

#include "common/settings_files/devmode_stack.h"
#include "common/settings_files/settings_files_fixture.h"

namespace tavl {
namespace {

using test::SettingsFilesTest;

constexpr uint16_t kMarker = 116;  // tdmHFFontPoint: each pushed state holds its number here

TEST_F(SettingsFilesTest, FivePushesKeepTheLastThreeStates) {
    for (LONG_PTR state = 1; state <= 5; ++state) {
        SetItemValue(context_, kMarker, state);
        context_->workArea->changeFlags = static_cast<uint32_t>(state * 0x10);
        ASSERT_TRUE(PushDevMode(context_));
    }
    SetItemValue(context_, kMarker, 99);
    // The first two pops give back the fifth and fourth states; slot 2 keeps the third for the rest.
    const LONG_PTR expected[] = {5, 4, 3, 3, 3};
    for (LONG_PTR state : expected) {
        SCOPED_TRACE(state);
        PopDevMode(context_, true);
        EXPECT_EQ(GetItemValue(context_, kMarker), state);
        EXPECT_EQ(context_->workArea->changeFlags, static_cast<uint32_t>(state * 0x10));
        EXPECT_EQ(context_->workArea->settingsDirty, 0u);
        EXPECT_EQ(FindSettingItem(context_, kMarker)->state & 3u, 0u);
    }
}

TEST_F(SettingsFilesTest, PopWithoutRestoreOnlyDropsTheTopState) {
    SetItemValue(context_, kMarker, 1);
    PushDevMode(context_);
    SetItemValue(context_, kMarker, 2);
    PushDevMode(context_);
    SetItemValue(context_, kMarker, 3);
    PopDevMode(context_, false);
    EXPECT_EQ(GetItemValue(context_, kMarker), 3);
    PopDevMode(context_, true);
    EXPECT_EQ(GetItemValue(context_, kMarker), 1);
}

TEST_F(SettingsFilesTest, PopOfAnEmptyStackRestoresNothing) {
    SetItemValue(context_, kMarker, 7);
    EXPECT_FALSE(PopDevMode(context_, true));
    EXPECT_EQ(GetItemValue(context_, kMarker), 7);
    PushDevMode(context_);
    EXPECT_TRUE(PopDevMode(context_, true));
    SetItemValue(context_, kMarker, 8);
    EXPECT_FALSE(PopDevMode(context_, true));
    EXPECT_EQ(GetItemValue(context_, kMarker), 8);
}

TEST_F(SettingsFilesTest, ItemTableCopyRestoresRowsAndIsFreed) {
    SettingItemTable* table = context_->settingItems;
    SettingItemTable* copy = CopySettingItemTable(table);
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(copy->count, table->count);
    const SettingItem before = table->rows[10];
    table->rows[10].state = 0xFF;
    table->rows[10].valueName = u"borrowed";
    RestoreSettingItemTable(context_, copy);
    EXPECT_EQ(table->rows[10].state, before.state);
    EXPECT_EQ(table->rows[10].valueName, before.valueName);
    RestoreSettingItemTable(context_, nullptr);
    EXPECT_EQ(CopySettingItemTable(nullptr), nullptr);
}

}  // namespace
}  // namespace tavl
