// Tests of the per-setting handler table and its handler kinds, called directly: most settings of
// the table have an option key in the catalogue, and the table walk runs a handler only for a
// setting without one.
#include <gtest/gtest.h>

#include <cstring>

#include "common/devmode/devmode_defaults.h"
#include "common/devmode/nup_page_class.h"
#include "common/devmode/setting_handlers.h"
#include "common/devmode/user_list_index.h"
#include "common/fixtures/setting_access_fixture.h"
#include "common/model_tables/context_template.h"
#include "common/model_tables/model_record.h"
#include "common/settings/setting_access.h"
#include "common/settings/setting_lookup.h"
#include "common/settings/setting_text.h"

namespace tavl {
namespace {

class SettingHandlers : public ::testing::Test {
protected:
    SettingHandlers() {
        model_ = *GetTemplateModelRecord();
        Context()->modelRecord = &model_;
    }
    PrinterContext* Context() { return settings_.Context(); }

    // Runs the table's handler of the setting on its current value; the handler's answer.
    int RunRow(uint16_t id, int mode) {
        const DevModeSettingHandler& row = GetDevModeSettingHandlerTable()[id - kFirstHandledSettingId];
        EXPECT_NE(row.handler, nullptr) << id;
        if (!row.handler) return -1;
        SettingItem* item = FindSettingItem(Context(), id);
        return row.handler(id, ReadItemValue(Context(), item), item, row.param, mode, Context());
    }

    test::SettingContext settings_;
    ModelRecord model_{};
};

TEST_F(SettingHandlers, TableHasOneRowPerSettingAndAClosingRow) {
    const DevModeSettingHandler* table = GetDevModeSettingHandlerTable();
    int withHandler = 0;
    for (uint32_t i = 0; i < kHandlerRowCount; ++i) {
        EXPECT_EQ(table[i].settingId, kFirstHandledSettingId + i);
        if (table[i].handler) ++withHandler;
    }
    EXPECT_EQ(withHandler, 153);
    EXPECT_EQ(table[kHandlerRowCount].settingId, 0u);
    EXPECT_EQ(table[kHandlerRowCount].handler, nullptr);
    const struct {
        uint16_t id;
        DevModeSettingHandlerProc handler;
        uint32_t param;
    } rows[] = {
        {35, KeepModelClassHandler, 0},   {46, KeepOutputPaperHandler, 1024}, {118, IgnoreHandler, 0},
        {137, KeepListedHandler, 257},    {147, WriteParamHandler, 8},        {202, NoWriteHandler, 0},
        {611, WriteParamHandler, 1027},   {612, WriteParamHandler, 1},        {215, WriteParamHandler, 16},
        {40, nullptr, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.id);
        EXPECT_EQ(table[row.id - kFirstHandledSettingId].handler, row.handler);
        EXPECT_EQ(table[row.id - kFirstHandledSettingId].param, row.param);
    }
}

TEST_F(SettingHandlers, KeepTestsApplyAfterAMergeOnly) {
    SetItemValue(Context(), 38, 600);  // the margin limit is 50 mm at 600 dpi: 1,181 dots
    const struct {
        uint16_t id;
        LONG_PTR before;
        int mode;
        LONG_PTR after;
        int answer;
    } cases[] = {
        {89, 400, kHandlerAfterMerge, 400, 1},      // tdmScaleH: 20..400 kept
        {89, 401, kHandlerAfterMerge, 100, 0},
        {89, 400, kHandlerDefaulting, 100, 0},
        {138, -50, kHandlerAfterMerge, -50, 1},     // tdmBrightness: -50..50 signed
        {138, 51, kHandlerAfterMerge, 0, 0},
        {399, 9, kHandlerAfterMerge, 9, 1},         // tdmGammaC: 1..9
        {399, 0, kHandlerAfterMerge, 5, 0},
        {116, 5, kHandlerAfterMerge, 10, 0},        // tdmHFFontPoint: 6..100
        {98, 1181, kHandlerAfterMerge, 1181, 1},    // tdmMarginOdd
        {98, 1182, kHandlerAfterMerge, 0, 0},
        {98, -1, kHandlerAfterMerge, 0, 0},
        {53, 77, kHandlerAfterMerge, 77, 1},        // tdmOutputTrayID: always kept after a merge
        {53, 77, kHandlerDefaulting, 0, 0},
        {37, -1, kHandlerAfterMerge, -1, 1},        // tdmPresetNo: 0..127 or low byte 255
        {37, 127, kHandlerAfterMerge, 127, 1},
        {37, -5, kHandlerAfterMerge, 0, 0},
        {46, 1024, kHandlerAfterMerge, 1024, 1},    // tdmOutPaperSize: standard or "same as source"
        {46, 118, kHandlerAfterMerge, 118, 1},
        {46, 384, kHandlerAfterMerge, 1024, 0},
        {123, 15, kHandlerAfterMerge, 15, 1},       // tdmMPInputTray: a paper source
        {123, 16, kHandlerAfterMerge, 7, 0},
        {93, 5, kHandlerAfterMerge, 1, 0},          // tdmNUPLine: no value list, never kept
        {35, 195, kHandlerAfterMerge, 195, 1},      // tdmMachineID
        {35, 7, kHandlerAfterMerge, 195, 0},
        {147, 0, kHandlerAfterMerge, 1, 0},         // tdmPlaneUseCMYKBlack: written in both modes
        {611, 0, kHandlerDefaulting, 1027, 0},      // tdmPaperFitType
        {233, 0, kHandlerDefaulting, 16, 0},        // tdmTAVLVer: the model's, not the param
        {118, 3, kHandlerDefaulting, 3, 0},         // tdmWmID: left alone
        {118, 3, kHandlerAfterMerge, 3, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.id << " from " << c.before << " in mode " << c.mode);
        SetItemValue(Context(), c.id, c.before);
        EXPECT_EQ(RunRow(c.id, c.mode), c.answer);
        EXPECT_EQ(GetItemValue(Context(), c.id), c.after);
    }
}

TEST_F(SettingHandlers, ModelDefaultsOfResolutionLanguageAndUnits) {
    model_.defaultResolutionW = 1200;
    model_.defaultResolutionH = 300;
    model_.defaultLanguageId = 4;
    model_.defaultDspLanguageId = 5;
    model_.defaultDspUnit = 1;
    model_.defaultExtPrintArea = 2;
    // No print quality a model would take: the model's resolution of each direction.
    GetPublicDevMode(Context()->devMode)->dmPrintQuality = 0;
    RunRow(38, kHandlerDefaulting);
    RunRow(39, kHandlerDefaulting);
    EXPECT_EQ(GetItemValue(Context(), 38), 1200);
    EXPECT_EQ(GetItemValue(Context(), 39), 300);
    RunRow(171, kHandlerDefaulting);
    RunRow(173, kHandlerDefaulting);
    EXPECT_EQ(GetItemValue(Context(), 171), 1);
    EXPECT_EQ(GetItemValue(Context(), 173), 2);
    // The display language follows tdmLanguageID while defaulting, the model's after a merge.
    SetItemValue(Context(), 169, 3);
    RunRow(170, kHandlerDefaulting);
    EXPECT_EQ(GetItemValue(Context(), 170), 3);
    SetItemValue(Context(), 170, 250);
    RunRow(170, kHandlerAfterMerge);
    EXPECT_EQ(GetItemValue(Context(), 170), 5);
    SetItemValue(Context(), 169, 250);
    RunRow(169, kHandlerDefaulting);
    EXPECT_EQ(GetItemValue(Context(), 169), 4);
}

TEST_F(SettingHandlers, TextRowsWriteNothing) {
    SetItemText(Context(), FindSettingItem(Context(), 202), u"someone");
    for (int mode : {kHandlerDefaulting, kHandlerAfterMerge}) EXPECT_EQ(RunRow(202, mode), 1);
    EXPECT_STREQ(reinterpret_cast<const char*>(ReadItemValue(Context(), FindSettingItem(Context(), 202))), "someone");
}

// The walk gives its value only to a setting the model cannot name (option key 0).
TEST_F(SettingHandlers, TheWalkRunsOnlyRowsOfSettingsWithoutOptionKey) {
    SetItemValue(Context(), 445, 0);  // tdmSkipCount: no option key
    SetItemValue(Context(), 89, 7);   // tdmScaleH: option key 298
    RunItemHandlerTable(Context(), nullptr, kHandlerDefaulting);
    EXPECT_EQ(GetItemValue(Context(), 445), 2);
    EXPECT_EQ(GetItemValue(Context(), 89), 7);
    EXPECT_EQ(GetItemValue(Context(), 35), 195);
}

TEST(NupPageClass, ClassesAndFlag) {
    const struct {
        LONG_PTR code;
        int pageClass;
        int flag;
    } cases[] = {
        {1, 1, 1},  {2, 1, 1},  {3, 1, 2},  {4, 0, 1},   {33, 2, 1},   {38, 2, 1},    {35, 0, 1},    {65, 3, 1},
        {70, 3, 1}, {97, 4, 1}, {102, 4, 1}, {32769, 9, 1}, {32771, 9, 1}, {32772, 0, 1}, {0, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        int flag = -1;
        EXPECT_EQ(GetNupPageClass(c.code, &flag), c.pageClass);
        EXPECT_EQ(flag, c.flag);
        EXPECT_EQ(GetNupPageClass(c.code), c.pageClass);
    }
}

TEST(UserListIndex, StampAndQualityFollowTheirSwitches) {
    test::SettingContext settings;
    PrinterContext* context = settings.Context();
    SetItemValue(context, 118, 4);
    SetItemValue(context, 179, 137);
    EXPECT_EQ(GetActiveStampIndex(context), -1);
    EXPECT_EQ(GetActiveQualityIndex(context), -1);
    SetItemValue(context, 60, 1);
    SetItemValue(context, 176, 1);
    EXPECT_EQ(GetActiveStampIndex(context), 4);
    EXPECT_EQ(GetActiveQualityIndex(context), 2);
    SetItemValue(context, 176, 2);
    EXPECT_EQ(GetActiveQualityIndex(context), -1);
}

}  // namespace
}  // namespace tavl
