// Tests of the duplex scale areas: the built-in table, overrides from "TAVLAREA.ini" that stay in
// the process's table, and the shrunk, centred printable area.
#include <gtest/gtest.h>

#include <string>

#include "common/context/printer_context.h"
#include "common/feature_modules/feature_module.h"
#include "common/feature_modules/utility_notifications.h"
#include "common/files/settings_folders.h"
#include "common/paper/duplex_scale_area.h"
#include "common/paper/scale_area_table.h"
#include "common/settings/setting_access.h"
#include "common/settings/setting_ids.h"
#include "platform/base/kernel32.h"
#include "platform/base/wide_string.h"
#include "common/fixtures/rules/rules_fixture.h"

namespace tavl {
namespace {

constexpr uint16_t kDstResolutionW = 38;
constexpr uint16_t kPrnLength = 49;
constexpr uint16_t kPrnWidth = 50;
constexpr uint16_t kXOffset = 51;
constexpr uint16_t kYOffset = 52;
constexpr uint16_t kDuplexAutoScale = 390;
constexpr uint16_t kCopies = 12;

TEST(ScaleAreaTable, BuiltInValuesAndKeys) {
    struct Case {
        uint16_t paper;
        uint32_t area;
        const char16_t* key;
    };
    const Case cases[] = {
        {9, 1932, u"ScaleArea_A4"},  {1, 1987, u"ScaleArea_LT"},    {8, 2792, u"ScaleArea_A3"},
        {27, 1012, u"ScaleArea_ENVDL"}, {517, 2456, u"ScaleArea_8K"}, {513, 1928, u"ScaleArea_FOOL"},
        {256, 0, nullptr},           {0, 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.paper);
        EXPECT_EQ(FindScaleArea(c.paper), c.area);
        const WCHAR* key = FindScaleAreaKey(c.paper);
        if (c.key) {
            ASSERT_NE(key, nullptr);
            EXPECT_EQ(std::u16string(key), c.key);
        } else {
            EXPECT_EQ(key, nullptr);
        }
    }
    // Every paper of the table has a key, and the table holds 29 papers.
    int rows = 0;
    for (const ScaleAreaRow* row = GetScaleAreaTable(); row->paper != 0; ++row, ++rows) {
        EXPECT_NE(FindScaleAreaKey(row->paper), nullptr) << row->paper;
    }
    EXPECT_EQ(rows, 29);
}

// Printable area and offsets after ApplyDuplexScaleArea.
struct Area {
    LONG_PTR length;
    LONG_PTR width;
    LONG_PTR x;
    LONG_PTR y;
    bool operator==(const Area&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Area& a) {
    return out << "{" << a.length << ", " << a.width << ", " << a.x << ", " << a.y << "}";
}

class DuplexScaleAreaTest : public ::testing::Test {
protected:
    PrinterContext* Context() { return rules_.Context(); }
    void Set(uint16_t id, LONG_PTR value) { SetItemValue(Context(), id, value); }
    LONG_PTR Get(uint16_t id) { return GetItemValue(Context(), id); }
    // Paper and printable area at 600 dpi, output paper "same as source", scaling off.
    void Prepare(LONG_PTR paper, Area area) {
        Set(kSettingPaperSize, paper);
        Set(kSettingOutPaperSize, 1024);
        Set(kDstResolutionW, 600);
        Set(kPrnLength, area.length);
        Set(kPrnWidth, area.width);
        Set(kXOffset, area.x);
        Set(kYOffset, area.y);
        Set(kSettingFuncSelectScale, 0);
        Set(kSettingScaleType, 0);
    }
    Area Current() { return {Get(kPrnLength), Get(kPrnWidth), Get(kXOffset), Get(kYOffset)}; }
    // Writes a key of the "DuplexScaleArea" section of the machine's "TAVLAREA.ini".
    void WriteScaleAreaKey(const char16_t* key, const char16_t* value) {
        WCHAR path[kPathChars] = {};
        ASSERT_NE(GetMachineSettingsDirectory(path, kPathChars, Context()), 0u);
        CreateDirectoryW(path, nullptr);
        WideAppend(path, kPathChars, u"\\TAVLAREA.ini");
        ASSERT_TRUE(WritePrivateProfileStringW(u"DuplexScaleArea", key, value, path));
    }

    test::RulesContext rules_;
};

TEST_F(DuplexScaleAreaTest, ShrinksAndCentresThePrintableArea) {
    struct Case {
        const char* name;
        LONG_PTR paper;
        Area before;
        Area after;
    };
    const Case cases[] = {
        // A4: h = 1932 * 600 / 254 = 4563 on the short width; r = 958.
        {"A4 portrait", 9, {6818, 4760, 100, 200}, {6531, 4563, 198, 343}},
        // Letter: h = 1987 * 600 / 254 = 4693; r = 957.
        {"Letter portrait", 1, {6400, 4900, 0, 0}, {6124, 4693, 103, 138}},
        {"Letter, length the short side", 1, {4900, 6400, 0, 0}, {4693, 6124, 138, 103}},
        {"ratio exactly one half", 9, {9126, 10000, 0, 0}, {9126, 10000, 0, 0}},
        {"ratio just above one half", 9, {9107, 10000, 0, 0}, {4563, 5010, 2495, 2272}},
        {"area not smaller than the short side", 9, {4563, 6000, 0, 0}, {4563, 6000, 0, 0}},
        {"custom size: no row", 256, {6818, 4760, 0, 0}, {6818, 4760, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Prepare(c.paper, c.before);
        ApplyDuplexScaleArea(Context());
        EXPECT_EQ(Current(), c.after);
        const bool changed = !(c.after == c.before);
        EXPECT_EQ(Get(kSettingFuncSelectScale), changed ? 1 : 0);
        EXPECT_EQ(Get(kSettingScaleType), changed ? 2 : 0);
        EXPECT_EQ(Get(kSettingOutPaperSize), changed ? c.paper : 1024);
    }
}

TEST_F(DuplexScaleAreaTest, FixedScalesShrinkByTheSameRatio) {
    struct Case {
        LONG_PTR type;
        LONG_PTR scale;
    };
    const Case cases[] = {{1, 95}, {3, 95}, {2, 100}, {0, 100}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        Prepare(9, {6818, 4760, 0, 0});
        Set(kSettingFuncSelectScale, 1);
        Set(kSettingScaleType, c.type);
        Set(kSettingScaleH, 100);
        Set(kSettingScaleV, 100);
        ApplyDuplexScaleArea(Context());
        EXPECT_EQ(Get(kSettingScaleH), c.scale);
        EXPECT_EQ(Get(kSettingScaleV), c.scale);
        EXPECT_EQ(Get(kSettingScaleType), c.type);
    }
}

TEST_F(DuplexScaleAreaTest, TheIniValueAppliesOnlyWhenEnabled) {
    WriteScaleAreaKey(u"ScaleArea_A4", u"2000");
    Prepare(9, {6818, 4760, 0, 0});
    ApplyDuplexScaleArea(Context());
    EXPECT_EQ(Get(kPrnWidth), 4563);  // "UseScaleArea" is not 1 yet
    EXPECT_EQ(FindScaleArea(9), 1932u);

    WriteScaleAreaKey(u"UseScaleArea", u"1");
    WriteScaleAreaKey(u"ScaleArea_A4", u"0");  // 0 keeps the table's value
    LoadDuplexScaleArea(Context(), 9);
    EXPECT_EQ(FindScaleArea(9), 1932u);
    LoadDuplexScaleArea(Context(), 256);  // no key and no row: nothing is added
    EXPECT_EQ(FindScaleArea(256), 0u);

    WriteScaleAreaKey(u"ScaleArea_A4", u"2000");
    Prepare(9, {6818, 4760, 0, 0});
    ApplyDuplexScaleArea(Context());
    // h = 2000 * 600 / 254 = 4724, r = 992.
    EXPECT_EQ(Current(), (Area{6763, 4724, 18, 27}));
    EXPECT_EQ(FindScaleArea(9), 2000u);
    EXPECT_EQ(FindScaleArea(1), 1987u);  // other papers keep theirs
    StoreScaleArea(9, 1932);
}

// A value read from the file replaces the table's for the rest of the process: a later job uses
// it even when the file no longer enables it.
TEST_F(DuplexScaleAreaTest, AnOverrideStaysForLaterContexts) {
    WriteScaleAreaKey(u"UseScaleArea", u"1");
    WriteScaleAreaKey(u"ScaleArea_A4", u"2000");
    Prepare(9, {6818, 4760, 0, 0});
    ApplyDuplexScaleArea(Context());
    EXPECT_EQ(Get(kPrnWidth), 4724);

    WriteScaleAreaKey(u"UseScaleArea", u"0");
    Prepare(9, {6818, 4760, 0, 0});
    ApplyDuplexScaleArea(Context());
    EXPECT_EQ(Get(kPrnWidth), 4724);
    EXPECT_EQ(FindScaleArea(9), 2000u);

    StoreScaleArea(9, 1932);  // the built-in value again for the other tests of this process
    EXPECT_EQ(FindScaleArea(9), 1932u);
    StoreScaleArea(256, 1000);  // a paper without a row: no row is added
    EXPECT_EQ(FindScaleArea(256), 0u);
}

constexpr char kAutoScaleModel[] = R"(*FileVersion: "1.00"
*OpenUI *TPD_IDC_EDIT_CHOICE_DUPLEX_AUTOSCALE: Boolean
*DefaultTPD_IDC_EDIT_CHOICE_DUPLEX_AUTOSCALE: False
*CloseUI: *TPD_IDC_EDIT_CHOICE_DUPLEX_AUTOSCALE
*Judge 1: TPD_IDC_PAPER_EDIT_COPIES > 1
*Exclusive: { TPD_IDC_EDIT_CHOICE_DUPLEX_AUTOSCALE Judge1 NULL NULL NULL NULL NULL }
)";

TEST_F(DuplexScaleAreaTest, JobStartAppliesTheAreaWhenTheChoiceIsOfferedAndOn) {
    struct Case {
        const char* name;
        const char* model;
        LONG_PTR choice;
        LONG_PTR copies;
        bool applied;
    };
    const Case cases[] = {
        {"offered and on", kAutoScaleModel, 1, 1, true},
        {"off", kAutoScaleModel, 0, 1, false},
        {"disabled", kAutoScaleModel, 1, 2, false},
        {"not in the model", "*FileVersion: \"1.00\"\n", 1, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(rules_.Compile(c.model));
        Prepare(9, {6818, 4760, 0, 0});
        Set(kDuplexAutoScale, c.choice);
        Set(kCopies, c.copies);
        EXPECT_EQ(RendererUtilityNotification(Context(), kNotifyJobStart, nullptr, nullptr), 1);
        EXPECT_EQ(Get(kPrnWidth), c.applied ? 4563 : 4760);
    }
    // The user-interface library's utility module does not answer the job start.
    Prepare(9, {6818, 4760, 0, 0});
    EXPECT_EQ(UtilityNotification(Context(), kNotifyJobStart, nullptr, nullptr), 0);
}

}  // namespace
}  // namespace tavl
