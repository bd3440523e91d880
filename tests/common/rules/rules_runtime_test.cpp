// Tests of the rules runtime over compiled models: item look-up, disabled and hidden tests, value
// checks, action lists (page stop, refresh action) and alerts, on the sample model and small
// descriptions.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/rules/action_list.h"
#include "common/rules/alert_rules.h"
#include "common/model_tables/message_lookup.h"
#include "common/model_tables/option_lookup.h"
#include "common/model_tables/page_lookup.h"
#include "common/rules/rules_items.h"
#include "common/rules/rules_option_state.h"
#include "common/rules/rules_value_check.h"
#include "common/settings/setting_ids.h"
#include "common/settings/setting_lookup.h"
#include "common/fixtures/library_variant_fixture.h"
#include "common/fixtures/rules/rules_fixture.h"

namespace tavl {
namespace {

using namespace image;
using test::RulesContext;

uint16_t ValueOf(const char* name) {
    const OptionValueEntry* entry = FindOptionValueByName(name);
    EXPECT_NE(entry, nullptr) << name;
    return entry ? entry->optionValue : 0;
}
uint16_t KeyOf(const char* name) {
    const OptionKeyEntry* entry = FindOptionKeyByName(name);
    EXPECT_NE(entry, nullptr) << name;
    return entry ? entry->optionKey : 0;
}
uint16_t PageOf(const char* name) {
    const PageRecord* page = FindPageByName(nullptr, name);
    EXPECT_NE(page, nullptr) << name;
    return page ? page->pageId : 0;
}

// Settings of the sample model's rules.
constexpr uint16_t kPaperSize = 8;
constexpr uint16_t kPrintSize = 46;
constexpr uint16_t kColor = 15;          // TPD_RADIOLIST_6
constexpr uint16_t kSourceTray = 13;
constexpr uint16_t kMediaType = 54;
constexpr uint16_t kPrintLog = 625;      // Boolean
constexpr uint16_t kSrcPaperLength = 40; // Numeric
constexpr uint16_t kFontTable = 180;
constexpr uint16_t kMachineColor = 234;  // Boolean, True: a colour machine
constexpr uint16_t kMachineFeed = 235;   // TypeUnknown
constexpr uint16_t kStringSetting = 908; // TPD_LogFileName
constexpr uint16_t kFreeSizeWidth = 340;
constexpr uint16_t kInputFreeSizeType = 934;

class SampleRulesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(rules_.CompileSample());
        // The output paper is the paper itself, as every printer's default holds.
        rules_.Set(kPrintSize, ValueOf("IDS_PRINTSIZE_SAME"));
    }
    PrinterContext* Context() { return rules_.Context(); }
    RulesContext rules_;
};

// ---- Item look-up -------------------------------------------------------------------------------

TEST_F(SampleRulesTest, ItemKindsDefaultsAndOptionCounts) {
    struct Case {
        uint16_t id;
        uint16_t type;
        uint16_t rawType;
        int optionCount;
    };
    const Case cases[] = {
        {kPaperSize, kind::kPickPage, kind::kPickPage, 18},  // seven papers, the ten custom sizes, its own
        {kPrintSize, kind::kPickOne, kind::kPickOne, 7},    // the paper itself, five papers, a size of its own
        {kSourceTray, kind::kPickSlot, kind::kPickSlot, 4},
        {kMediaType, kind::kPickOne, kind::kPickOne, 5},
        {kSettingFuncSelectDuplex, kind::kBoolean, kind::kBoolean, 0},
        {kSettingCopies, kind::kNumeric, kind::kNumeric, 0},
        {kFontTable, kind::kFontTable, kind::kFontTable, 2},
        {kMachineColor, kind::kBoolean, kind::kBoolean, 0},
        {kMachineFeed, 0, kind::kTypeUnknown, 0},
        {kPrintLog, 0, 0, -1},  // not in the sample
        {0, 0, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(GetImageItemType(Context(), c.id), c.type);
        EXPECT_EQ(GetImageItemRawType(Context(), c.id), c.rawType);
        EXPECT_EQ(GetImageItemOptionCount(Context(), c.id), c.optionCount);
    }
    uint16_t defaultIndex = 0xFFFF;
    const ImageRecord papers = GetImageItemValues(Context(), kPaperSize, &defaultIndex);
    EXPECT_EQ(defaultIndex, 1);  // A4, the second option
    EXPECT_EQ(papers.U16(option::kValueId), ValueOf("IDS_PAPERSIZE_A3"));
    defaultIndex = 0xFFFF;
    GetImageItemValues(Context(), kSettingCopies, &defaultIndex);
    EXPECT_EQ(defaultIndex, 0xFFFF);  // even kinds have no default index
}

TEST_F(SampleRulesTest, KeyLookupFindsTheFirstItemOfTheList) {
    const uint16_t key = KeyOf("TPD_IDC_PAPER_CHOICE_PAPERSIZE");
    // The variant for the other market stands at the head of the list; the slot keeps the base.
    const ImageRecord byKey = FindImageItemByKey(Context(), key);
    EXPECT_EQ(byKey.I16(item::kVariant), 2);
    EXPECT_EQ(LookupImageItemByKey(key, Context()).Offset(), byKey.Offset());
    EXPECT_EQ(GetImageItemByKey(Context(), key).Offset(), byKey.Offset());
    EXPECT_EQ(FindImageItem(Context(), kPaperSize).I16(item::kVariant), 0);
    EXPECT_TRUE(FindExclusiveRecord(Context(), key));
    EXPECT_FALSE(FindExclusiveRecord(Context(), KeyOf("TPD_IDC_PAPER_CHOICE_SORT")));
    // Public field index 7 is dmPaperSize (setting 8).
    EXPECT_EQ(FindImageItemForDevmodeField(Context(), 7).Offset(), FindImageItem(Context(), kPaperSize).Offset());
    EXPECT_FALSE(FindImageItemForDevmodeField(Context(), -1));
    EXPECT_FALSE(FindImageItemForDevmodeField(Context(), 100000));

    PrinterContext withoutImage = *Context();
    withoutImage.modelImage = nullptr;
    EXPECT_FALSE(FindImageItem(&withoutImage, kPaperSize));
    EXPECT_FALSE(FindImageItemByKey(&withoutImage, key));
    EXPECT_FALSE(FindExclusiveRecord(&withoutImage, key));
    EXPECT_EQ(GetImageItemOptionCount(&withoutImage, kPaperSize), -1);
}

// ---- Disabled and hidden ------------------------------------------------------------------------

// The paper size item with rules on its own and on option A5, all by the copies setting.
constexpr char kOptionRulesModel[] = R"(*FileVersion: "1.00"
*OpenUI *TPD_IDC_PAPER_CHOICE_PAPERSIZE: PickOne
*TPD_IDC_PAPER_CHOICE_PAPERSIZE IDS_PAPERSIZE_A4: "A4"
*TPD_IDC_PAPER_CHOICE_PAPERSIZE IDS_PAPERSIZE_A5: "A5"
*TPD_IDC_PAPER_CHOICE_PAPERSIZE IDS_PAPERSIZE_LETTER: "LT"
*DefaultTPD_IDC_PAPER_CHOICE_PAPERSIZE: IDS_PAPERSIZE_A4
*CloseUI: *TPD_IDC_PAPER_CHOICE_PAPERSIZE
*OpenUI *TPD_tdmPrintLog: Boolean
*DefaultTPD_tdmPrintLog: False
*CloseUI: *TPD_tdmPrintLog
*OpenUI *TPD_SrcPaperLength: Numeric
*NumericValue: 0 "3 0 -10 10"
*CloseUI: *TPD_SrcPaperLength
*OpenUI *TPD_LogFileName: String
*StringValue: 32 ASCII
*CloseUI: *TPD_LogFileName
*OpenUI *TPD_IDC_FREE_EDIT_WIDTH1: Numeric
*NumericValue: 0 "5 0 0 99999"
*CloseUI: *TPD_IDC_FREE_EDIT_WIDTH1
*Judge 1: TPD_IDC_PAPER_EDIT_COPIES > 1
*Judge 2: TPD_IDC_PAPER_EDIT_COPIES > 2
*Judge 3: TPD_IDC_PAPER_EDIT_COPIES == 9
*Judge 4: TPD_IDC_PAPER_EDIT_COPIES == 8
*Judge 5: TPD_InputFreeSizeType != 1
*Item 1: { IDS_PAPERSIZE_A5 Judge1 Judge2 IDS_PAPERSIZE_LETTER NULL NULL }
*Exclusive: { TPD_IDC_PAPER_CHOICE_PAPERSIZE Judge3 Judge4 Item1 NULL NULL NULL
              TPD_IDC_FREE_EDIT_WIDTH1 Judge5 NULL NULL NULL NULL NULL }
)";

TEST(RulesOptionState, DisabledAndHiddenFollowTheirConditions) {
    RulesContext rules;
    ASSERT_TRUE(rules.Compile(kOptionRulesModel));
    const ImageRecord paper = FindImageItem(rules.Context(), kPaperSize);
    ASSERT_TRUE(paper);
    const uint16_t a4 = ValueOf("IDS_PAPERSIZE_A4");
    const uint16_t a5 = ValueOf("IDS_PAPERSIZE_A5");
    const uint16_t letter = ValueOf("IDS_PAPERSIZE_LETTER");
    struct Case {
        LONG_PTR copies;
        uint16_t option;
        int32_t disabled;
        int32_t hidden;
    };
    const Case cases[] = {
        {1, a5, 0, 0}, {2, a5, 1, 0}, {3, a5, 1, 1},
        {3, a4, 0, 0},      // no option rule
        {3, letter, 0, 0},  // an option rule without conditions
        {1, 0, 0, 0}, {9, 0, 1, 0}, {8, 0, 0, 1},  // option 0: the item itself
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "copies " << c.copies << " option " << c.option);
        rules.Set(kSettingCopies, c.copies);
        EXPECT_EQ(IsOptionDisabled(paper, c.option, rules.Context()), c.disabled);
        EXPECT_EQ(IsOptionHidden(paper, c.option, rules.Context()), c.hidden);
    }
    // An item without rules record is never disabled or hidden.
    rules.Set(kSettingCopies, 9);
    const ImageRecord log = FindImageItem(rules.Context(), kPrintLog);
    ASSERT_TRUE(log);
    EXPECT_EQ(IsOptionDisabled(log, 0, rules.Context()), 0);
    EXPECT_EQ(IsOptionHidden(ImageRecord(), 0, rules.Context()), 0);
    // The applicable item must pass the tests asked for.
    EXPECT_FALSE(FindApplicableImageItem(rules.Context(), kPaperSize, kItemMustBeEnabled));
    EXPECT_TRUE(FindApplicableImageItem(rules.Context(), kPaperSize, kItemMustBeShown));
    EXPECT_TRUE(FindApplicableImageItem(rules.Context(), kPaperSize, 0));
}

TEST(RulesOptionState, FreeSizeItemIsFoundWithInputTypeOneAndTheTypeIsPutBack) {
    RulesContext rules;
    ASSERT_TRUE(rules.Compile(kOptionRulesModel));
    rules.Set(kInputFreeSizeType, 3);
    EXPECT_FALSE(FindApplicableImageItem(rules.Context(), kFreeSizeWidth, kItemMustBeEnabled));
    rules.WorkArea().settingsDirty = 0;
    const ImageRecord width = FindActiveImageItem(rules.Context(), kFreeSizeWidth);
    EXPECT_TRUE(width);
    EXPECT_EQ(width.U16(item::kItemId), kFreeSizeWidth);
    EXPECT_EQ(rules.Get(kInputFreeSizeType), 3);
    EXPECT_EQ(rules.WorkArea().settingsDirty, 1u);  // put back through a write
}

// ---- Value checks -------------------------------------------------------------------------------

TEST(RulesValueCheck, ValuesAcceptedByKind) {
    RulesContext rules;
    ASSERT_TRUE(rules.Compile(kOptionRulesModel));
    rules.Set(kSettingCopies, 2);  // A5 disabled
    struct Case {
        uint16_t id;
        LONG_PTR value;
        int expected;
    };
    const Case cases[] = {
        // dmPaperSize takes stored values, mapped to option values through its map.
        {kPaperSize, 9, 1},      // A4
        {kPaperSize, 11, 0},     // A5, disabled now
        {kPaperSize, 8, 0},      // A3: in the map, not an option of the model
        {kPaperSize, 12345, 0},  // not in the map
        {kPrintLog, 0, 1}, {kPrintLog, 1, 1}, {kPrintLog, 2, 0}, {kPrintLog, -1, 0},
        {kSrcPaperLength, -10, 1}, {kSrcPaperLength, 10, 1}, {kSrcPaperLength, 11, 0}, {kSrcPaperLength, -11, 0},
        {kStringSetting, 12345, 1},
        {kSettingCopies, -5, 1},  // no item: anything goes
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "setting " << c.id << " value " << c.value);
        EXPECT_EQ(IsItemValueAllowed(FindSettingItem(rules.Context(), c.id), c.id, c.value, rules.Context()), c.expected);
    }
    rules.Set(kSettingCopies, 1);
    EXPECT_EQ(IsItemValueAllowed(FindSettingItem(rules.Context(), kPaperSize), kPaperSize, 11, rules.Context()), 1);
}

// ---- Action lists -------------------------------------------------------------------------------

TEST_F(SampleRulesTest, PaperActionsTurnDuplexOffAndOpenNoPage) {
    const ImageRecord paper = FindImageItem(Context(), kPaperSize);
    struct Case {
        const char* paper;
        LONG_PTR duplexAfter;
        const char* outputPaper = "IDS_PRINTSIZE_SAME";
    };
    // Small sheets turn duplex off: the paper, or the output paper when one is chosen; a paper
    // change opens no dialog.
    const Case cases[] = {{"IDS_PAPERSIZE_A5", 0},
                          {"IDS_PAPERSIZE_B5", 0},
                          {"IDS_PAPERSIZE_A4", 1},
                          {"IDS_PAPERSIZE_A5", 1, "IDS_PAPERSIZE_A4"},
                          {"IDS_PAPERSIZE_A4", 0, "IDS_PAPERSIZE_A5"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.paper) + " onto " + c.outputPaper);
        rules_.Set(kPrintSize, ValueOf(c.outputPaper));
        rules_.Set(kPaperSize, ValueOf(c.paper));
        rules_.Set(kSettingFuncSelectDuplex, 1);
        EXPECT_EQ(RunItemActions(paper, Context()), 0);
        EXPECT_EQ(rules_.Get(kSettingFuncSelectDuplex), c.duplexAfter);
    }
}

TEST_F(SampleRulesTest, OutputSizeActionsStopAtThePageTarget) {
    const ImageRecord printSize = FindImageItem(Context(), kPrintSize);
    // A size of the job's own opens the custom size input; a standard paper opens nothing.
    rules_.Set(kPrintSize, ValueOf("IDS_FREESIZE_INPUT"));
    EXPECT_EQ(RunItemActions(printSize, Context()), PageOf("TPD_IDD_DIALOG_FREESIZE_INPUT"));
    rules_.Set(kPrintSize, ValueOf("IDS_PAPERSIZE_A4"));
    EXPECT_EQ(RunItemActions(printSize, Context()), 0);
}

TEST_F(SampleRulesTest, ExclusiveActionsRunEverySetOfARuleThatHolds) {
    rules_.Set(kSourceTray, ValueOf("IDS_SOURCE_MANUAL"));
    rules_.Set(kMediaType, ValueOf("IDS_MEDIATYPE_TRANSPARENCY"));
    rules_.Set(kSettingDstResolutionW, ValueOf("TDMRESO_1200DPI"));
    EXPECT_EQ(RunExclusiveActions(KeyOf("TPD_IDC_SETUP_CHOICE_MEDIATYPE"), Context()), 0);
    EXPECT_EQ(rules_.Get(kColor), ValueOf("IDC_SETUP_RADIO_MONO"));
    EXPECT_EQ(rules_.Get(kSettingDstResolutionW), ValueOf("TDMRESO_600DPI"));
    // No record, no action.
    EXPECT_EQ(RunExclusiveActions(KeyOf("TPD_IDC_PAPER_CHOICE_SORT"), Context()), 0);
    EXPECT_EQ(RunItemActions(ImageRecord(), Context()), 0);
    EXPECT_EQ(RunActionList(ImageRecord(), Context()), 0);
}

TEST_F(SampleRulesTest, AllItemActionsSettleTheRules) {
    rules_.Set(kPaperSize, ValueOf("IDS_PAPERSIZE_A5"));
    rules_.Set(kSettingFuncSelectDuplex, 1);
    RunAllItemActions(Context());
    EXPECT_EQ(rules_.Get(kSettingFuncSelectDuplex), 0);
}

// Actions of a small model: the page stop inside one set list, the refresh action of setting 933,
// and a shared condition evaluated again after a rule that held.
constexpr char kActionModel[] = R"(*FileVersion: "1.00"
*Judge 1: TPD_IDC_PAPER_EDIT_COPIES == 1
*Action 1: { TPD_IDC_PAPER_EDIT_COPIES 5 TPD_IDD_EDIT 1 TPD_SrcPaperLength 9 }
*Action 2: { TPD_BuiltInFunc 65538 }
*Action 3: { TPD_IDC_PAPER_EDIT_COPIES 2 }
*Action 4: { TPD_SrcPaperLength 7 }
*Transact 1: { NULL Action1 }
*Transact 2: { NULL Action2 }
*Transact 3: { Judge1 Action3 Judge1 Action4 }
*Exclusive: { TPD_IDC_PAPER_EDIT_COPIES NULL NULL NULL NULL Transact1 NULL
              TPD_SrcPaperLength NULL NULL NULL NULL Transact2 NULL
              TPD_DstResolutionW NULL NULL NULL NULL Transact3 NULL }
)";

TEST(RunActionList, PageTargetStopsTheSetsAfterIt) {
    RulesContext rules;
    ASSERT_TRUE(rules.Compile(kActionModel));
    rules.Set(kSrcPaperLength, 1);
    EXPECT_EQ(RunExclusiveActions(KeyOf("TPD_IDC_PAPER_EDIT_COPIES"), rules.Context()), PageOf("TPD_IDD_EDIT"));
    EXPECT_EQ(rules.Get(kSettingCopies), 5);
    EXPECT_EQ(rules.Get(kSrcPaperLength), 1);
}

TEST(RunActionList, SettingBuiltInFuncRunsTheRefreshAction) {
    RulesContext rules;
    ASSERT_TRUE(rules.Compile(kActionModel));
    rules.WorkArea().changeFlags = 0x1234;
    EXPECT_EQ(RunExclusiveActions(KeyOf("TPD_SrcPaperLength"), rules.Context()), 0);
    // Code 2 (the low 16 bits of 65538) asks for a refresh; the setting itself is not written.
    EXPECT_EQ(rules.WorkArea().changeFlags, 0x10001234u);
    EXPECT_EQ(rules.Get(kRefreshActionSetting), 0);
}

TEST(RunActionList, TheLibrariesWithoutAUserInterfaceWriteTheBuiltInFuncSetting) {
    for (const LibraryVariant* variant : {&RendererLibraryVariant(), &ApplicationLibraryVariant()}) {
        RulesContext rules;
        ASSERT_TRUE(rules.Compile(kActionModel));
        rules.WorkArea().changeFlags = 0x1234;
        const test::ScopedLibraryVariant build(*variant);
        EXPECT_EQ(RunExclusiveActions(KeyOf("TPD_SrcPaperLength"), rules.Context()), 0);
        // No refresh is asked for; setting 933 holds the value like any other setting (its 16 bits).
        EXPECT_EQ(rules.WorkArea().changeFlags, 0x1234u);
        EXPECT_EQ(rules.Get(kRefreshActionSetting), 2);
    }
}

TEST(RunActionList, ConditionIsEvaluatedAgainAfterARuleThatHeld) {
    RulesContext rules;
    ASSERT_TRUE(rules.Compile(kActionModel));
    rules.Set(kSettingCopies, 1);
    rules.Set(kSrcPaperLength, 0);
    RunExclusiveActions(KeyOf("TPD_DstResolutionW"), rules.Context());
    // The first rule set copies to 2, so the shared condition no longer holds for the second.
    EXPECT_EQ(rules.Get(kSettingCopies), 2);
    EXPECT_EQ(rules.Get(kSrcPaperLength), 0);
}

// ---- Alerts -------------------------------------------------------------------------------------

TEST_F(SampleRulesTest, AlertSelectedByItsCondition) {
    const ImageRecord duplex = FindImageItem(Context(), kSettingFuncSelectDuplex);
    const MessageRecord* message = FindMessageByName(nullptr, "TPD_DuplexOnMessage");
    ASSERT_NE(message, nullptr);
    struct Case {
        const char* paper;
        LONG_PTR duplex;
        uint16_t expected;
    };
    const Case cases[] = {
        {"IDS_PAPERSIZE_A5", 1, message->messageId},
        {"IDS_PAPERSIZE_A5", 0, 0},
        {"IDS_PAPERSIZE_A4", 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.paper << " duplex " << c.duplex);
        rules_.Set(kPaperSize, ValueOf(c.paper));
        rules_.Set(kSettingFuncSelectDuplex, c.duplex);
        EXPECT_EQ(SelectRuleValue(duplex, Context()), c.expected);
    }
    // The copies alert: over 99 copies without sorting.
    const ImageRecord copies = FindImageItem(Context(), kSettingCopies);
    const MessageRecord* copiesMessage = FindMessageByName(nullptr, "TPD_CopiesIllegalMessage");
    ASSERT_NE(copiesMessage, nullptr);
    rules_.Set(kSettingCopies, 100);
    rules_.Set(kSettingFuncSelectSort, 0);
    EXPECT_EQ(SelectRuleValue(copies, Context()), copiesMessage->messageId);
    rules_.Set(kSettingFuncSelectSort, 1);
    EXPECT_EQ(SelectRuleValue(copies, Context()), 0);
    EXPECT_EQ(SelectRuleValue(FindImageItem(Context(), kMediaType), Context()), 0);  // no alerts
}

TEST_F(SampleRulesTest, AlertAnswerRunsTheActionsOfItsButton) {
    const ImageRecord duplex = FindImageItem(Context(), kSettingFuncSelectDuplex);
    const uint16_t messageId = FindMessageByName(nullptr, "TPD_DuplexOnMessage")->messageId;
    ASSERT_TRUE(FindAlertRule(duplex, messageId));
    EXPECT_FALSE(FindAlertRule(duplex, messageId + 1));
    rules_.Set(kPaperSize, ValueOf("IDS_PAPERSIZE_A5"));
    struct Case {
        uint32_t answerKey;
        LONG_PTR duplexAfter;
    };
    const uint16_t key = KeyOf("TPD_IDC_EDIT_CHOICE_DUPLEX");
    const Case cases[] = {{0, 1}, {key + 0x10000u, 1}, {key, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answerKey);
        rules_.Set(kSettingFuncSelectDuplex, 1);
        RunControlRuleActions(duplex, messageId, c.answerKey, Context());
        EXPECT_EQ(rules_.Get(kSettingFuncSelectDuplex), c.duplexAfter);
    }
    // An alert without answer entries, and a message the item has no alert for, do nothing.
    rules_.Set(kSettingFuncSelectDuplex, 1);
    RunControlRuleActions(duplex, messageId + 1, key, Context());
    RunAlertAnswer(ImageRecord(), key, Context());
    EXPECT_EQ(rules_.Get(kSettingFuncSelectDuplex), 1);
}

}  // namespace
}  // namespace tavl
