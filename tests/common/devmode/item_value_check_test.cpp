// Tests of the value checks of one setting against a compiled model: kinds, rules, the N-up and
// gated-option cases, the repairs, and the public-field validators.
#include <gtest/gtest.h>

#include <string>

#include "common/devmode/devmode_merge.h"
#include "common/devmode/item_value_check.h"
#include "common/devmode/public_field_validators.h"
#include "common/fixtures/rules/rules_fixture.h"
#include "common/rules/rules_items.h"
#include "common/settings/setting_lookup.h"

namespace tavl {
namespace {

using test::RulesContext;

// Copies 9 disables, copies 8 hides: the A5 paper, the short-edge duplex binding and the two-up
// layout; copies 7 disables the N-up switch itself.
constexpr char kCheckedItemsModel[] = R"(*FileVersion: "1.00"
*OpenUI *TPD_RADIOLIST_1: PickOne
*TPD_RADIOLIST_1 IDC_PAPER_RADIO_PORTRAIT: ""
*TPD_RADIOLIST_1 IDC_PAPER_RADIO_LANDSCAPE: ""
*DefaultTPD_RADIOLIST_1: IDC_PAPER_RADIO_PORTRAIT
*CloseUI: *TPD_RADIOLIST_1
*OpenUI *TPD_IDC_PAPER_CHOICE_PAPERSIZE: PickOne
*TPD_IDC_PAPER_CHOICE_PAPERSIZE IDS_PAPERSIZE_A4: "A4"
*TPD_IDC_PAPER_CHOICE_PAPERSIZE IDS_PAPERSIZE_A5: "A5"
*DefaultTPD_IDC_PAPER_CHOICE_PAPERSIZE: IDS_PAPERSIZE_A4
*CloseUI: *TPD_IDC_PAPER_CHOICE_PAPERSIZE
*OpenUI *TPD_IDC_EDIT_CHOICE_NUP: Boolean
*DefaultTPD_IDC_EDIT_CHOICE_NUP: False
*CloseUI: *TPD_IDC_EDIT_CHOICE_NUP
*OpenUI *TPD_IDC_EDIT_CHOICE_NUP_TYPE: PickOne
*TPD_IDC_EDIT_CHOICE_NUP_TYPE: IDList { IDB_E_LAY_2A_P IDB_E_LAY_4A_P IDB_E_LAY_9A_P }
*DefaultTPD_IDC_EDIT_CHOICE_NUP_TYPE: IDB_E_LAY_2A_P
*CloseUI: *TPD_IDC_EDIT_CHOICE_NUP_TYPE
*OpenUI *TPD_IDC_EDIT_CHOICE_DUPLEX: Boolean
*DefaultTPD_IDC_EDIT_CHOICE_DUPLEX: False
*CloseUI: *TPD_IDC_EDIT_CHOICE_DUPLEX
*OpenUI *TPD_IDC_EDIT_CHOICE_DUPLEX_TYPE: PickOne
*TPD_IDC_EDIT_CHOICE_DUPLEX_TYPE: IDList { IDB_E_DUP_L_P IDB_E_DUP_T_P }
*DefaultTPD_IDC_EDIT_CHOICE_DUPLEX_TYPE: IDB_E_DUP_L_P
*CloseUI: *TPD_IDC_EDIT_CHOICE_DUPLEX_TYPE
*OpenUI *TPD_IDC_PAPER_EDIT_SCALE: Numeric
*NumericValue: "3 100 25 400 0 1 10 50"
*CloseUI: *TPD_IDC_PAPER_EDIT_SCALE
*OpenUI *TPD_IDC_SETUP_CHOICE_PRESETNAME: PickOne
*TPD_IDC_SETUP_CHOICE_PRESETNAME: IDList { IDS_PRESET_KEY1 IDS_PRESET_KEY2 }
*DefaultTPD_IDC_SETUP_CHOICE_PRESETNAME: IDS_PRESET_KEY1
*CloseUI: *TPD_IDC_SETUP_CHOICE_PRESETNAME
*OpenUI *TPD_MachineColor: TypeUnknown
*CloseUI: *TPD_MachineColor
*Judge 1: TPD_IDC_PAPER_EDIT_COPIES == 9
*Judge 2: TPD_IDC_PAPER_EDIT_COPIES == 8
*Judge 3: TPD_IDC_PAPER_EDIT_COPIES == 7
*Item 1: { IDS_PAPERSIZE_A5 Judge1 Judge2 }
*Item 2: { IDB_E_DUP_T_P Judge1 Judge2 }
*Item 3: { IDB_E_LAY_2A_P Judge1 NULL }
*Exclusive: { TPD_IDC_PAPER_CHOICE_PAPERSIZE NULL NULL Item1 NULL NULL NULL
              TPD_IDC_EDIT_CHOICE_DUPLEX_TYPE NULL NULL Item2 NULL NULL NULL
              TPD_IDC_EDIT_CHOICE_NUP_TYPE NULL NULL Item3 NULL NULL NULL
              TPD_IDC_EDIT_CHOICE_NUP Judge3 NULL NULL NULL NULL NULL }
)";

constexpr uint16_t kOrientation = 7;
constexpr uint16_t kPaper = 8;
constexpr uint16_t kCopies = 12;
constexpr uint16_t kSource = 13;   // has an option key, not compiled here
constexpr uint16_t kPresetNo = 37;
constexpr uint16_t kNupOn = 56;
constexpr uint16_t kDuplexOn = 58;
constexpr uint16_t kStapleOn = 63;  // no option key
constexpr uint16_t kScaleH = 89;
constexpr uint16_t kNupKind = 91;
constexpr uint16_t kNupType = 92;
constexpr uint16_t kDuplexType = 94;
constexpr uint16_t kMatchingMode = 133;
constexpr uint16_t kMachineColor = 234;  // TypeUnknown
constexpr LONG_PTR kA4 = 9, kA5 = 11;         // stored dmPaperSize values
constexpr LONG_PTR kLongEdge = 3, kShortEdge = 1;  // stored tdmDuplexType values

class ItemValueCheck : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(rules_.Compile(kCheckedItemsModel)); }
    PrinterContext* Context() { return rules_.Context(); }
    void Store(uint16_t id, LONG_PTR value) { SetItemValue(Context(), id, value); }
    LONG_PTR Stored(uint16_t id) { return GetItemValue(Context(), id); }
    int Check(uint16_t id, LONG_PTR value) {
        return ValidateItemValueEx(FindSettingItem(Context(), id), id, value, Context(), FindActiveImageItem(Context(), id));
    }
    RulesContext rules_;
};

TEST_F(ItemValueCheck, KindsAndRulesOfOrdinarySettings) {
    const struct {
        uint16_t id;
        LONG_PTR value;
        LONG_PTR copies;
        int expected;
    } cases[] = {
        {kPaper, kA4, 9, 1},       {kPaper, kA5, 1, 1},        {kPaper, kA5, 9, 4},  {kPaper, kA5, 8, 5},
        {kPaper, 12345, 1, 0},     {kPaper, 8, 1, 0},          // A3: mapped, not an option of the list
        {kNupOn, 1, 1, 1},         {kNupOn, 2, 1, 0},          {kScaleH, 25, 1, 1},  {kScaleH, 400, 1, 1},
        {kScaleH, 24, 1, 0},       {kScaleH, 401, 1, 0},       {kMachineColor, 77, 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.id << " = " << c.value << ", copies " << c.copies);
        rules_.Set(kCopies, c.copies);
        EXPECT_EQ(Check(c.id, c.value), c.expected);
    }
    // Without a compiled item there is no kind to check against: every value passes.
    const SettingItem* paper = FindSettingItem(Context(), kPaper);
    EXPECT_EQ(ValidateItemValueEx(paper, kPaper, 12345, Context(), {}), 1);
    EXPECT_EQ(ValidateItemValueEx(nullptr, kPaper, 12345, Context(), {}), 1);
}

TEST_F(ItemValueCheck, UserProfilesOfColourMatchingAreAccepted) {
    const ImageRecord listItem = FindActiveImageItem(Context(), kNupType);
    for (uint16_t id : {kMatchingMode, uint16_t{877}, uint16_t{878}, uint16_t{879}}) {
        SCOPED_TRACE(id);
        for (LONG_PTR value : {200, 207, 215}) {
            EXPECT_EQ(ValidateItemValueEx(FindSettingItem(Context(), id), id, value, Context(), listItem), 1);
        }
        EXPECT_EQ(ValidateItemValueEx(FindSettingItem(Context(), id), id, 216, Context(), listItem), 0);
    }
    EXPECT_EQ(ValidateItemValueEx(FindSettingItem(Context(), kPaper), kPaper, 207, Context(), listItem), 0);
}

TEST_F(ItemValueCheck, GatedOptionCountsAsDisabledOnlyWhileItsFunctionIsOn) {
    rules_.Set(kCopies, 9);  // disables the short-edge binding
    Store(kDuplexOn, 0);
    EXPECT_EQ(Check(kDuplexType, kShortEdge), 1);
    rules_.Set(kCopies, 8);  // hides it: never consulted for a gated setting
    Store(kDuplexOn, 1);
    EXPECT_EQ(Check(kDuplexType, kShortEdge), 1);
    rules_.Set(kCopies, 9);
    EXPECT_EQ(Check(kDuplexType, kShortEdge), 4);
    // The repair writes the compiled default (the long-edge binding).
    Store(kDuplexType, kShortEdge);
    EXPECT_EQ(CheckAndRepairItemValue(kDuplexType, kShortEdge, Context()), 1);
    EXPECT_EQ(Stored(kDuplexType), kLongEdge);
}

TEST_F(ItemValueCheck, NupLayoutMovesThePageKindWhileNupIsOn) {
    const struct {
        const char* name;
        LONG_PTR nupOn;
        LONG_PTR copies;      // 7: the N-up switch is disabled; 9: the two-up layout is disabled
        LONG_PTR orientation;
        LONG_PTR kindBefore;
        LONG_PTR layout;
        LONG_PTR kindAfter;
        LONG_PTR layoutAfter;
    } cases[] = {
        {"four-up while the kind is two-up", 1, 1, 1, 1, 33, 2, 33},
        {"two-up while the kind is nine-up, portrait", 1, 1, 1, 3, 1, 1, 1},
        {"two-up while the kind is nine-up, landscape", 1, 1, 2, 3, 1, 1, 3},
        {"disabled two-up, landscape", 1, 9, 2, 1, 1, 1, 3},
        {"matching kind", 1, 1, 1, 2, 33, 2, 33},
        {"unknown kind", 1, 1, 1, 5, 33, 5, 33},
        {"N-up off", 0, 1, 1, 1, 33, 1, 33},
        {"N-up switch disabled", 1, 7, 1, 1, 33, 1, 33},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Store(kNupOn, c.nupOn);
        rules_.Set(kCopies, c.copies);
        Store(kOrientation, c.orientation);
        Store(kNupKind, c.kindBefore);
        Store(kNupType, c.layout);
        EXPECT_EQ(Check(kNupType, c.layout), 1);
        EXPECT_EQ(Stored(kNupKind), c.kindAfter);
        EXPECT_EQ(Stored(kNupType), c.layoutAfter);
    }
}

TEST_F(ItemValueCheck, CheckAndRepairAnswersAndRepairs) {
    EXPECT_EQ(CheckAndRepairItemValue(kStapleOn, 1, Context()), 2);
    EXPECT_EQ(CheckAndRepairItemValue(kSource, 7, Context()), 3);
    rules_.Set(kCopies, 8);
    Store(kPaper, kA5);
    EXPECT_EQ(CheckAndRepairItemValue(kPaper, kA5, Context()), 1);
    EXPECT_EQ(Stored(kPaper), kA5) << "a hidden option stays";
    rules_.Set(kCopies, 9);
    EXPECT_EQ(CheckAndRepairItemValue(kPaper, kA5, Context()), 1);
    EXPECT_EQ(Stored(kPaper), kA4) << "a disabled option is reset";
}

TEST_F(ItemValueCheck, RefusedPresetNumberIsClearedOnlyWhenItNamesNothing) {
    const struct {
        LONG_PTR value;
        LONG_PTR after;
    } cases[] = {{-1, -1}, {120, 120}, {-5, 0}, {100, 100}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        Store(kPresetNo, c.value);
        EXPECT_EQ(CheckAndRepairItemValue(kPresetNo, c.value, Context()), 1);
        EXPECT_EQ(Stored(kPresetNo), c.after);
    }
}

TEST_F(ItemValueCheck, ScaleIsClampedDuringACrossDriverRequestOnly) {
    const struct {
        LONG_PTR value;
        uint32_t mergeFlags;
        LONG_PTR after;
    } cases[] = {
        {5, kMergeCrossDriverRequest, 25}, {900, kMergeCrossDriverRequest, 400}, {5, 0, 100}, {900, 0, 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << " flags " << c.mergeFlags);
        rules_.WorkArea().mergeFlags = c.mergeFlags;
        Store(kScaleH, c.value);
        EXPECT_EQ(CheckAndRepairItemValue(kScaleH, c.value, Context()), 1);
        EXPECT_EQ(Stored(kScaleH), c.after);
    }
    // An in-range scale is reset, not kept, by the clamp itself.
    Store(kScaleH, 50);
    ClampScaleOrResetItem(Context(), FindSettingItem(Context(), kScaleH), kScaleH, 50);
    EXPECT_EQ(Stored(kScaleH), 100);
}

TEST_F(ItemValueCheck, ValidateSettingValueAndItsResettingForm) {
    rules_.Set(kCopies, 9);
    const struct {
        uint16_t id;
        LONG_PTR value;
        int plain;
        int orReset;
    } cases[] = {
        {kPaper, kA4, 1, 1},
        {kPaper, kA5, 0, 1},       // disabled, but the map knows it
        {kPaper, 12345, 0, 0},
        {kStapleOn, 1, 2, 2},
        {kSource, 7, 3, 3},
        {kMachineColor, 1, 3, 3},  // TypeUnknown
        {kScaleH, 5, 0, 1},        // reset to the compiled default
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.id << " = " << c.value);
        Store(c.id, c.value);
        EXPECT_EQ(ValidateSettingValue(c.id, c.value, Context()), c.plain);
        EXPECT_EQ(Stored(c.id), c.value) << "the plain check changes nothing";
        EXPECT_EQ(ValidateSettingValueOrReset(c.id, c.value, Context()), c.orReset);
    }
    EXPECT_EQ(Stored(kScaleH), 100);
}

TEST_F(ItemValueCheck, PublicFieldValidatorsAskTheModelFirst) {
    rules_.Set(kCopies, 9);
    EXPECT_TRUE(ValidateDmPaperSize(kA4, Context()));
    EXPECT_FALSE(ValidateDmPaperSize(kA5, Context())) << "disabled by the model";
    EXPECT_TRUE(ValidateDmOrientation(2, Context()));
    EXPECT_FALSE(ValidateDmOrientation(3, Context()));
}

// A model that compiles none of the public fields: the fixed tests decide.
TEST(PublicFieldValidators, FixedTestsWhenTheModelDoesNotDecide) {
    RulesContext rules;
    PrinterContext* context = rules.Context();
    using Validator = int (*)(LONG_PTR, PrinterContext*);
    const struct {
        const char* name;
        Validator validate;
        LONG_PTR value;
        int accepted;
    } cases[] = {
        {"paper", ValidateDmPaperSize, 9, 0},       {"source", ValidateDmDefaultSource, 7, 1},
        {"source", ValidateDmDefaultSource, 15, 1}, {"source", ValidateDmDefaultSource, 16, 0},
        {"source", ValidateDmDefaultSource, 0x10007, 1},
        {"orientation", ValidateDmOrientation, 1, 1}, {"orientation", ValidateDmOrientation, 3, 0},
        {"duplex", ValidateDmDuplex, 3, 1},         {"duplex", ValidateDmDuplex, 4, 0},
        {"color", ValidateDmColor, 2, 1},           {"color", ValidateDmColor, 0, 0},
        {"truetype", ValidateDmTTOption, 4, 1},     {"truetype", ValidateDmTTOption, 5, 0},
        {"icm method", ValidateDmICMMethod, 4, 1},  {"icm method", ValidateDmICMMethod, 5, 0},
        {"icm intent", ValidateDmICMIntent, 2, 1},  {"icm intent", ValidateDmICMIntent, 3, 0},
        {"media", ValidateDmMediaType, 3, 1},       {"media", ValidateDmMediaType, 0, 0},
        {"dither", ValidateDmDitherType, 10, 1},    {"dither", ValidateDmDitherType, 4, 1},
        {"dither", ValidateDmDitherType, 5, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.name << " " << c.value);
        EXPECT_EQ(c.validate(c.value, context), c.accepted);
    }
    EXPECT_TRUE(ValidateDmFormName(u"", context));
}

TEST(PublicFieldValidators, FixedPaperAndResolutionCodes) {
    const struct {
        LONG_PTR value;
        bool standardPaper;
        bool resolutionCode;
    } cases[] = {{1, true, false},   {118, true, false}, {119, false, false}, {0, false, false},
                 {0x10001, true, false}, {-1, false, true}, {-4, false, true}, {-5, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(IsStandardPaperCode(c.value) != FALSE, c.standardPaper);
        EXPECT_EQ(IsDmResCode(c.value) != FALSE, c.resolutionCode);
    }
}

}  // namespace
}  // namespace tavl
