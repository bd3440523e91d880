// The custom-paper module's actions as the model's action lists run them: sizes kept portrait and
// stored in the edited slot, the input dialog's fields bound to the paper's or the print custom
// size.
#include <gtest/gtest.h>

#include "common/context/printer_context.h"
#include "common/feature_modules/feature_module.h"
#include "common/feature_modules/feature_module_dispatch.h"
#include "common/feature_modules/feature_module_table.h"
#include "common/fixtures/sample_context_fixture.h"
#include "common/model_tables/page_lookup.h"
#include "common/settings/setting_access.h"
#include "common/settings/setting_ids.h"
#include "common/settings/setting_lookup.h"
#include "ui2k/custom_paper/custom_paper_module.h"
#include "ui2k/feature_module_fixture.h"

namespace tavl {
namespace {

// The custom-paper module takes index 3, the same row it has in the dialog tests' table, and the
// other rows are placeholders. Only OnAction is set, because these tests run actions and open no
// dialog.
constexpr FeatureModule kActionModules[] = {
    test::kNoFeatureModule,
    test::kNoFeatureModule,
    test::kNoFeatureModule,
    {.privateDataSize = sizeof(CustomPaperState), .privateData = nullptr, .OnAction = CustomPaperAction, .OnPageMessage = nullptr, .OnNotification = nullptr},
    test::kNoFeatureModule,
    test::kNoFeatureModule,
};
constexpr FeatureModuleRows kActionModuleTable{kActionModules, kFeatureModuleCount};

class CustomPaperModule : public test::SampleContext {
protected:
    void SetUp() override {
        test::SampleContext::SetUp();
        test::UseFeatureModules(context_, kActionModuleTable);
    }
    // Undoes SetUp in reverse: the modules are unloaded while their table is still installed and
    // the context still exists, and the base class is torn down last.
    void TearDown() override {
        UnloadFeatureModules(context_);
        InstallFeatureModuleTable(nullptr);
        test::SampleContext::TearDown();
    }
};

TEST_F(CustomPaperModule, SizesWiderThanLongAreStoredPortraitInTheEditedSlot) {
    // The first pair is 9000 wide and 5000 long, so action 202 has to swap it. The second is 6000
    // wide and 8000 long and must come through unchanged.
    SetItemValue(context_, kSettingFreeSizeLength, 5000);
    SetItemValue(context_, kSettingFreeSizeWidth, 9000);
    SetItemValue(context_, kSettingPaperFreeSizeLength, 8000);
    SetItemValue(context_, kSettingPaperFreeSizeWidth, 6000);
    RunFeatureModuleAction(context_, 202);
    EXPECT_EQ(GetItemValue(context_, kSettingFreeSizeLength), 9000);
    EXPECT_EQ(GetItemValue(context_, kSettingFreeSizeWidth), 5000);
    EXPECT_EQ(GetItemValue(context_, kSettingPaperFreeSizeLength), 8000) << "already portrait";
    // No size has been chosen here, so the edited slot is the first, and it must hold the swapped
    // values, not those entered.
    const FreeSizeRecord& slot = context_->workArea->freeSizes[0];
    EXPECT_EQ(slot.length, 9000);
    EXPECT_EQ(slot.width, 5000);
}

TEST_F(CustomPaperModule, InputFieldsFollowThePaperOrThePrintCustomSize) {
    PageRecord* page = FindPage(context_, 1024);
    ASSERT_NE(page, nullptr);
    struct Case {
        uint16_t action;
        uint16_t length;
        uint16_t width;
    };
    // Both cases share one context and page, so action 201 must also replace the bindings that
    // action 200 left on the two controls.
    for (const Case& c : {Case{200, 341, 340}, Case{201, 345, 344}}) {
        RunFeatureModuleAction(context_, c.action);
        ControlRecord* length = FindControl(context_, page, 2332);
        ControlRecord* width = FindControl(context_, page, 2339);
        ASSERT_TRUE(length && width);
        // Compares the bound setting item itself, not its value, so two settings holding equal
        // numbers cannot be mistaken for each other.
        EXPECT_EQ(length->setting, FindSettingItem(context_, c.length)) << c.action;
        EXPECT_EQ(width->setting, FindSettingItem(context_, c.width)) << c.action;
    }
}

}  // namespace
}  // namespace tavl
