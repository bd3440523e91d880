// The device-code maps, finisher codes, listed option codes and papers, and the item-page-control
// table.
#include <gtest/gtest.h>

#include <cstdint>

#include "common/fixtures/setting_access_fixture.h"
#include "common/model_tables/build_switches.h"
#include "common/model_tables/device_code_maps.h"
#include "common/model_tables/finisher_codes.h"
#include "common/model_tables/listed_papers.h"
#include "common/settings/setting_access.h"
#include "common/settings/value_maps.h"

namespace tavl {
namespace {

// Within a case the five setting ids lie 32 apart: for code 3 they run 10111, 10143, 10175, 10207,
// 10239. The source value follows no such step, so it has to be checked on its own.
TEST(DeviceCodeMaps, TrayMapsGiveEachTraysSettingsByDeviceCode) {
    struct Case {
        uint32_t code;
        uint16_t field, orient, paper, media, lock, source;
    } cases[] = {
        {3, 10111, 10143, 10175, 10207, 10239, 1},
        {12, 10112, 10144, 10176, 10208, 10240, 5},
        {11, 10136, 10168, 10200, 10232, 10264, 11},
        {2, 10139, 10171, 10203, 10235, 10267, 4},
        {101, 10140, 10172, 10204, 10236, 10268, 286},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        // The order here must match the order of the maps below, since one index picks both the
        // expected value and the table.
        const uint16_t expected[] = {c.field, c.orient, c.paper, c.media, c.lock, c.source};
        const DeviceCodeRow* maps[] = {GetTrayFieldCodeTable(), GetTrayOrientCodeTable(), GetTrayPaperCodeTable(),
                                       GetTrayMediaCodeTable(), GetTrayLockCodeTable(), GetTraySourceCodeTable()};
        // The bound is the length of both arrays, so a seventh map needs a seventh expected value
        // and a new bound.
        for (size_t i = 0; i < 6; ++i) {
            const DeviceCodeRow* row = FindDeviceCodeRow(maps[i], c.code);
            // A missing row ends the whole test here, because the next line reads through the
            // pointer.
            ASSERT_NE(row, nullptr) << i;
            EXPECT_EQ(row->value, expected[i]) << i;
        }
    }
    // A code without a row gives null, not the end row.
    EXPECT_EQ(FindDeviceCodeRow(GetTrayFieldCodeTable(), 8), nullptr);
}

// A device code may repeat in this map: three of its twelve rows carry code 11, yet a lookup by
// code returns a single row, the one with value 11 in the test above. Code that needs all three
// has to walk the table as this loop does.
TEST(DeviceCodeMaps, TheSourceMapListsThreeSourcesForTheLargeTray) {
    int rows = 0;
    int largeTray = 0;
    // A value of 0 marks the end row, which is why it is not among the twelve counted.
    for (const DeviceCodeRow* row = GetTraySourceCodeTable(); row->value != 0; ++row, ++rows) {
        if (row->deviceCode == 11) ++largeTray;
    }
    EXPECT_EQ(rows, 12);
    EXPECT_EQ(largeTray, 3);
}

// The device's paper and media codes become values the trays' paper items and the media type store;
// no device code stands for two values, and the codes that mean "no paper" are left to the query.
TEST(DeviceCodeMaps, PaperAndMediaCodesGiveValuesTheItemsStore) {
    // The walk ends on the option value but compares the stored value, as the device map must
    // yield what the item stores.
    const auto stores = [](const ValueMapEntry* map, uint16_t value) {
        for (; map->optionValue != kValueMapEnd; ++map) {
            if (map->storedValue == value) return true;
        }
        return false;
    };
    const struct {
        const char* name;
        const DeviceCodeRow* map;
        const ValueMapEntry* values;
    } maps[] = {
        {"papers", GetPaperSizeCodeTable(), kTdmTray1PaperMap},
        {"turned papers", GetAltPaperSizeCodeTable(), kTdmTray1PaperMap},
        {"media", GetMediaCodeTable(), kTdmMediaTypeMap},
    };
    for (const auto& m : maps) {
        SCOPED_TRACE(m.name);
        // An empty map would skip the loop below and pass with nothing checked.
        ASSERT_NE(m.map->value, 0);
        for (const DeviceCodeRow* row = m.map; row->value != 0; ++row) {
            SCOPED_TRACE(row->deviceCode);
            EXPECT_TRUE(stores(m.values, row->value));
            // Comparing row addresses exposes duplicates: two rows with one code would both look
            // up to the same row, and one of them would fail here.
            EXPECT_EQ(FindDeviceCodeRow(m.map, row->deviceCode), row);
            EXPECT_NE(row->deviceCode, 2048u);
            EXPECT_NE(row->deviceCode, 2049u);
        }
    }
}

TEST(DeviceCodeMaps, MapsThisModelLeavesEmptyHoldOnlyTheEndRow) {
    for (const DeviceCodeRow* map :
         {GetModelTrayFieldCodeTable(), GetModelTrayOrientCodeTable(), GetModelTrayPaperCodeTable(),
          GetModelTrayMediaCodeTable(), GetModelTrayLockCodeTable(), GetModelTraySourceCodeTable()}) {
        ASSERT_NE(map, nullptr);
        EXPECT_EQ(map->value, 0);
        // Even code 0 must give null, so a caller can take a non-null result as a real row.
        EXPECT_EQ(FindDeviceCodeRow(map, 0), nullptr);
    }
}

// The same code can be listed under one selector and not the other: 5 passes with 32 and fails
// with 64, while 31 does the reverse. In the masking cases 0x120 keeps 0x20, which is 32, and
// 0x10005 keeps 5.
TEST(FinisherCodes, CodeAOrCodeBBySelector) {
    struct Case {
        uint32_t code;
        uint32_t selector;
        bool expected;
    } cases[] = {
        {5, 32, true},
        {5, 64, false},
        {31, 64, true},
        {31, 32, false},
        {32, 32, true},
        {6, 64, true},
        {6, 32, false},
        {7, 32, true},
        {38, 32, true},
        {36, 64, false},
        {5, 0x120, true},       // only the selector's low byte counts
        {0x10000 + 5, 32, true},  // only the code's low 16 bits count
        {0, 32, false},          // the end row is never matched
        {0, 64, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsFinisherCode(c.code, c.selector), c.expected) << c.code << " " << c.selector;
    }
}

// With no finisher installed the lookup still returns a row that can be read, so a caller has to
// test its option setting for -1 rather than test for null.
TEST(FinisherCodes, TheFirstInstalledFinisherElseTheEndRow) {
    test::SettingContext settings;
    const FinisherCodeRow* row = FindInstalledFinisherRow(settings.Context());
    EXPECT_EQ(row->optionSetting, -1);
    EXPECT_EQ(row->codeA, 0);
    EXPECT_EQ(row->codeB, 0);
    SetItemValue(settings.Context(), 10075, 1);
    EXPECT_EQ(FindInstalledFinisherRow(settings.Context())->optionSetting, 10075);
    // 10075 is still set here, so the answer moving to 10050 shows that table order decides, not
    // the order of installation.
    SetItemValue(settings.Context(), 10050, 1);
    row = FindInstalledFinisherRow(settings.Context());
    EXPECT_EQ(row->optionSetting, 10050);
    EXPECT_EQ(row->codeA, -1);
    EXPECT_EQ(row->codeB, 7);
}

// The refused codes sit next to the listed ones: 135 and 136 fill the gap between 134 and 137, and
// 11 and 139 lie just outside, so a plain range check would fail.
TEST(ListedOptionCodes, OnlyTheSixListedCodes) {
    for (uint32_t code : {132u, 133u, 134u, 137u, 138u, 12u}) EXPECT_TRUE(IsListedOptionCode(code)) << code;
    for (uint32_t code : {0u, 11u, 135u, 136u, 139u}) EXPECT_FALSE(IsListedOptionCode(code)) << code;
}

// The region picks which part of one list is searched: paper 12 is found for region 9 but not for
// region 8. Region 0 is searched like the other regions, in the second part.
TEST(ListedPapers, ThePartOfTheRegionalPaper) {
    struct Case {
        LONG_PTR regional;
        LONG_PTR paper;
        bool listed;
    } cases[] = {
        {9, 1, true},   // A4 and Letter regions: the first part
        {1, 71, true},
        {9, 12, true},
        {8, 1, false},  // other regions: the second part
        {8, 3, true},
        {8, 12, false},
        {3, 267, true},
        {0, 8, true},
        {9, 1027, false},  // the separator is no paper
        {8, 0, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsPaperListedForRegion(c.regional, c.paper), c.listed) << c.regional << " " << c.paper;
    }
}

// The count leaves out the closing zero row, so index 7 is still readable and a walk may stop at
// either the count or the zero id.
TEST(ItemPageControls, SevenRowsThenTheZeroRow) {
    const ItemPageControlRow* rows = GetItemPageControlTable();
    EXPECT_EQ(GetItemPageControlCount(), 7);
    EXPECT_EQ(rows[0].settingId, 13);
    EXPECT_EQ(rows[6].settingId, 37);
    EXPECT_EQ(rows[6].controlId, 2023);
    EXPECT_EQ(rows[7].settingId, 0);
}

TEST(BuildSwitches, CommonBlockOnUserCodeOff) {
    EXPECT_TRUE(IsCommonBlockEnabled());
    EXPECT_FALSE(IsUserCodeEnabled());
}

}  // namespace
}  // namespace tavl
