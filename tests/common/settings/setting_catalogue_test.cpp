// Integrity of the setting catalogue: ids, sections, field overlaps, value maps and sample rows.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "common/model_tables/context_template.h"
#include "common/model_tables/option_lookup.h"
#include "common/settings/setting_catalogue.h"
#include "common/settings/setting_lookup.h"

namespace tavl {
namespace {

// Sizes of the device-mode sections the settings live in.
constexpr uint32_t kSectionSize[4] = {0, 1236, 1020, 3416};

uint8_t ExpectedSection(uint16_t id) {
    if (id <= 638) return kSectionDevMode;
    if ((id >= 1287 && id <= 1327) || id >= kFirstHighSettingId) return kSectionPrinterItems;
    return kSectionExtendedItems;
}

std::u16string Text(const WCHAR* text) { return text != nullptr ? std::u16string(text) : u"(null)"; }

TEST(SettingCatalogue, HoldsEveryIdOnceInOrderAtItsIndex) {
    const auto rows = GetSettingCatalogue();
    ASSERT_EQ(rows.size(), kSettingItemCount);
    std::vector<uint16_t> expected;
    for (uint16_t id = 1; id <= kLastLowSettingId; ++id) expected.push_back(id);
    for (uint16_t id = kFirstHighSettingId; id <= kLastHighSettingId; ++id) expected.push_back(id);
    ASSERT_EQ(expected.size(), rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        ASSERT_EQ(rows[i].settingId, expected[i]) << "position " << i;
        ASSERT_EQ(GetSettingItemIndex(rows[i].settingId), static_cast<int>(i));
    }
    for (uint16_t missing : {0, 1333, 9999, 10386, 65535}) EXPECT_EQ(GetSettingItemIndex(missing), -1) << missing;
}

TEST(SettingCatalogue, EveryRowHasAValidTypeInsideItsSection) {
    for (const SettingItem& row : GetSettingCatalogue()) {
        SCOPED_TRACE(row.settingId);
        const uint8_t type = GetTypeWordValueType(row.typeWord);
        const uint16_t size = GetTypeWordSize(row.typeWord);
        const uint8_t section = GetTypeWordSection(row.typeWord);
        EXPECT_EQ(section, ExpectedSection(row.settingId));
        EXPECT_EQ(row.typeWord & 0x00FF0000u, 0u);
        EXPECT_GT(size, 0);
        EXPECT_LE(uint32_t{row.offset} + size, kSectionSize[section]);
        EXPECT_EQ(row.flags, 0u);
        EXPECT_TRUE(row.storageKind == kStorageNone || row.storageKind == kStoragePrinterData ||
                    row.storageKind == kStorageSettingsIni);
        static const std::map<uint8_t, uint16_t> kScalarSizes = {{kValueS8, 1}, {kValueS16, 2}, {kValueS32, 4},
                                                                 {kValueU8, 1}, {kValueU16, 2}, {kValueU32, 4}};
        if (IsBitValueType(type)) {
            EXPECT_LT(type - kValueFirstBit, size * 8) << "bit outside its word";
        } else if (auto it = kScalarSizes.find(type); it != kScalarSizes.end()) {
            EXPECT_EQ(size, it->second);
        } else {
            EXPECT_TRUE(type == kValueAnsiText || type == kValueWideText) << int{type};
            if (type == kValueWideText) {
                EXPECT_EQ(size % 2, 0);
            }
        }
    }
}

// Fields never overlap, except bit settings that share one word and the one byte/bit pair of the
// watermark position (855 and 856 at offset 1333 of the extended section).
TEST(SettingCatalogue, FieldsDoNotOverlapExceptSharedBitWords) {
    struct Field {
        uint16_t id;
        uint8_t section;
        uint32_t begin;
        uint32_t end;
        bool bit;
    };
    std::vector<Field> fields;
    for (const SettingItem& row : GetSettingCatalogue()) {
        const uint16_t size = GetTypeWordSize(row.typeWord);
        fields.push_back({row.settingId, GetTypeWordSection(row.typeWord), row.offset, uint32_t{row.offset} + size,
                          IsBitValueType(GetTypeWordValueType(row.typeWord))});
    }
    std::sort(fields.begin(), fields.end(),
              [](const Field& a, const Field& b) { return std::pair(a.section, a.begin) < std::pair(b.section, b.begin); });
    std::set<std::pair<uint16_t, uint16_t>> overlaps;
    for (size_t i = 0; i < fields.size(); ++i) {
        for (size_t j = i + 1; j < fields.size() && fields[j].section == fields[i].section &&
                               fields[j].begin < fields[i].end;
             ++j) {
            const Field& a = fields[i];
            const Field& b = fields[j];
            if (a.bit && b.bit && a.begin == b.begin && a.end == b.end) continue;
            overlaps.insert(std::minmax(a.id, b.id));
        }
    }
    const std::set<std::pair<uint16_t, uint16_t>> allowed = {{855, 856}};
    EXPECT_EQ(overlaps, allowed);
}

// A value map holds the {stored, option} pairs of its setting's group under the row's own option key.
TEST(SettingCatalogue, ValueMapsMatchTheOptionValueGroups) {
    const std::set<uint16_t> mapped = {7,   8,   13,  15,  37,  46,  54,  87,  91,  92,  94,  95,  108,
                                       109, 110, 111, 112, 113, 131, 132, 133, 134, 137, 152, 171, 173,
                                       178, 181, 209, 342, 343, 346, 347, 398, 600, 611, 612, 834, 835,
                                       854, 855, 863, 867, 870, 871, 10175, 10176, 10207, 10208};
    std::set<uint16_t> found;
    const OptionValueTable& values = GetOptionValueTable();
    for (const SettingItem& row : GetSettingCatalogue()) {
        if (row.valueMap == nullptr) continue;
        SCOPED_TRACE(row.settingId);
        found.insert(row.settingId);
        std::vector<std::pair<uint32_t, uint16_t>> map;
        for (const ValueMapEntry* entry = row.valueMap; entry->optionValue != kValueMapEnd; ++entry) {
            map.emplace_back(entry->storedValue, entry->optionValue);
        }
        if (row.settingId == 92 || row.settingId == 94) continue;  // two picture lists, checked below
        std::vector<std::pair<uint32_t, uint16_t>> group;
        for (int i = 0; i < values.count; ++i) {
            const OptionValueEntry& value = values.rows[i];
            if (value.settingId == row.settingId && value.optionKey == row.optionKey) {
                EXPECT_EQ(value.kind, kOptionValueOfSetting);
                group.emplace_back(value.storedValue, value.optionValue);
            }
        }
        EXPECT_EQ(map, group);
    }
    EXPECT_EQ(found, mapped);
}

TEST(SettingCatalogue, PictureMapsHoldAPortraitAndALandscapeList) {
    struct Case {
        uint16_t id;
        size_t listLength;
        std::pair<uint32_t, uint16_t> portraitFirst, landscapeFirst, landscapeLast;
    };
    const Case cases[] = {
        {92, 18, {1, 6201}, {1, 6201}, {32771, 6256}},
        {94, 9, {1, 6283}, {1, 6297}, {22, 6284}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const ValueMapEntry* map = GetSettingCatalogue()[GetSettingItemIndex(c.id)].valueMap;
        ASSERT_NE(map, nullptr);
        const ValueMapEntry* landscape = map + c.listLength + 1;
        EXPECT_EQ(map[c.listLength].optionValue, kValueMapEnd);
        EXPECT_EQ(landscape[c.listLength].optionValue, kValueMapEnd);
        for (size_t i = 0; i < c.listLength; ++i) {
            EXPECT_NE(map[i].optionValue, kValueMapEnd);
            EXPECT_NE(landscape[i].optionValue, kValueMapEnd);
        }
        EXPECT_EQ(std::pair(map[0].storedValue, map[0].optionValue), c.portraitFirst);
        EXPECT_EQ(std::pair(landscape[0].storedValue, landscape[0].optionValue), c.landscapeFirst);
        const ValueMapEntry& last = landscape[c.listLength - 1];
        EXPECT_EQ(std::pair(last.storedValue, last.optionValue), c.landscapeLast);
    }
}

TEST(SettingCatalogue, RowsCarryTheirLayoutAndStorage) {
    struct Case {
        uint16_t id;
        uint16_t key;
        uint8_t type;
        uint16_t size;
        uint16_t offset;
        int16_t storage;
        std::u16string iniSection, valueName;
        uint16_t special, state;
        std::u16string fieldName;
    };
    const Case cases[] = {
        {1, 60, kValueWideText, 64, 0, 1, u"(null)", u"(null)", 3, 0, u"dmDeviceName"},
        {8, 293, kValueS16, 2, 78, 1, u"(null)", u"(null)", 0, 0, u"dmPaperSize"},
        {13, 265, kValueS16, 2, 88, 1, u"(null)", u"(null)", 0, 0x4, u"dmDefaultSource"},
        {88, 307, kValueFirstBit + 0, 1, 441, 1, u"(null)", u"(null)", 0, 0x4, u"tdmScaleCentering"},
        {111, 671, kValueU8, 1, 466, 1, u"(null)", u"(null)", 13, 0x4, u"tdmHFPageForm"},
        {215, 167, kValueFirstBit + 4, 2, 734, 2, u"(null)", u"ACT_FILEMERGEPRINT", 0, 0, u"tdmActionMarge"},
        {613, 61, kValueAnsiText, 16, 228, 1, u"(null)", u"(null)", 5, 0, u"tdmIniFileName"},
        {620, 10, kValueU32, 4, 224, 1, u"(null)", u"(null)", 0, 0, u"(null)"},
        {638, 28, kValueU8, 1, 1235, 1, u"(null)", u"(null)", 0, 0, u"(null)"},
        {735, 0, kValueFirstBit + 0, 4, 12, 0, u"(null)", u"(null)", 0, 0, u"(null)"},
        {855, 593, kValueU8, 1, 1333, 1, u"(null)", u"(null)", 0, 0x40, u"wdmWmPosi"},
        {856, 594, kValueFirstBit + 6, 1, 1333, 1, u"(null)", u"(null)", 0, 0x40, u"wdmWmPosiTile"},
        {1332, 0, kValueS16, 2, 3414, 0, u"(null)", u"(null)", 0, 0, u"(null)"},
        {10005, 0, kValueU32, 4, 16, 1, u"(null)", u"(null)", 0, 0, u"tdmFontTable"},
        {10014, 33, kValueFirstBit + 0, 4, 52, 1, u"OPTION", u"Duplex", 0, 0, u"tdmSourceOptionTypeDuplex"},
        {10175, 365, kValueU16, 2, 76, 1, u"PAPERSIZE", u"Tray1Paper", 0, 0, u"tdmTray1Paper"},
        {10274, 89, kValueAnsiText, 33, 249, 1, u"OTHER", u"Other", 0, 0, u"tdmOther"},
        {10385, 0, kValueFirstBit + 31, 4, 332, 1, u"(null)", u"(null)", 0, 0, u"tdmPrnFunc31"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const SettingItem& row = GetSettingCatalogue()[GetSettingItemIndex(c.id)];
        EXPECT_EQ(row.settingId, c.id);
        EXPECT_EQ(row.optionKey, c.key);
        EXPECT_EQ(GetTypeWordValueType(row.typeWord), c.type);
        EXPECT_EQ(GetTypeWordSize(row.typeWord), c.size);
        EXPECT_EQ(row.offset, c.offset);
        EXPECT_EQ(row.storageKind, c.storage);
        EXPECT_EQ(Text(row.iniSection), c.iniSection);
        EXPECT_EQ(Text(row.valueName), c.valueName);
        EXPECT_EQ(row.specialCode, c.special);
        EXPECT_EQ(row.state, c.state);
        EXPECT_EQ(Text(row.fieldName), c.fieldName);
    }
}

TEST(SettingCatalogue, RowOptionKeysNameTheirOwnSetting) {
    for (const SettingItem& row : GetSettingCatalogue()) {
        if (row.optionKey == 0) continue;
        SCOPED_TRACE(row.settingId);
        const OptionKeyEntry* entry = FindOptionKey(row.optionKey);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->settingId, row.settingId);
    }
}

TEST(SettingLookup, FindsRowsByIdAndByKeyIncludingUnnamedSettings) {
    const PrinterContext* context = &GetContextTemplate();
    for (uint16_t id : {1, 638, 639, 1332, 10001, 10385}) {
        SCOPED_TRACE(id);
        const SettingItem* item = FindSettingItem(context, id);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->settingId, id);
    }
    for (uint16_t id : {0, 1333, 10000, 10386}) EXPECT_EQ(FindSettingItem(context, id), nullptr) << id;
    EXPECT_EQ(FindSettingItem(nullptr, 8), nullptr);

    // Settings 620-638 have no field name; their rows carry the option keys 10-28 that name them.
    for (uint16_t key = 10; key <= 28; ++key) {
        SCOPED_TRACE(key);
        const SettingItem* item = FindSettingItemByKey(context, key);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->settingId, 610 + key);
        EXPECT_EQ(item->optionKey, key);
        EXPECT_EQ(GetSettingFieldName(context, item->settingId), nullptr);
    }
    // A row's own key wins; a key that names no setting finds nothing.
    EXPECT_EQ(FindSettingItemByKey(context, 293)->settingId, 8);
    EXPECT_EQ(FindSettingItemByKey(context, 67)->settingId, 38);
    EXPECT_EQ(FindSettingItemByKey(context, 222), nullptr);
    EXPECT_EQ(FindSettingItemByKey(context, 0), nullptr);
    EXPECT_EQ(std::u16string(GetSettingFieldName(context, 10207)), u"tdmTray1Media");
}

}  // namespace
}  // namespace tavl
