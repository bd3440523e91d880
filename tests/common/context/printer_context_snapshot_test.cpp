// The font-list buffers that settings name by handle, and the device-mode snapshot that copies them.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "common/settings/font_list_handles.h"
#include "common/context/printer_context_open.h"
#include "common/settings/setting_access.h"
#include "common/fixtures/setting_access_fixture.h"

namespace tavl {
namespace {

using test::SettingContext;

TEST(FontListTable, HandlesNameTheirOwnBuffersUntilFreed) {
    FontListTable table;
    const uint8_t rows[3] = {7, 8, 9};
    const uint32_t first = table.Store(rows, sizeof rows);
    const uint32_t second = table.Allocate(10);
    ASSERT_NE(first, 0u);
    ASSERT_NE(second, 0u);
    EXPECT_NE(first, second);
    EXPECT_EQ(std::memcmp(table.Find(first), rows, 3), 0);
    EXPECT_EQ(table.SizeOf(second), 10u);
    EXPECT_EQ(table.Find(second)[9], 0);
    EXPECT_EQ(table.LiveCount(), 2u);
    EXPECT_TRUE(table.Free(first));
    EXPECT_FALSE(table.Free(first));
    EXPECT_EQ(table.Find(first), nullptr);
    EXPECT_EQ(table.LiveCount(), 1u);
    // Unknown handles and empty buffers give nothing.
    for (uint32_t handle : {0u, 3u, 0xFFFFFFFFu}) EXPECT_EQ(table.Find(handle), nullptr) << handle;
    EXPECT_EQ(table.Allocate(0), 0u);
    // A freed handle's slot serves the next buffer.
    EXPECT_EQ(table.Allocate(4), first);
}

// Fills a font list of the context: its count and a buffer of count rows whose bytes are fill.
uint32_t PutFontList(PrinterContext* context, const FontListSetting& list, int16_t count, uint8_t fill) {
    const std::vector<uint8_t> rows(static_cast<size_t>(count) * list.rowBytes, fill);
    const uint32_t handle = CopyFontListBuffer(context, rows.data(), rows.size());
    SetItemValue(context, list.countId, count);
    SetItemValue(context, list.bufferId, handle);
    return handle;
}

TEST(DevModeSnapshot, CopiesTheDeviceModeWithFontListsOfItsOwn) {
    SettingContext fixture;
    PrinterContext* context = fixture.Context();
    FontListTable& table = fixture.WorkArea().fontLists;
    const auto lists = GetFontListSettings();
    ASSERT_EQ(lists.size(), 3u);
    const uint32_t devices = PutFontList(context, lists[0], 2, 0x11);
    PutFontList(context, lists[1], 0, 0x22);  // an empty list
    const uint32_t substitutes = PutFontList(context, lists[2], 3, 0x33);
    SetItemValue(context, 12, 4);

    ASSERT_EQ(TakeDevModeSnapshot(context), 1);
    EXPECT_EQ(GetSnapshotItemValue(context, 12), 4);
    const auto copyOfDevices = static_cast<uint32_t>(GetSnapshotItemValue(context, lists[0].bufferId));
    const auto copyOfSubstitutes = static_cast<uint32_t>(GetSnapshotItemValue(context, lists[2].bufferId));
    EXPECT_EQ(GetSnapshotItemValue(context, lists[0].countId), 2);
    EXPECT_EQ(GetSnapshotItemValue(context, lists[1].countId), 0);
    EXPECT_EQ(GetSnapshotItemValue(context, lists[1].bufferId), 0);
    ASSERT_NE(copyOfDevices, 0u);
    EXPECT_NE(copyOfDevices, devices);
    EXPECT_NE(copyOfSubstitutes, substitutes);
    ASSERT_EQ(table.SizeOf(copyOfDevices), 2 * kDeviceFontRowBytes);
    EXPECT_EQ(std::memcmp(table.Find(copyOfDevices), table.Find(devices), 2 * kDeviceFontRowBytes), 0);
    // The copy does not follow later changes of the device mode's list.
    table.Find(devices)[0] = 0x7F;
    EXPECT_EQ(table.Find(copyOfDevices)[0], 0x11);

    // A new snapshot releases the copies of the previous one.
    const size_t live = table.LiveCount();
    ASSERT_EQ(TakeDevModeSnapshot(context), 1);
    EXPECT_EQ(table.LiveCount(), live);

    ASSERT_EQ(FreeDevModeSnapshot(context), 1);
    EXPECT_EQ(GetSnapshotItemValue(context, lists[0].bufferId), 0);
    EXPECT_EQ(GetSnapshotItemValue(context, lists[2].bufferId), 0);
    EXPECT_EQ(table.LiveCount(), 2u);  // the device mode's own two non-empty lists

    FreeFontItemBuffers(context);
    EXPECT_EQ(table.LiveCount(), 0u);
    for (const FontListSetting& list : lists) EXPECT_EQ(GetItemValue(context, list.bufferId), 0) << list.bufferId;
}

TEST(DevModeSnapshot, NeedsASnapshotBufferAndADeviceMode) {
    SettingContext fixture;
    fixture.Context()->devMode = nullptr;
    EXPECT_EQ(TakeDevModeSnapshot(fixture.Context()), 0);
    fixture.WorkArea().devModeSnapshot.reset();
    EXPECT_EQ(FreeDevModeSnapshot(fixture.Context()), 0);
    EXPECT_EQ(TakeDevModeSnapshot(nullptr), 0);
    EXPECT_EQ(FreeDevModeSnapshot(nullptr), 0);
}

}  // namespace
}  // namespace tavl
