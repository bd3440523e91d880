// The capability-entry table over compiled models: sort types follow the model's own sort items,
// punch and staple types the installed finisher, list settings the options their item offers now.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "common/availability/model_switches.h"
#include "common/capabilities/capability_conditions.h"
#include "common/capabilities/capability_values.h"
#include "common/capabilities/device_capabilities.h"
#include "common/capabilities/model_offers.h"
#include "common/settings/setting_access.h"
#include "common/settings/setting_ids.h"
#include "common/fixtures/capabilities/model_context_fixture.h"
#include "platform/spooler/devmode.h"

namespace tavl {
namespace {

using test::ModelContext;
using test::ReadSourceFile;

// The sample description with one block of it (from its first line to the end of the line that
// holds `last`) replaced.
std::string ReplaceBlock(std::string text, std::string_view first, std::string_view last, std::string_view with) {
    const size_t begin = text.find(first);
    // The search for `last` starts at `begin`, so an earlier occurrence is not taken. When both
    // texts are the same, as for the Judge line, they match at one place and a single line is
    // replaced.
    const size_t lastAt = text.find(last, begin);
    EXPECT_NE(begin, std::string::npos) << first;
    EXPECT_NE(lastAt, std::string::npos) << last;
    // EXPECT_NE records the failure but does not stop the function. Without this return, replace
    // would be called with a position outside the text and throw.
    if (begin == std::string::npos || lastAt == std::string::npos) return text;
    const size_t end = text.find('\n', lastAt);
    // The line end after `last` is removed too. A non-empty `with` therefore has to bring its own
    // line end, and an empty one leaves no blank line behind.
    return text.replace(begin, end + 1 - begin, with);
}

// The sample with its sort switch and sort type replaced by `sortItems` (and the condition that read
// the switch dropped).
std::string SampleWithSortItems(std::string_view sortItems) {
    std::string text = ReadSourceFile("samples/TAVL5000.TPD");
    // This block has to go before `sortItems` is put in, because the new items may open with the
    // same "*OpenUI *TPD_SortType" and would then be a second match in the text.
    text = ReplaceBlock(std::move(text), "*OpenUI *TPD_SortType", "*CloseUI: *TPD_SortType", "");
    text = ReplaceBlock(std::move(text), "*OpenUI *TPD_IDC_PAPER_CHOICE_SORT", "*CloseUI: *TPD_IDC_PAPER_CHOICE_SORT",
                        sortItems);
    // The condition keeps its number 11 and its name, so rules that refer to it still find it.
    // Only its test of the removed sort switch is gone.
    return ReplaceBlock(std::move(text), "*Judge 11=CopiesOver99", "*Judge 11=CopiesOver99",
                        "*Judge 11=CopiesOver99: TPD_IDC_PAPER_EDIT_COPIES > 99\r\n");
}

constexpr std::string_view kNoSortItem = "";
// The three options are expected as the values 0, 4 and 6, not as their positions 0, 1 and 2, so a
// mix-up of position and value shows.
constexpr std::string_view kSortTypeList =
    "*OpenUI *TPD_SortType: PickOne\r\n"
    "*TPD_SortType TDMSORT_OFF: \"\"\r\n"
    "*TPD_SortType TDMSORT_SHIFT: \"\"\r\n"
    "*TPD_SortType TDMSORT_ROTALL: \"\"\r\n"
    "*DefaultTPD_SortType: TDMSORT_OFF\r\n"
    "*CloseUI: *TPD_SortType\r\n";
constexpr std::string_view kSortTypeOffOnly =
    "*OpenUI *TPD_SortType: PickOne\r\n"
    "*TPD_SortType TDMSORT_OFF: \"\"\r\n"
    "*DefaultTPD_SortType: TDMSORT_OFF\r\n"
    "*CloseUI: *TPD_SortType\r\n";

std::vector<uint32_t> SelectableValues(PrinterContext* context, uint16_t settingId) {
    uint32_t count = 0;
    // Asks with room for no value, just to learn the count. A setting with values answers that the
    // buffer is too small and fills `count`; any other answer is turned into an empty list, which
    // the cases use for "nothing to select".
    const int probe = GetCapabilityValues(context, settingId, 0, nullptr, &count);
    if (probe != kCapabilityBufferTooSmall) return {};
    std::vector<uint32_t> values(count);
    // The second call passes the count as the capacity and must now copy everything.
    EXPECT_EQ(GetCapabilityValues(context, settingId, count, values.data(), &count), kCapabilityValuesCopied);
    return values;
}

// GoogleTest builds a new fixture for each test, so installed finishers and changed settings do
// not pass from one test to the next. A test that uses Context() compiles the sample into `model_`
// first.
class CapabilityListTable : public testing::Test {
protected:
    PrinterContext* Context() { return model_.Context(); }
    ModelContext model_;
};

// Collation needs a sort type other than off. The lists {0, 1} and {0, 4, 6} have one, while {0}
// and the empty list do not.
TEST_F(CapabilityListTable, TheModelsOwnSortItemsDecideCollation) {
    struct Case {
        const char* what;
        std::string description;
        std::vector<uint32_t> sortTypes;
        bool collate;
    };
    const Case cases[] = {
        {"the sample's sort switch and type: off or sorted by the driver", ReadSourceFile("samples/TAVL5000.TPD"), {0, 1}, true},
        {"no sort item at all", SampleWithSortItems(kNoSortItem), {}, false},
        {"a sort-type list: its own options", SampleWithSortItems(kSortTypeList), {0, 4, 6}, true},
        {"a sort-type list offering only off", SampleWithSortItems(kSortTypeOffOnly), {0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each description gets a context of its own, which hides nothing of the previous model in
        // this one.
        ModelContext model;
        ASSERT_TRUE(model.Compile(c.description));
        EXPECT_EQ(SelectableValues(model.Context(), kSettingSortType), c.sortTypes);
        EXPECT_EQ(IsCollateAvailable(model.Context()) != FALSE, c.collate);
    }
}

// Staple and punch types are looked up separately for the same installed items. The variants of
// Fin2000 share their staple list and differ only in punch: 10074 adds 17 to 19 to the basic 1 to
// 3, 10075 adds 33 to 35, and 10076 has only 49 to 51. With two variants installed the lists are
// not merged: 10058 with 10074 gives {1, 2, 3} without 17 to 19. Item 10077 empties the punch list
// but leaves the staple list whole.
TEST_F(CapabilityListTable, StapleAndPunchTypesFollowTheInstalledFinisher) {
    ASSERT_TRUE(model_.CompileSample());
    struct Case {
        const char* what;
        std::vector<uint16_t> installed;
        std::vector<uint32_t> staple;
        std::vector<uint32_t> punch;
    };
    const Case cases[] = {
        {"no finisher", {}, {}, {}},
        {"Fin1000", {10049}, {33, 34}, {}},
        {"Fin2000", {10058}, {1, 2, 17, 18, 33, 34, 49, 50, 65, 66, 67}, {1, 2, 3}},
        {"Fin2000 NA", {10074}, {1, 2, 17, 18, 33, 34, 49, 50, 65, 66, 67}, {1, 2, 3, 17, 18, 19}},
        {"Fin2000 EU", {10075}, {1, 2, 17, 18, 33, 34, 49, 50, 65, 66, 67}, {1, 2, 3, 33, 34, 35}},
        {"Fin2000 NE", {10076}, {1, 2, 17, 18, 33, 34, 49, 50, 65, 66, 67}, {49, 50, 51}},
        {"Fin3000 NA3", {10080}, {1, 2, 17, 18, 33, 34, 49, 50, 65, 66, 67}, {17, 18, 19}},
        {"the first variant wins: Fin2000 before NA",
         {10058, 10074},
         {1, 2, 17, 18, 33, 34, 49, 50, 65, 66, 67},
         {1, 2, 3}},
        {"the first variant wins: EU before NA3",
         {10075, 10080},
         {1, 2, 17, 18, 33, 34, 49, 50, 65, 66, 67},
         {1, 2, 3, 33, 34, 35}},
        {"no punch unit", {10074, 10077}, {1, 2, 17, 18, 33, 34, 49, 50, 65, 66, 67}, {}},
        {"FinBF", {10059}, {49, 50, 65, 66, 67, 68}, {}},
        {"type 14", {10060}, {49, 50}, {}},
        {"type 15", {10061}, {49, 50, 65, 66, 67}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (uint16_t finisher : c.installed) SetItemValue(Context(), finisher, 1);
        EXPECT_EQ(SelectableValues(Context(), kSettingStapleType), c.staple);
        EXPECT_EQ(SelectableValues(Context(), kSettingPunchType), c.punch);
        // The capability is a yes or no answer and must agree with the list: 1 as soon as there is
        // one staple type, otherwise 0.
        EXPECT_EQ(QueryDeviceCapability(Context(), DC_STAPLE, nullptr), c.staple.empty() ? 0 : 1);
        // The cases share one context, so what was installed is removed again. A finisher left in
        // place could win over the next case's variant.
        for (uint16_t finisher : c.installed) SetItemValue(Context(), finisher, 0);
    }
}

TEST_F(CapabilityListTable, ListSettingsOfferTheOptionsTheirRulesAllowNow) {
    ASSERT_TRUE(model_.CompileSample());
    // Paper sources by DMBIN number: automatic, tray 1 and the bypass (tray 2 needs its option).
    EXPECT_EQ(SelectableValues(Context(), kSettingDefaultSource), (std::vector<uint32_t>{1, 4, 7}));
    // Output papers by DMPAPER number: Letter, Legal, A4, A5, B5, the job's own size (448) and the
    // paper itself (1024).
    EXPECT_EQ(SelectableValues(Context(), kSettingOutPaperSize), (std::vector<uint32_t>{1, 5, 9, 11, 13, 448, 1024}));
    // Media types: plain, transparency, thick, coated, envelope; duplex printing rules out
    // transparency and envelopes.
    EXPECT_EQ(SelectableValues(Context(), kSettingMediaType), (std::vector<uint32_t>{1, 2, 257, 259, 276}));
    // The model is not compiled again. The list is worked out from the current settings at each
    // call, so values 2 and 276 drop out as soon as this one changes.
    SetItemValue(Context(), kSettingFuncSelectDuplex, 1);
    EXPECT_EQ(SelectableValues(Context(), kSettingMediaType), (std::vector<uint32_t>{1, 257, 259}));
    // The sample has no output-tray item.
    EXPECT_EQ(SelectableValues(Context(), kSettingOutputTray), (std::vector<uint32_t>{}));
}

TEST_F(CapabilityListTable, ModelOffersByItemKindAndRules) {
    ASSERT_TRUE(model_.CompileSample());
    struct Case {
        const char* what;
        uint16_t setting;
        uint32_t value;
        bool offered;
    };
    // These cases hold only until the duplex unit is set below. The last one, duplex type 1, is
    // refused here because of the rules, not because the model lacks the item.
    const Case withoutDuplexUnit[] = {
        {"a Boolean item offers 1", kSettingFuncSelectSort, 1, true},
        {"and 0", kSettingFuncSelectSort, 0, true},
        {"but nothing else", kSettingFuncSelectSort, 2, false},
        {"a numeric item: its maximum", kSettingCopies, 999, true},
        {"past its maximum", kSettingCopies, 1000, false},
        {"a list option by its stored value", kSettingMediaType, 257, true},
        {"a value no option stores", kSettingMediaType, 3, false},
        {"no item", kSettingOutputTray, 1, false},
        {"a sort type the model offers", kSettingSortType, 1, true},
        {"one it does not", kSettingSortType, 2, false},
        {"an item its rules disable", kSettingDuplexType, 1, false},
    };
    for (const Case& c : withoutDuplexUnit) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(IsValueOfferedByModel(Context(), c.setting, c.value), c.offered);
    }
    SetItemValue(Context(), kSettingSourceOptionTypeDuplex, 1);
    // The same question as the last case of the table, now answered with yes, since nothing but
    // the duplex unit has changed.
    EXPECT_TRUE(IsValueOfferedByModel(Context(), kSettingDuplexType, 1));
    // In a condition list the offer is tested like a stored value.
    const CapabilityCondition offered[] = {{0, OfferedByModel(kSettingMediaType), 9}, {0, kSettingCopies, 1}};
    // Media type 9 is not among the sample's values 1, 2, 257, 259 and 276, so the result rests on
    // the second condition and is compared with the current number of copies.
    EXPECT_EQ(EvaluateCapabilityCondition(Context(), offered), GetItemValue(Context(), kSettingCopies) == 1 ? 1 : 0);
    // The length 1 leaves only the media type condition in the list. With that one skipped nothing
    // remains to be tested, and the result is 1 although type 9 is not offered.
    EXPECT_EQ(EvaluateMappedCapabilityCondition(Context(), {offered, 1}), 1);  // skipped in a mapped list
}

}  // namespace
}  // namespace tavl
