// Finding settings by id, typed reads and writes of every value type, write marks, value maps and
// the bounds of the device-mode buffer.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "common/settings/setting_access.h"
#include "common/settings/setting_lookup.h"
#include "common/fixtures/setting_access_fixture.h"

namespace tavl {
namespace {

using test::SettingContext;

constexpr uint16_t kSectionTwoStart = 1236;
constexpr uint16_t kSectionThreeStart = 2256;

TEST(FindSettingItem, SelectsRowsOfBothRangesAndNothingBetween) {
    SettingContext fixture;
    struct Case {
        uint16_t id;
        int index;  // -1: no row
    };
    const Case cases[] = {
        {0, -1},        {1, 0},        {2, 1},        {1332, 1331}, {1333, -1}, {5000, -1},
        {10000, -1},    {10001, 1332}, {10200, 1531}, {10385, 1716}, {10386, -1}, {65535, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const SettingItem* row = FindSettingItem(fixture.Context(), c.id);
        if (c.index < 0) {
            EXPECT_EQ(row, nullptr);
        } else {
            ASSERT_EQ(row, &fixture.Row(c.index));
            EXPECT_EQ(row->settingId, c.id);
        }
    }
}

TEST(FindSettingItem, SearchesWhenTheRowAtThePositionCarriesAnotherId) {
    // Without rows 5 and 10002 every later row of each range sits one place early.
    std::vector<SettingItem> rows;
    for (const SettingItem& row : SettingContext::CatalogueRows()) {
        if (row.settingId != 5 && row.settingId != 10002) rows.push_back(row);
    }
    SettingContext fixture(rows);
    for (uint16_t id : {uint16_t{1}, uint16_t{4}, uint16_t{6}, uint16_t{1332}, uint16_t{10001}, uint16_t{10003},
                        uint16_t{10385}}) {
        SCOPED_TRACE(id);
        const SettingItem* row = FindSettingItem(fixture.Context(), id);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->settingId, id);
    }
    for (uint16_t id : {uint16_t{5}, uint16_t{10002}, uint16_t{1333}}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(FindSettingItem(fixture.Context(), id), nullptr);
    }
}

// One synthetic row per value type, at a known place, to check what reads and writes do to bytes.
SettingItem MakeRow(uint16_t id, uint8_t type, uint16_t size, uint8_t section, uint16_t offset) {
    SettingItem row{};
    row.settingId = id;
    row.typeWord = MakeTypeWord(type, size, section);
    row.offset = offset;
    return row;
}

TEST(TypedAccess, ReadsAndWritesEveryValueType) {
    struct Case {
        const char* name;
        uint8_t type;
        uint16_t size;
        uint8_t section;
        uint16_t offset;
        LONG_PTR written;
        LONG_PTR read;
        std::vector<BYTE> bytes;  // the field afterwards, from a field that was 0
    };
    const Case cases[] = {
        {"s8 all ones", kValueS8, 1, kSectionDevMode, 600, 0xFF, -1, {0xFF}},
        {"s8 lowest", kValueS8, 1, kSectionDevMode, 600, -128, -128, {0x80}},
        {"s16 negative", kValueS16, 2, kSectionDevMode, 600, 0x8001, -32767, {0x01, 0x80}},
        {"s32 negative", kValueS32, 4, kSectionDevMode, 600, -2, -2, {0xFE, 0xFF, 0xFF, 0xFF}},
        {"u8 keeps the low byte", kValueU8, 1, kSectionDevMode, 600, 0x1FF, 255, {0xFF}},
        {"u16 all ones", kValueU16, 2, kSectionDevMode, 600, 0xFFFF, 65535, {0xFF, 0xFF}},
        {"u32 all ones", kValueU32, 4, kSectionDevMode, 600, 0xFFFFFFFF, 0xFFFFFFFF, {0xFF, 0xFF, 0xFF, 0xFF}},
        {"u32 little-endian", kValueU32, 4, kSectionDevMode, 601, 0x01020304, 0x01020304, {0x04, 0x03, 0x02, 0x01}},
        {"bit 0 of the first byte", 16, 4, kSectionDevMode, 600, 5, 1, {0x01, 0, 0, 0}},
        {"bit 3 of the second byte", 27, 4, kSectionDevMode, 600, 1, 1, {0, 0x08, 0, 0}},
        {"bit 0 of the third byte", 32, 4, kSectionDevMode, 600, -1, 1, {0, 0, 0x01, 0}},
        {"bit 7 of the fourth byte", 47, 4, kSectionDevMode, 600, 1, 1, {0, 0, 0, 0x80}},
        {"bit written 0", 20, 1, kSectionDevMode, 600, 0, 0, {0}},
        {"printer-item section", kValueU16, 2, kSectionPrinterItems, 10, 0x1234, 0x1234, {0x34, 0x12}},
        {"extended section", kValueS16, 2, kSectionExtendedItems, 3400, -5, -5, {0xFB, 0xFF}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SettingContext fixture({MakeRow(1, c.type, c.size, c.section, c.offset)});
        SettingItem& row = fixture.Row(0);
        const size_t start = c.section == kSectionDevMode ? 0 : c.section == kSectionPrinterItems ? kSectionTwoStart
                                                                                                     : kSectionThreeStart;
        BYTE* field = fixture.Bytes(start + c.offset);
        EXPECT_EQ(GetItemAddress(fixture.Context(), &row), field);
        SetItemValue(fixture.Context(), 1, c.written);
        EXPECT_EQ(GetItemValue(fixture.Context(), 1), c.read);
        EXPECT_EQ(std::vector<BYTE>(field, field + c.bytes.size()), c.bytes);
        EXPECT_EQ(field[c.bytes.size()], 0) << "the byte after the field";
    }
}

TEST(TypedAccess, BitWritesTouchOnlyTheirBit) {
    SettingContext fixture({MakeRow(1, 17, 4, kSectionDevMode, 700), MakeRow(2, 42, 4, kSectionDevMode, 700)});
    BYTE* field = fixture.Bytes(700);
    std::memset(field, 0xAA, 4);
    SetItemValue(fixture.Context(), 1, 0);  // bit 1 of byte 0 was set
    SetItemValue(fixture.Context(), 2, 1);  // bit 2 of byte 3 was clear
    EXPECT_EQ(field[0], 0xA8);
    EXPECT_EQ(field[1], 0xAA);
    EXPECT_EQ(field[2], 0xAA);
    EXPECT_EQ(field[3], 0xAE);
    EXPECT_EQ(GetItemValue(fixture.Context(), 1), 0);
    EXPECT_EQ(GetItemValue(fixture.Context(), 2), 1);
}

TEST(TypedAccess, RawSettingsReadAsTheirAddressAndCopyTheirSize) {
    SettingContext fixture({MakeRow(1, 9, 6, kSectionDevMode, 800)});
    const BYTE source[6] = {1, 2, 3, 4, 5, 6};
    SetItemValue(fixture.Context(), 1, reinterpret_cast<LONG_PTR>(source));
    EXPECT_EQ(GetItemValue(fixture.Context(), 1), reinterpret_cast<LONG_PTR>(fixture.Bytes(800)));
    EXPECT_EQ(std::memcmp(fixture.Bytes(800), source, 6), 0);
    EXPECT_EQ(fixture.Bytes(806)[0], 0);
    SetItemValue(fixture.Context(), 1, 0);  // a null source zero-fills
    EXPECT_EQ(std::vector<BYTE>(fixture.Bytes(800), fixture.Bytes(806)), std::vector<BYTE>(6, 0));
}

TEST(TypedAccess, WritesMarkTheRowAndTheContext) {
    SettingContext fixture;
    SettingItem* row = FindSettingItem(fixture.Context(), 12);
    row->state = 0x36;  // list memberships and a stale change mark of 2
    fixture.WorkArea().settingsDirty = 0;
    SetItemValue(fixture.Context(), 12, 3);
    EXPECT_EQ(row->state, 0x35);
    EXPECT_EQ(fixture.WorkArea().settingsDirty, 1u);
    // Snapshot writes mark nothing.
    row->state = 0;
    fixture.WorkArea().settingsDirty = 0;
    SetSnapshotItemValue(fixture.Context(), 12, 4);
    EXPECT_EQ(GetSnapshotItemValue(fixture.Context(), 12), 4);
    EXPECT_EQ(GetItemValue(fixture.Context(), 12), 3);
    EXPECT_EQ(row->state, 0);
    EXPECT_EQ(fixture.WorkArea().settingsDirty, 0u);
}

TEST(TypedAccess, HorizontalScaleFollowsIntoVerticalOnlyForAUniformScale) {
    for (LONG_PTR scaleType : {0, 1, 2}) {
        SCOPED_TRACE(scaleType);
        SettingContext fixture;
        SetItemValue(fixture.Context(), 87, scaleType);
        SetItemValue(fixture.Context(), 90, 100);
        SetItemValue(fixture.Context(), 89, 250);
        EXPECT_EQ(GetItemValue(fixture.Context(), 89), 250);
        EXPECT_EQ(GetItemValue(fixture.Context(), 90), scaleType == 1 ? 250 : 100);
    }
}

TEST(TypedAccess, ChangeFlagGroupsOfTheRowAreRaised) {
    SettingContext fixture;
    SettingItem* row = FindSettingItem(fixture.Context(), 12);
    row->flags = 0x80000000u | 0x00050000u;
    SetItemValue(fixture.Context(), 12, 2);
    EXPECT_EQ(fixture.WorkArea().changeFlags, 0x00050000u);
}

TEST(TypedAccess, FieldsOutsideTheBufferAreNeitherReadNorWritten) {
    SettingContext fixture;
    // A section start that leaves a setting's field past the end of the buffer.
    const uint16_t badStart = static_cast<uint16_t>(GetDevModeBufferSize() - 4);
    std::memcpy(fixture.Bytes(365), &badStart, 2);
    SettingItem* row = FindSettingItem(fixture.Context(), 1084);  // wdmDriverVersion, section 3
    ASSERT_NE(row, nullptr);
    ASSERT_EQ(GetTypeWordSection(row->typeWord), kSectionExtendedItems);
    EXPECT_EQ(GetItemAddress(fixture.Context(), row), nullptr);
    EXPECT_EQ(GetItemValue(fixture.Context(), 1084), 0);
    row->state = 0;
    SetItemValue(fixture.Context(), 1084, 7);
    EXPECT_EQ(row->state, 0);
    EXPECT_EQ(fixture.WorkArea().settingsDirty, 0u);
    // Without a device mode, context or row nothing is read.
    fixture.Context()->devMode = nullptr;
    EXPECT_EQ(GetItemValue(fixture.Context(), 8), 0);
    EXPECT_EQ(GetItemValue(nullptr, 8), 0);
    EXPECT_EQ(ReadItemValue(fixture.Context(), nullptr), 0);
}

TEST(ValueMaps, MapStoredAndOptionValues) {
    SettingContext fixture;
    PrinterContext* context = fixture.Context();
    const SettingItem* orientation = FindSettingItem(context, 7);
    EXPECT_EQ(MapToOptionValue(context, orientation, 2), 2043);
    EXPECT_EQ(MapToOptionValue(context, orientation, 77), 77);
    EXPECT_EQ(HasOptionValue(context, orientation, 1), 1);
    EXPECT_EQ(HasOptionValue(context, orientation, 77), 0);
    SetItemOptionValue(context, 7, 2042);
    EXPECT_EQ(GetItemValue(context, 7), 1);
    EXPECT_EQ(GetItemOptionValue(context, 7), 2042);
    // Only the low 16 bits of an option value count; an unknown option value is stored as it is.
    EXPECT_EQ(MapToStoredValue(context, orientation, 0x10000 + 2043), 2);
    EXPECT_EQ(MapToStoredValue(context, orientation, 5000), 5000);
    // A setting without a map keeps its values.
    EXPECT_EQ(MapToOptionValue(context, FindSettingItem(context, 12), 9), 9);
}

TEST(ValueMaps, NupAndDuplexTypesFollowTheOrientation) {
    struct Case {
        uint16_t id;
        LONG_PTR stored;
        LONG_PTR portrait;
        LONG_PTR landscape;
    };
    const Case cases[] = {
        {92, 33, 6205, 6242}, {92, 1, 6201, 6201}, {92, 32771, 6217, 6256},
        {94, 1, 6283, 6297},  {94, 3, 6281, 6295}, {94, 22, 6284, 6284},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.id << " " << c.stored);
        SettingContext fixture;
        PrinterContext* context = fixture.Context();
        SetItemValue(context, c.id, c.stored);
        for (LONG_PTR orientation : {1, 2}) {
            SetItemValue(context, 7, orientation);
            const LONG_PTR option = orientation == 2 ? c.landscape : c.portrait;
            EXPECT_EQ(GetItemOptionValue(context, c.id), option);
            EXPECT_EQ(MapToStoredValue(context, FindSettingItem(context, c.id), option), c.stored);
        }
    }
}

TEST(ValueMaps, EntriesWithoutAnOptionNeverMatch) {
    const ValueMapEntry map[] = {{5, kValueMapNoOption}, {6, 100}, {0, kValueMapEnd}};
    SettingItem row = MakeRow(1, kValueU8, 1, kSectionDevMode, 600);
    row.valueMap = map;
    SettingContext fixture({row});
    const SettingItem* item = &fixture.Row(0);
    EXPECT_EQ(MapToOptionValue(fixture.Context(), item, 5), 5);
    EXPECT_EQ(HasOptionValue(fixture.Context(), item, 5), 0);
    EXPECT_EQ(MapToStoredValue(fixture.Context(), item, kValueMapNoOption), kValueMapNoOption);
    EXPECT_EQ(MapToOptionValue(fixture.Context(), item, 6), 100);
}

TEST(DisplayUnit, IsMetricWhenTheDisplayUnitIsZero) {
    for (LONG_PTR unit : {0, 1, 2}) {
        SCOPED_TRACE(unit);
        SettingContext fixture;
        SetItemValue(fixture.Context(), 171, unit);
        EXPECT_EQ(IsMetricDisplayUnit(fixture.Context()), unit == 0 ? 1 : 0);
    }
}

}  // namespace
}  // namespace tavl
