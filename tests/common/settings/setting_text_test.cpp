// Text access to settings: copies bounded by the caller's buffer and the field, text stored in the
// field's own character form, settings set from descriptions and display texts of values.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "common/settings/setting_access.h"
#include "common/settings/setting_lookup.h"
#include "common/settings/setting_text.h"
#include "common/fixtures/setting_access_fixture.h"

namespace tavl {
namespace {

using test::SettingContext;

constexpr uint16_t kWideRow = 1;
constexpr uint16_t kAnsiRow = 2;
constexpr uint16_t kNumberRow = 3;
constexpr uint16_t kFieldOffset = 600;

SettingItem MakeRow(uint16_t id, uint8_t type, uint16_t size, uint16_t offset) {
    SettingItem row{};
    row.settingId = id;
    row.typeWord = MakeTypeWord(type, size, kSectionDevMode);
    row.offset = offset;
    return row;
}

// A wide field of 8 characters, an ANSI field of 8 bytes and a number.
std::vector<SettingItem> TextRows() {
    return {MakeRow(kWideRow, kValueWideText, 16, kFieldOffset), MakeRow(kAnsiRow, kValueAnsiText, 8, kFieldOffset + 20),
            MakeRow(kNumberRow, kValueU16, 2, kFieldOffset + 40)};
}

// The buffer's text, and whether every character after its terminator is still the fill.
struct ReadBack {
    std::u16string text;
    bool restUntouched;
};
ReadBack ReadText(SettingContext& fixture, uint16_t id, size_t capacity) {
    std::vector<WCHAR> buffer(capacity + 4, 0xCCCC);
    GetItemText(fixture.Context(), FindSettingItem(fixture.Context(), id), buffer.data(), capacity);
    const std::u16string text(buffer.data());
    bool rest = true;
    for (size_t i = text.size() + 1; i < buffer.size(); ++i) rest = rest && buffer[i] == 0xCCCC;
    return {text, rest};
}

TEST(ItemText, CopiesAreBoundedByBufferAndFieldAndAlwaysTerminated) {
    struct Case {
        const char* name;
        uint16_t id;
        std::u16string stored;  // through SetItemText
        size_t capacity;
        std::u16string expected;
    };
    const Case cases[] = {
        {"wide fits", kWideRow, u"Tray", 32, u"Tray"},
        {"wide cut by the buffer", kWideRow, u"Tray", 3, u"Tr"},
        {"wide cut by the field", kWideRow, u"Envelope tray", 32, u"Envelop"},
        {"ansi fits", kAnsiRow, u"A4", 32, u"A4"},
        {"ansi cut by the field", kAnsiRow, u"Letter size", 32, u"Letter "},
        {"ansi cut by the buffer", kAnsiRow, u"Letter", 4, u"Let"},
        {"number fits", kNumberRow, u"", 32, u"wrong"},
        {"number exact fit", kNumberRow, u"", 6, u"wrong"},
        {"number does not fit", kNumberRow, u"", 5, u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SettingContext fixture(TextRows());
        SetItemText(fixture.Context(), FindSettingItem(fixture.Context(), c.id), c.stored.c_str());
        const ReadBack read = ReadText(fixture, c.id, c.capacity);
        EXPECT_EQ(read.text, c.expected);
        EXPECT_TRUE(read.restUntouched);
    }
}

TEST(ItemText, FullFieldsWithoutTerminatorAreReadNoFurther) {
    SettingContext fixture(TextRows());
    // Both text fields filled to their last byte, with text right behind them.
    for (size_t i = 0; i < 8; ++i) {
        const WCHAR c = u'a' + static_cast<WCHAR>(i);
        std::memcpy(fixture.Bytes(kFieldOffset + 2 * i), &c, 2);
    }
    std::memset(fixture.Bytes(kFieldOffset + 16), 'z', 4);
    std::memset(fixture.Bytes(kFieldOffset + 20), 'q', 8);
    std::memset(fixture.Bytes(kFieldOffset + 28), 'z', 4);
    EXPECT_EQ(ReadText(fixture, kWideRow, 64).text, u"abcdefgh");
    EXPECT_EQ(ReadText(fixture, kAnsiRow, 64).text, u"qqqqqqqq");
}

TEST(ItemText, SetZeroesAndMarksTheFieldFirst) {
    SettingContext fixture(TextRows());
    std::memset(fixture.Bytes(kFieldOffset), 0x55, 16);
    SettingItem* wide = FindSettingItem(fixture.Context(), kWideRow);
    EXPECT_EQ(SetItemText(fixture.Context(), wide, u"ab"), fixture.Bytes(kFieldOffset));
    const BYTE expected[16] = {'a', 0, 'b', 0};
    EXPECT_EQ(std::memcmp(fixture.Bytes(kFieldOffset), expected, 16), 0);
    EXPECT_EQ(wide->state & 3, 1);
    EXPECT_EQ(fixture.WorkArea().settingsDirty, 1u);
    // A number receives only the zeros.
    SetItemValue(fixture.Context(), kNumberRow, 0x1234);
    SetItemText(fixture.Context(), FindSettingItem(fixture.Context(), kNumberRow), u"99");
    EXPECT_EQ(GetItemValue(fixture.Context(), kNumberRow), 0);
    // Null arguments do nothing.
    EXPECT_EQ(SetItemText(fixture.Context(), wide, nullptr), nullptr);
    EXPECT_EQ(SetItemText(nullptr, wide, u"x"), nullptr);
    WCHAR buffer[4] = {0xCCCC, 0xCCCC, 0xCCCC, 0xCCCC};
    EXPECT_EQ(GetItemText(fixture.Context(), wide, buffer, 0), nullptr);
    EXPECT_EQ(buffer[0], 0xCCCC);
}

TEST(ItemFromDescription, NumbersAreSetAsOptionValues) {
    SettingContext fixture;
    SetItemFromDescription(fixture.Context(), 7, 2043);  // dmOrientation: landscape
    EXPECT_EQ(GetItemValue(fixture.Context(), 7), 2);
    SetItemFromDescription(fixture.Context(), 12, 5);  // no map
    EXPECT_EQ(GetItemValue(fixture.Context(), 12), 5);
    SetItemFromDescription(fixture.Context(), 5000, 5);  // no such setting: nothing happens
}

TEST(ItemFromDescription, TextWithoutAResourceStringIsStoredEmptyAndMarked) {
    SettingContext fixture(TextRows());
    SetItemText(fixture.Context(), FindSettingItem(fixture.Context(), kWideRow), u"old");
    fixture.WorkArea().settingsDirty = 0;
    // The context has no language resource DLL, so the string loads empty.
    SetItemFromDescription(fixture.Context(), kWideRow, 370);
    EXPECT_EQ(ReadText(fixture, kWideRow, 32).text, u"");
    EXPECT_EQ(fixture.WorkArea().settingsDirty, 1u);
}

TEST(ValueText, WatermarkKindsAndPlainNumbers) {
    struct Case {
        uint16_t id;
        LONG_PTR value;
        size_t length;
        std::u16string expected;
    };
    const Case cases[] = {
        {117, 1, 32, u"文字ｽﾀﾝﾌﾟ"},
        {117, 2, 32, u"ｲﾒｰｼﾞｽﾀﾝﾌﾟ"},
        {117, 3, 32, u"合成"},
        {117, 2, 4, u"ｲﾒｰ"},
        {117, 9, 32, u""},  // string 96 of a missing language DLL
        {12, 42, 32, u"42"},
        {12, 12345, 3, u"12"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.id << " " << c.value << " " << c.length);
        SettingContext fixture;
        const SettingItem* row = FindSettingItem(fixture.Context(), c.id);
        ASSERT_NE(row->optionKey, 0);
        SetItemValue(fixture.Context(), c.id, c.value);
        std::vector<WCHAR> buffer(c.length, 0xCCCC);
        FormatItemValueText(fixture.Context(), row->optionKey, buffer.data(), c.length);
        EXPECT_EQ(std::u16string(buffer.data()), c.expected);
    }
}

}  // namespace
}  // namespace tavl
