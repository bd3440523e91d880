// Tests of the image builder: the golden image of the small model, its layout read back through the
// read API, the slot formulas and the size accounting.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "common/model_image/model_image.h"
#include "common/model_image/model_image_builder.h"
#include "common/model_image/model_image_validation.h"
#include "common/fixtures/model_image/model_image_fixture.h"

namespace tavl {
namespace {

using namespace image;
using test::CompileDescriptionText;
using test::ImageVector;
using test::ReadImageFixture;

class ModelImageBuilderTest : public ::testing::Test {
protected:
    void SetUp() override {
        image_ = CompileDescriptionText(ReadImageFixture("small_model.tmd"));
        ASSERT_NE(image_, nullptr);
    }
    ModelImageView View() const { return ModelImageView(image_.get()); }

    test::TestMachine machine_;
    ModelImageBlock image_;
};

// The image of the small model, byte for byte. TAVL_UPDATE_GOLDEN=1 rewrites the golden file after
// a deliberate layout change (check the new bytes with the layout tests below before keeping them).
TEST_F(ModelImageBuilderTest, MatchesGoldenImage) {
    const std::vector<uint8_t> built = ImageVector(image_.get());
    if (std::getenv("TAVL_UPDATE_GOLDEN")) {
        std::ofstream(test::ImageFixturePath("small_model.tib"), std::ios::binary)
            .write(reinterpret_cast<const char*>(built.data()), static_cast<std::streamsize>(built.size()));
    }
    const std::string golden = ReadImageFixture("small_model.tib");
    ASSERT_EQ(golden.size(), built.size());
    for (size_t i = 0; i < built.size(); ++i) {
        ASSERT_EQ(static_cast<uint8_t>(golden[i]), built[i]) << "first difference at offset " << i;
    }
}

TEST_F(ModelImageBuilderTest, HeaderHoldsVersionSizeAndNames) {
    const ModelImageView view = View();
    EXPECT_EQ(view.FileVersion(), u"\"1.00\"");
    EXPECT_EQ(view.TotalSize(), ImageBytes(image_.get()).Size());
    ASSERT_NE(view.UiResDllName(), nullptr);
    EXPECT_EQ(std::u16string(view.UiResDllName()), u"TVK7K1us.DLL");
    EXPECT_EQ(std::u16string(view.ExcDepDllName()), u"TVK7C1XX.DLL");
    EXPECT_TRUE(ValidateModelImage(view.Bytes()));
}

TEST_F(ModelImageBuilderTest, SizeIsTheHeaderPlusTheThreeMeasures) {
    const std::string text = ReadImageFixture("small_model.tmd");
    DescriptionReader full(text.data(), text.size());
    const std::unique_ptr<ParseState> state = ParseModelDescriptionFrom(full);
    ASSERT_NE(state, nullptr);
    const uint64_t expected = header::kSize + MeasureItems(*state) + MeasureRuleLists(*state) + MeasureCommandData(*state);
    EXPECT_EQ(View().TotalSize(), expected);
    // Judges of 4 and 8 entries, 2 + 2 + 1 + 1 + 1 rule entries, 2 exclusive records.
    EXPECT_EQ(MeasureRuleLists(*state), 4u * 4 + 8 * 4 + 2 * 16 + 2 * 12 + 12 + 16 + 20 + 2 * 32);
    // A block of another size is refused, and nothing is written past it.
    std::vector<uint8_t> shortBlock(expected - 1 + 16, 0xCC);
    EXPECT_FALSE(SerializeModelImage(MutableBytes(shortBlock.data(), expected - 1), *state));
    for (size_t i = expected - 1; i < shortBlock.size(); ++i) ASSERT_EQ(shortBlock[i], 0xCC);
}

TEST_F(ModelImageBuilderTest, ItemsKeepListOrderSlotsAndSharedBlocks) {
    const ModelImageView view = View();
    // The variant moved to the head of the list; the rest keep file order.
    std::vector<std::pair<uint16_t, int16_t>> order;
    ForEachInList(view, view.FirstItem(), item::kNext, LinkForm::Plain, [&](ImageRecord node) {
        order.emplace_back(node.U16(item::kItemId), node.I16(item::kVariant));
        return true;
    });
    const std::vector<std::pair<uint16_t, int16_t>> expected = {
        {10277, 79}, {8, 2}, {8, 0}, {625, 0}, {40, 0}, {908, 0}, {10276, 0}, {180, 0}};
    EXPECT_EQ(order, expected);

    // The slot of id 8 holds the base item, whatever the list order.
    const ImageRecord paper = view.FindImageItem(8);
    ASSERT_TRUE(paper);
    EXPECT_EQ(paper.Offset(), view.Bytes().U32(ItemSlotOffset(8)));
    EXPECT_EQ(paper.I16(item::kVariant), 0);
    EXPECT_EQ(paper.U16(item::kKind), kind::kPickPage);
    EXPECT_EQ(paper.U16(item::kDefaultIndex), 1);  // LETTER is the second option
    EXPECT_EQ(paper.Link(item::kCommandPair).Text(command_pair::kFirst), "SIZE=");
    EXPECT_EQ(paper.Link(item::kCommandPair).Text(command_pair::kSecond), "SIZE-END");

    // Variant and Identity items point at their base item's value block.
    const ImageRecord variant = view.FindImageItemVariant(paper.U16(item::kOptionKey), 2);
    ASSERT_TRUE(variant);
    EXPECT_EQ(variant.U32(item::kValueBlock), paper.U32(item::kValueBlock));
    EXPECT_EQ(variant.U16(item::kDefaultIndex), 0);
    const ImageRecord tray = view.FindImageItem(10276);
    const ImageRecord mark = view.FindImageItem(10277);
    ASSERT_TRUE(tray && mark);
    EXPECT_EQ(mark.U16(item::kKind), kind::kIdentity | kind::kPickSlot);
    EXPECT_EQ(mark.U32(item::kValueBlock), tray.U32(item::kValueBlock));
    EXPECT_NE(tray.U32(item::kValueBlock), 0u);
}

TEST_F(ModelImageBuilderTest, ValueBlocksHoldTheirKindsFields) {
    const ModelImageView view = View();
    // PickPage: options in file order with size and the area records in order.
    const ImageRecord a4 = view.FindImageItem(8).Link(item::kValueBlock);
    EXPECT_EQ(a4.U16(option::kValueId), 41);
    EXPECT_EQ(a4.Text(option::kCommand), "A4");
    EXPECT_EQ(a4.U32(option::kPageWidth), 2100u);
    EXPECT_EQ(a4.U32(option::kPageHeight), 2970u);
    const ImageRecord area = a4.Link(option::kPageAreas);
    EXPECT_EQ(area.U16(page_area::kFirstValue), 41);
    EXPECT_EQ(area.U16(page_area::kSecondValue), 48);
    EXPECT_EQ(area.U32(page_area::kAreas + 12), 40u);
    EXPECT_EQ(area.U32(page_area::kFurther + 4), 6u);
    const ImageRecord second = area.Link(page_area::kNext);
    EXPECT_EQ(second.U16(page_area::kFirstValue), 7);
    EXPECT_EQ(second.U16(page_area::kConditionValue), 1);
    EXPECT_NE(second.U16(page_area::kConditionKey), 0);
    EXPECT_FALSE(second.Link(page_area::kNext));
    const ImageRecord letter = a4.Link(option::kNext);
    EXPECT_EQ(letter.U16(option::kValueId), 48);
    EXPECT_FALSE(letter.Link(option::kNext));

    const ImageRecord boolean = view.FindImageItem(625).Link(item::kValueBlock);
    EXPECT_EQ(boolean.U32(boolean_block::kDefault), 1u);
    EXPECT_EQ(boolean.Text(boolean_block::kTrueCommand), "LOG=ON");
    EXPECT_EQ(boolean.Text(boolean_block::kFalseCommand), "LOG=OFF");

    const ImageRecord numeric = view.FindImageItem(40).Link(item::kValueBlock);
    EXPECT_EQ(numeric.U16(numeric_block::kUnitLabel), 27401);
    EXPECT_EQ(numeric.U16(numeric_block::kEditWidth), 5);
    EXPECT_EQ(numeric.U32(numeric_block::kDefault), 100u);
    EXPECT_EQ(numeric.U32(numeric_block::kMinimum), 1u);
    EXPECT_EQ(numeric.U32(numeric_block::kMaximum), 255u);
    EXPECT_EQ(numeric.U16(numeric_block::kScale), 1);
    EXPECT_EQ(numeric.U16(numeric_block::kExtra + 4), 9);

    const ImageRecord text = view.FindImageItem(908).Link(item::kValueBlock);
    EXPECT_EQ(text.U16(string_block::kMaxLength), 32);
    EXPECT_EQ(text.U16(string_block::kCharacterSet), 2);
    EXPECT_EQ(text.U16(string_block::kDisplay), 0x100);

    const ImageRecord upper = view.FindImageItem(10276).Link(item::kValueBlock);
    ASSERT_EQ(upper.U32(option::kSlotPaperCount), 2u);
    EXPECT_EQ(upper.Link(option::kSlotPapers).U16(0), 41);
    EXPECT_EQ(upper.Link(option::kSlotPapers).U16(2), 48);
    EXPECT_EQ(view.FindImageItem(10276).U16(item::kDefaultIndex), 1);

    const ImageRecord fonts = view.FindImageItem(180).Link(item::kValueBlock);
    ASSERT_EQ(fonts.U32(option::kFontPairCount), 2u);
    EXPECT_EQ(fonts.Link(option::kFontFirstStrings).Text(4), "Times");
    EXPECT_EQ(fonts.Link(option::kFontSecondStrings).Text(0), "Helvetica");
}

TEST_F(ModelImageBuilderTest, RulesAreLinkedThroughTaggedReferences) {
    const ModelImageView view = View();
    const ImageRecord first = view.FirstExclusive();
    ASSERT_TRUE(first);
    const ImageRecord second = first.Link(exclusive::kNext);
    ASSERT_EQ(second.Offset(), first.Offset() + exclusive::kSize);
    EXPECT_EQ(second.U32(exclusive::kNext), 0u);  // the last record ends the list
    EXPECT_EQ(view.FindImageItem(8).U32(item::kRules), first.Offset());
    EXPECT_EQ(view.FindImageItem(625).U32(item::kRules), second.Offset());
    EXPECT_EQ(view.FindImageItem(40).U32(item::kRules), 0u);

    // Every rule reference is tagged; both records name Transact 1 and share its list.
    for (uint32_t field = exclusive::kDisableCondition; field < exclusive::kSize; field += 4) {
        EXPECT_TRUE(IsTaggedForm(first.U32(field))) << field;
    }
    EXPECT_EQ(first.U32(exclusive::kFirstActions), second.U32(exclusive::kFirstActions));
    EXPECT_EQ(second.U32(exclusive::kFirstActions), second.U32(exclusive::kSecondActions));

    // Judge 1: push setting 8, push 41, ==, end.
    const ImageRecord code = first.TaggedLink(exclusive::kDisableCondition);
    const uint16_t expectedCode[] = {1, 8, 2, 41, 3, 1, 3, 10};
    for (size_t i = 0; i < std::size(expectedCode); ++i) EXPECT_EQ(code.U16(2 * i), expectedCode[i]) << i;

    // Item 1: two entries; the second names Judge 9, which no line defines: stored as none.
    const ImageRecord rule = first.TaggedLink(exclusive::kOptionRules);
    EXPECT_EQ(rule.U16(option_rule::kValueId), 41);
    const ImageRecord rule2 = rule.TaggedLink(option_rule::kNext);
    EXPECT_EQ(rule2.U32(option_rule::kFirstCondition), first.U32(exclusive::kDisableCondition));
    EXPECT_EQ(rule2.U32(option_rule::kSecondCondition), 0u);
    EXPECT_EQ(rule2.U32(option_rule::kNext), 0u);

    // Alert 1 -> AlertAction 1 -> Transact 1 -> Action 1.
    const ImageRecord alert = first.TaggedLink(exclusive::kAlerts);
    EXPECT_EQ(alert.U16(alert_rule::kIcon), 0x10);
    EXPECT_EQ(alert.U16(alert_rule::kButtons), 1);
    const ImageRecord alertAction = alert.TaggedLink(alert_rule::kAlertActions);
    EXPECT_EQ(alertAction.U32(alert_action::kActions), first.U32(exclusive::kFirstActions));
    const ImageRecord sets = alertAction.TaggedLink(alert_action::kActions).TaggedLink(action_rule::kSets);
    EXPECT_EQ(sets.U16(action_set::kTargetId), 625);
    EXPECT_EQ(sets.U32(action_set::kValue), 1u);
    EXPECT_EQ(sets.TaggedLink(action_set::kNext).U16(action_set::kTargetId), 40);
    EXPECT_EQ(sets.TaggedLink(action_set::kNext).U32(action_set::kValue), 100u);  // Default
}

TEST_F(ModelImageBuilderTest, CommandBlocksAndFontsFollowTheirLists) {
    const ModelImageView view = View();
    const ImageRecord start = view.CommandBlock(CommandPoint::JobStart);
    ASSERT_TRUE(start);
    EXPECT_EQ(start.U32(command_block::kCondition), 0u);
    std::vector<uint16_t> kinds;
    ForEachInList(view, start.Link(command_block::kFirstList), command_node::kNext, LinkForm::Plain, [&](ImageRecord n) {
        kinds.push_back(n.U16(command_node::kKind));
        return true;
    });
    EXPECT_EQ(kinds, (std::vector<uint16_t>{2, 3, 4}));
    const ImageRecord string1 = start.Link(command_block::kFirstList);
    EXPECT_EQ(string1.U32(command_node::kStringLength), 11u);
    EXPECT_EQ(string1.Text(command_node::kStringData), "@PJL JOB\r\n");

    const ImageRecord nested = string1.Link(command_node::kNext).Link(command_node::kNestedBlock);
    EXPECT_TRUE(IsTaggedForm(nested.U32(command_block::kCondition)));
    EXPECT_NE(nested.U32(command_block::kCondition), 0u);
    EXPECT_EQ(nested.Link(command_block::kFirstList).I16(command_node::kGroupVariant), 2);
    EXPECT_EQ(nested.Link(command_block::kSecondList).Text(command_node::kStringData), "@PJL EOJ\r\n");

    // A string node naming a missing command string has length 0 and no string.
    const ImageRecord missing = view.CommandBlock(CommandPoint::PageEnd).Link(command_block::kFirstList);
    EXPECT_EQ(missing.U16(command_node::kKind), 2);
    EXPECT_EQ(missing.U32(command_node::kStringLength), 0u);
    EXPECT_EQ(missing.U32(command_node::kStringData), 0u);
    EXPECT_FALSE(view.CommandBlock(CommandPoint::JobEnd));

    ASSERT_EQ(view.DeviceFontCount(), 2u);
    EXPECT_EQ(view.DeviceFont(1).U32(font_record::kId), 2u);
    EXPECT_EQ(view.DeviceFont(1).Text(font_record::kName), "Gothic");
    EXPECT_FALSE(view.DeviceFont(2));
    ASSERT_EQ(view.CartridgeFontCount(), 1u);
    EXPECT_EQ(view.CartridgeFont(0).Text(font_record::kName), "Cartridge A");
}

// Item ids at the ends of the slot ranges use their slots; other ids are found on the list.
TEST(ModelImageSlotTest, SlotsCoverTheThreeRangesAndOtherIdsAreWalked) {
    ParseState state;
    const uint16_t ids[] = {1, 612, 613, 1327, 1328, 10000, 10001, 10385, 10386};
    for (const uint16_t id : ids) {
        auto parsed = std::make_unique<ParsedItem>();
        parsed->optionKey = id;
        parsed->itemId = id;
        parsed->kind = kind::kNumeric;
        parsed->values = std::make_shared<ParsedValueBlock>();
        state.items.push_back(std::move(parsed));
    }
    const ModelImageBlock built = BuildModelImage(state);
    ASSERT_NE(built, nullptr);
    const ModelImageView view(built.get());
    EXPECT_TRUE(ValidateModelImage(view.Bytes()));
    const struct {
        uint16_t id;
        uint32_t slot;
    } cases[] = {{1, 40}, {612, 2484}, {613, 4028}, {1327, 6884}, {1328, 0},
                 {10000, 0}, {10001, 2488}, {10385, 4024}, {10386, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(ItemSlotOffset(c.id), c.slot);
        const ImageRecord found = view.FindImageItem(c.id);
        ASSERT_TRUE(found);
        EXPECT_EQ(found.U16(item::kItemId), c.id);
        if (c.slot) {
            EXPECT_EQ(view.Bytes().U32(c.slot), found.Offset());
        }
    }
    EXPECT_FALSE(view.FindImageItem(2000));
}

// A model with no items, rules or commands is just the header, with every reference none.
TEST(ModelImageSlotTest, EmptyModelIsTheHeaderAlone) {
    ParseState state;
    const ModelImageBlock built = BuildModelImage(state);
    ASSERT_NE(built, nullptr);
    const std::vector<uint8_t> bytes = ImageVector(built.get());
    ASSERT_EQ(bytes.size(), header::kSize);
    for (size_t i = 36; i < bytes.size(); ++i) ASSERT_EQ(bytes[i], 0) << i;
}

}  // namespace
}  // namespace tavl
