// The kind-data table: every row names a listed control of a kind that reads that block, and the
// page rows carry the block.
#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "common/model_tables/context_template.h"
#include "common/model_tables/option_lookup.h"
#include "common/model_tables/page_control_kind_data.h"
#include "common/model_tables/page_controls.h"
#include "common/model_tables/page_table.h"

namespace tavl {
namespace {

const ControlRecord* FindListed(uint16_t pageId, uint16_t controlId) {
    for (const ControlRecord& control : GetPageControls(pageId)) {
        if (control.controlId == controlId) return &control;
    }
    return nullptr;
}

// The control kinds that read each block type; a check list (kind 49) holds an untyped array.
std::set<uint16_t> KindsReading(uint16_t type) {
    switch (type) {
        case kKindDataColourSample: return {2};
        case kKindDataSliderSteps: return {84};
        case kKindDataRuleMarker: return {1, 42, 43, 47, 48, 49, 61};  // 1: the settings summary's rows
        case kKindDataRepeatTargets: return {21};
        case kKindDataTabs: return {104};
        case kKindDataStampKeys: return {2};
        case kKindDataUtilityButton: return {24};
        default: return {};
    }
}

TEST(PageControlKindData, RowsNameListedControlsOfAKindThatReadsTheBlock) {
    std::set<std::pair<uint16_t, uint16_t>> seen;
    for (const ControlKindDataRow& row : GetControlKindDataRows()) {
        SCOPED_TRACE(testing::Message() << "page " << row.pageId << " control " << row.controlId);
        EXPECT_TRUE(seen.insert({row.pageId, row.controlId}).second) << "listed twice";
        ASSERT_NE(row.block, nullptr);
        const ControlRecord* control = FindListed(row.pageId, row.controlId);
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->kindData, row.block);
        if (control->kind == 49) continue;  // an array of setting ids, no type word
        const uint16_t type = *static_cast<const uint16_t*>(row.block);
        EXPECT_TRUE(KindsReading(type).contains(control->kind)) << "type " << type << " kind " << control->kind;
    }
}

// A control of any page with that id that shows a setting.
bool IsSettingControlAnywhere(uint16_t controlId) {
    const PageTable& pages = *GetContextTemplate().pages;
    for (int i = 0; i < pages.count; ++i) {
        const ControlRecord* control = FindListed(pages.rows[i].pageId, controlId);
        if (control && control->setting) return true;
    }
    return false;
}

// The ids inside the blocks name controls and keys that exist and carry a setting, so that the
// binding set-up and the handlers find what they step or draw.
TEST(PageControlKindData, BlocksNameControlsAndKeysWithSettings) {
    for (const ControlKindDataRow& row : GetControlKindDataRows()) {
        SCOPED_TRACE(testing::Message() << "page " << row.pageId << " control " << row.controlId);
        if (FindListed(row.pageId, row.controlId)->kind == 49) continue;
        switch (*static_cast<const uint16_t*>(row.block)) {
            case kKindDataColourSample:
                for (uint16_t id : static_cast<const ColourSampleData*>(row.block)->adjustments) {
                    if (id != 0) {
                        EXPECT_TRUE(IsSettingControlAnywhere(id)) << id;
                    }
                }
                break;
            case kKindDataRepeatTargets: {
                const auto* repeat = static_cast<const RepeatTargetData*>(row.block);
                ASSERT_GT(repeat->count, 0);
                for (uint16_t i = 0; i < repeat->count; ++i) {
                    const ControlRecord* target = FindListed(row.pageId, repeat->targets[i].controlId);
                    ASSERT_NE(target, nullptr) << repeat->targets[i].controlId;
                    EXPECT_NE(target->setting, nullptr);
                    EXPECT_NE(repeat->targets[i].step, 0);
                }
                break;
            }
            case kKindDataStampKeys:
                for (uint16_t key : static_cast<const StampKeyData*>(row.block)->keys) {
                    if (key == 0) continue;
                    const OptionKeyEntry* entry = FindOptionKey(key);
                    EXPECT_TRUE(entry != nullptr && entry->settingId != 0) << key;
                }
                break;
            case kKindDataUtilityButton: {
                const auto* button = static_cast<const UtilityButtonData*>(row.block);
                EXPECT_NE(button->titleStringId, 0);
                EXPECT_NE(button->descriptionStringId, 0);
                break;
            }
            default:
                break;
        }
    }
}

TEST(PageControlKindData, ControlsWithoutARowHaveNone) {
    EXPECT_EQ(FindControlKindData(1015, 2242), nullptr);
    EXPECT_EQ(FindControlKindData(1001, 2241), nullptr);  // the id on another page
    const ControlRecord* sample = FindListed(1015, 2241);
    ASSERT_NE(sample, nullptr);
    const auto* block = static_cast<const ColourSampleData*>(sample->kindData);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->type, kKindDataColourSample);
    EXPECT_EQ(block->adjustments[0], 2244);
}

}  // namespace
}  // namespace tavl
