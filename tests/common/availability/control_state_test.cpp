// Disabled and hidden states of controls, and their staleness, on the sample model's rules.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "common/availability/control_state.h"
#include "common/fixtures/rules/rules_fixture.h"
#include "common/model_tables/option_lookup.h"
#include "common/model_tables/page_table.h"
#include "common/rules/rules_items.h"
#include "common/settings/setting_item.h"
#include "common/settings/setting_lookup.h"

namespace tavl {
namespace {

using namespace image;
using test::RulesContext;

// Checks how disabled and hidden states are computed from the sample rules, and when a control's
// stored state counts as out of date. The fixture compiles the sample, and the tests write
// settings by option key, build control records with a chosen state word and compare the computed
// answers with that word. Staleness has two causes: a stored state that differs from the computed
// one, and a condition that reads a setting marked changed. Because SetByKey leaves such a mark,
// tests clear the marks whenever they want to see the first cause alone.
uint16_t KeyOf(const char* name) {
    const OptionKeyEntry* entry = FindOptionKeyByName(name);
    EXPECT_NE(entry, nullptr) << name;
    return entry ? entry->optionKey : 0;
}
uint16_t ValueOf(const char* name) {
    const OptionValueEntry* entry = FindOptionValueByName(name);
    EXPECT_NE(entry, nullptr) << name;
    return entry ? entry->optionValue : 0;
}

// Each test gets its own compiled sample, so settings written by one test do not reach another.
// Tests start from whatever values the sample has and set the ones they depend on themselves.
class ControlStates : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(rules_.CompileSample()); }

    PrinterContext* Context() { return rules_.Context(); }
    ImageRecord Item(const char* key) { return GetImageItemByKey(Context(), KeyOf(key)); }
    // A control of the key's item with a control id and a stored state word.
    ControlRecord Control(const char* key, uint16_t controlId, uint16_t state) {
        // The record starts zeroed, so fields not assigned here are 0. The state word is taken as
        // given and not computed, which lets a test store a state that disagrees with the rules.
        ControlRecord control{};
        control.optionKey = KeyOf(key);
        control.controlId = controlId;
        control.state = state;
        SetControlImageItem(Context(), &control, Item(key));
        // Records are compared by offset: the control must lead back to the same place in the
        // image as the lookup by key.
        EXPECT_EQ(GetControlImageItem(Context(), &control).Offset(), Item(key).Offset());
        return control;
    }
    // Goes from option key to settings row to setting id, because the rules fixture sets by id.
    // The write marks the row changed even when the value stays the same, and the staleness tests
    // rely on that.
    void SetByKey(const char* key, LONG_PTR option) {
        const SettingItem* row = FindSettingItemByKey(Context(), KeyOf(key));
        ASSERT_NE(row, nullptr) << key;
        rules_.Set(row->settingId, option);
    }
    // What a restoring pop does: no setting is marked changed any more.
    void ClearChangeMarks() {
        // The change marks are the low two bits of a row's state; the mask leaves the other bits
        // alone. Values stay as they were set, so only the changed-setting cause of staleness goes
        // away.
        for (int16_t i = 0; i < Context()->settingItems->count; ++i) Context()->settingItems->rows[i].state &= ~0x3;
    }

    RulesContext rules_;
};

TEST_F(ControlStates, OptionKeyDisabledByTheItemsOwnCondition) {
    SetByKey("TPD_OptionDuplex", 0);
    EXPECT_TRUE(IsOptionKeyDisabled(Context(), KeyOf("TPD_IDC_EDIT_CHOICE_DUPLEX_TYPE")));
    SetByKey("TPD_OptionDuplex", 1);
    EXPECT_FALSE(IsOptionKeyDisabled(Context(), KeyOf("TPD_IDC_EDIT_CHOICE_DUPLEX_TYPE")));
    EXPECT_FALSE(IsOptionKeyDisabled(Context(), KeyOf("TPD_IDC_PAPER_CHOICE_PAPERSIZE")));
    // Key 0 and a key that has no item both answer not disabled, since there is no condition to
    // test.
    EXPECT_FALSE(IsOptionKeyDisabled(Context(), 0));
    EXPECT_FALSE(IsOptionKeyDisabled(Context(), KeyOf("TPD_IDD_SETUP")));  // a key without item
}

TEST_F(ControlStates, ItemOrOptionDisabled) {
    // The bypass cannot feed two-sided pages.
    const ImageRecord tray = Item("TPD_IDC_SETUP_CHOICE_SOURCETRAY");
    const uint16_t bypass = ValueOf("IDS_SOURCE_MANUAL");
    SetByKey("TPD_IDC_EDIT_CHOICE_DUPLEX", 1);
    // The result is a number and not a bool, so the tests only tell zero from nonzero. Here the
    // automatic source stays available under the same duplex setting, which shows that the
    // condition belongs to the bypass option and not to the whole item.
    EXPECT_NE(IsItemOrOptionDisabled(Context(), tray, bypass), 0);
    EXPECT_EQ(IsItemOrOptionDisabled(Context(), tray, ValueOf("IDS_SOURCE_AUTO")), 0);
    SetByKey("TPD_IDC_EDIT_CHOICE_DUPLEX", 0);
    EXPECT_EQ(IsItemOrOptionDisabled(Context(), tray, bypass), 0);
    // An empty record answers 0 even for an option that has a condition in the tray item.
    EXPECT_EQ(IsItemOrOptionDisabled(Context(), ImageRecord(), bypass), 0);
    // The item's own test wins over its options'.
    SetByKey("TPD_OptionDuplex", 0);
    EXPECT_NE(IsItemOrOptionDisabled(Context(), Item("TPD_IDC_EDIT_CHOICE_DUPLEX_TYPE"), 0), 0);
}

TEST_F(ControlStates, HiddenStateIsComputedWithoutChangingTheControl) {
    // The binding edges are greyed while two-sided printing is off.
    ControlRecord control = Control("TPD_IDC_EDIT_CHOICE_DUPLEX_TYPE", 0, 0x1);
    SetByKey("TPD_IDC_EDIT_CHOICE_DUPLEX", 0);
    // The result is the hidden state alone, not a state word. The stored 0x1 is the disabled bit
    // and plays no part; a hidden state of 1 is stored as 0x4.
    EXPECT_EQ(ComputeControlHiddenState(Context(), nullptr, &control), 1);
    EXPECT_EQ(control.state, 0x1);
    SetByKey("TPD_IDC_EDIT_CHOICE_DUPLEX", 1);
    EXPECT_EQ(ComputeControlHiddenState(Context(), nullptr, &control), 0);
    // Without an item the stored hidden state stands.
    ControlRecord unbound{};
    unbound.state = 0x8;
    // The hidden state sits above the two lowest bits of the state word, so 0x8 reads as 0x8 >> 2
    // = 2.
    EXPECT_EQ(ComputeControlHiddenState(Context(), nullptr, &unbound), 2);
    EXPECT_EQ(unbound.state, 0x8);
}

TEST_F(ControlStates, HiddenStateStaleWhenItDiffersOrItsConditionReadsAChangedSetting) {
    SetByKey("TPD_IDC_EDIT_CHOICE_NUP", 1);
    ControlRecord control = Control("TPD_IDC_EDIT_CHOICE_NUP_TYPE", 0, 0);
    // Needed because the SetByKey above marked the very setting that this control's condition
    // reads; without the clearing the first check would already report stale.
    ClearChangeMarks();
    EXPECT_FALSE(IsControlHiddenStateStale(Context(), nullptr, &control));
    SetByKey("TPD_IDC_EDIT_CHOICE_NUP", 1);  // the same value, but marked changed
    EXPECT_TRUE(IsControlHiddenStateStale(Context(), nullptr, &control));
    ClearChangeMarks();
    EXPECT_FALSE(IsControlHiddenStateStale(Context(), nullptr, &control));
    SetByKey("TPD_IDC_EDIT_CHOICE_NUP", 0);
    // With the marks gone, only the difference between the stored 0 and the computed hidden state
    // can make the control stale. Storing 0x4 below removes that difference and the answer turns
    // false.
    ClearChangeMarks();
    EXPECT_TRUE(IsControlHiddenStateStale(Context(), nullptr, &control));  // now hidden, stored shown
    control.state = 0x4;
    EXPECT_FALSE(IsControlHiddenStateStale(Context(), nullptr, &control));
}

TEST_F(ControlStates, AControlWithoutRulesIsNeverStaleWhileItsStateAgrees) {
    ControlRecord control = Control("TPD_IDC_EDIT_CHOICE_NUP", 0, 0);
    // The test rests on this item having no rules. If the sample gave it some, the changed
    // settings below could make it stale for another reason.
    ASSERT_FALSE(Item("TPD_IDC_EDIT_CHOICE_NUP").Link(item::kRules));
    // Both writes leave their marks in place on purpose: a changed setting matters only to a
    // control whose conditions read it.
    SetByKey("TPD_IDC_EDIT_CHOICE_NUP", 1);
    SetByKey("TPD_OptionDuplex", 1);
    EXPECT_FALSE(IsControlHiddenStateStale(Context(), nullptr, &control));
    EXPECT_FALSE(IsControlDisabledStateStale(Context(), &control));
    // 0x5 is the disabled bit 0x1 plus the hidden state 0x4. Neither agrees with an item that has
    // no rules, so both checks report stale by difference.
    control.state = 0x5;
    EXPECT_TRUE(IsControlHiddenStateStale(Context(), nullptr, &control));
    EXPECT_TRUE(IsControlDisabledStateStale(Context(), &control));
}

TEST_F(ControlStates, DisabledStateStaleByItemAndOptionConditions) {
    SetByKey("TPD_OptionDuplex", 0);
    // The stored 0x1 matches the computed state while TPD_OptionDuplex is 0. Once the option is 1
    // the control should be enabled, and the same 0x1 becomes stale.
    ControlRecord duplexType = Control("TPD_IDC_EDIT_CHOICE_DUPLEX_TYPE", 0, 0x1);
    ClearChangeMarks();
    EXPECT_FALSE(IsControlDisabledStateStale(Context(), &duplexType));
    SetByKey("TPD_OptionDuplex", 1);
    ClearChangeMarks();
    EXPECT_TRUE(IsControlDisabledStateStale(Context(), &duplexType));

    // A radio-style control of the bypass option: its option rule reads the duplex setting.
    SetByKey("TPD_IDC_EDIT_CHOICE_DUPLEX", 0);
    // The control id carries the option value, so the bypass option's condition is tested in
    // addition to the item's own.
    ControlRecord bypass = Control("TPD_IDC_SETUP_CHOICE_SOURCETRAY", ValueOf("IDS_SOURCE_MANUAL"), 0);
    ClearChangeMarks();
    EXPECT_FALSE(IsControlDisabledStateStale(Context(), &bypass));
    // Writing 0 again leaves the bypass enabled, in agreement with the stored 0, so only the
    // change mark can make this stale. The next step reverses that: the value becomes 1, the marks
    // are cleared, and the difference alone decides.
    SetByKey("TPD_IDC_EDIT_CHOICE_DUPLEX", 0);
    EXPECT_TRUE(IsControlDisabledStateStale(Context(), &bypass));
    SetByKey("TPD_IDC_EDIT_CHOICE_DUPLEX", 1);
    ClearChangeMarks();
    EXPECT_TRUE(IsControlDisabledStateStale(Context(), &bypass));
}

TEST_F(ControlStates, OptionNodesWalkAListItemsOptions) {
    const ImageRecord item = Item("TPD_IDC_SETUP_CHOICE_SOURCETRAY");
    std::vector<uint16_t> ids;
    ImageRecord rules;
    // The value block is itself the first option node, and an empty record ends the walk. The
    // limit of 1000 keeps a chain that never ends from hanging the test.
    for (ImageRecord node = item.Link(item::kValueBlock); node && ids.size() < 1000;
         node = GetNextOptionNode(item, node)) {
        // Returns the node's option id and hands back the option's rules through the last
        // argument, which may be left out.
        ids.push_back(FindItemOptionNode(item, node, &rules));
        EXPECT_TRUE(rules) << ids.back();  // the tray rules
    }
    EXPECT_EQ(static_cast<int>(ids.size()), CountImageOptions(item.Link(item::kValueBlock)));
    EXPECT_EQ(ids.front(), FindItemOptionNode(item, item.Link(item::kValueBlock)));

    // A list item without per-option rules, and a Boolean item, which has no option nodes.
    const ImageRecord nupKind = Item("TPD_IDC_EDIT_CHOICE_NUP_KIND");
    // The variable still holds the rules of the last tray option here, so the false below also
    // shows that the call resets it when an option has no rules.
    EXPECT_NE(FindItemOptionNode(nupKind, nupKind.Link(item::kValueBlock), &rules), 0);
    EXPECT_FALSE(rules);
    const ImageRecord nup = Item("TPD_IDC_EDIT_CHOICE_NUP");
    EXPECT_EQ(FindItemOptionNode(nup, nup.Link(item::kValueBlock), &rules), 0);
    EXPECT_FALSE(GetNextOptionNode(nup, nup.Link(item::kValueBlock)));
}

// Uses a hand-built image and no sample. The value block's 32 counts from the start of the bytes
// and not from the item at 4, which is why 77 goes to bytes[32].
TEST(OptionNodes, AStringItemGivesTheFirstWordOfItsValueBlock) {
    // An item of kind String at 4 whose value block at 32 starts with 77.
    uint8_t bytes[48] = {};
    bytes[4 + item::kKind] = kind::kString;
    bytes[4 + item::kValueBlock] = 32;
    bytes[32] = 77;
    const ConstBytes view(bytes, sizeof(bytes));
    const ImageRecord item(view, 4);
    EXPECT_EQ(FindItemOptionNode(item, item.Link(item::kValueBlock)), 77);
    EXPECT_FALSE(GetNextOptionNode(item, item.Link(item::kValueBlock)));
    // The record reads the array in place, so changing the kind byte is enough to turn the same
    // item numeric. Its value block still starts with 77, yet a numeric item gives 0.
    bytes[4 + item::kKind] = kind::kNumeric;
    EXPECT_EQ(FindItemOptionNode(item, item.Link(item::kValueBlock)), 0);
}

}  // namespace
}  // namespace tavl
