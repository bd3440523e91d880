// Tests of the image validation: a built image passes, and every kind of damage is refused.
#include <gtest/gtest.h>

#include <functional>

#include "common/model_image/model_image.h"
#include "common/model_image/model_image_validation.h"
#include "common/fixtures/model_image/model_image_fixture.h"

namespace tavl {
namespace {

using namespace image;

// An editable copy of the small model's image, with helpers to find its records.
class DamagedImage {
public:
    // Takes its bytes by value, so passing pristine_ makes a copy and the fixture's image stays
    // intact for the next case.
    explicit DamagedImage(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {}

    // Resizing through this reference does not update the size in the header; a case that cuts the
    // image has to write kTotalSize itself.
    std::vector<uint8_t>& Bytes() { return bytes_; }
    // Made anew on each call, because Append may move the vector's storage and leave an older view
    // pointing at freed memory. Offsets stay valid across an Append, which is why the helpers
    // return offsets and not pointers.
    ModelImageView View() const { return ModelImageView(ConstBytes(bytes_.data(), bytes_.size())); }
    uint32_t Size() const { return static_cast<uint32_t>(bytes_.size()); }
    uint32_t U32(uint32_t offset) const { return View().Bytes().U32(offset); }
    // Overwrites four bytes in place and adjusts nothing else, so a case can break exactly one
    // field.
    void Put32(uint32_t offset, uint32_t value) { MutableBytes(bytes_.data(), bytes_.size()).PutU32(offset, value); }
    void Put16(uint32_t offset, uint16_t value) { MutableBytes(bytes_.data(), bytes_.size()).PutU16(offset, value); }
    // Appends bytes at the end (keeping the header's size right) and returns their offset.
    uint32_t Append(const std::vector<uint8_t>& extra) {
        // The old size is the offset of the first new byte, so it has to be taken before the
        // insertion.
        const uint32_t at = Size();
        bytes_.insert(bytes_.end(), extra.begin(), extra.end());
        // Keeps the size check satisfied, so a refusal after an Append comes from what refers to
        // the new bytes.
        Put32(header::kTotalSize, Size());
        return at;
    }
    // The id must be one the small model contains; the offset is used for writing without a check.
    uint32_t Item(uint32_t id) const { return View().FindImageItem(id).Offset(); }
    uint32_t FirstExclusive() const { return View().FirstExclusive().Offset(); }
    // The offset right behind the last exclusive record.
    uint32_t ExclusivesEnd() const {
        // Follows the next links to the record whose link is 0. As the records lie one behind
        // another, the end of that last one is the end of them all.
        uint32_t at = FirstExclusive();
        while (U32(at + exclusive::kNext) != 0) at = U32(at + exclusive::kNext);
        return at + exclusive::kSize;
    }
    uint32_t JobStart() const { return View().CommandBlock(CommandPoint::JobStart).Offset(); }

private:
    std::vector<uint8_t> bytes_;
};

// Compiles the small model for each test and keeps its bytes as the sound starting point. They are
// copied out of the block, which is released when SetUp returns.
class ModelImageValidationTest : public ::testing::Test {
protected:
    void SetUp() override {
        const ModelImageBlock built = test::CompileDescriptionText(test::ReadImageFixture("small_model.tmd"));
        ASSERT_NE(built, nullptr);
        pristine_ = test::ImageVector(built.get());
    }
    test::TestMachine machine_;
    std::vector<uint8_t> pristine_;
};

// The baseline for the tests below: their refusals mean something only because the same image
// passes before it is damaged.
TEST_F(ModelImageValidationTest, BuiltImagePasses) {
    EXPECT_TRUE(ValidateModelImage(ConstBytes(pristine_.data(), pristine_.size())));
}

TEST_F(ModelImageValidationTest, RefusesEveryKindOfDamage) {
    // Forty bytes without a zero among them. Appended at the end of the block, they make a string
    // that reaches the end without a terminator.
    const std::vector<uint8_t> unterminated(40, 'x');
    // Each case makes one kind of damage and, where it can, keeps the rest consistent, for example
    // the size field or the tag of a reference, so that the named fault is the one to be found.
    const struct {
        const char* what;
        std::function<void(DamagedImage&)> damage;
    } cases[] = {
        // Sizes
        {"size field larger than the block", [](DamagedImage& d) { d.Put32(header::kTotalSize, d.Size() + 4); }},
        {"size field smaller than the block", [](DamagedImage& d) { d.Put32(header::kTotalSize, d.Size() - 1); }},
        {"cut to the header", [](DamagedImage& d) { d.Bytes().resize(header::kSize); d.Put32(header::kTotalSize, header::kSize); }},
        {"FileVersion without terminator", [](DamagedImage& d) { d.Put16(30, 'x'); }},
        // Offsets outside the block or inside the header
        {"item list past the end", [](DamagedImage& d) { d.Put32(header::kFirstItem, d.Size()); }},
        {"item record crossing the end", [](DamagedImage& d) { d.Put32(header::kFirstItem, d.Size() - item::kSize + 1); }},
        {"item list into the header", [](DamagedImage& d) { d.Put32(header::kFirstItem, 100); }},
        {"slot past the end", [](DamagedImage& d) { d.Put32(ItemSlotOffset(8), d.Size() + 64); }},
        {"slot naming no listed item", [](DamagedImage& d) { d.Put32(ItemSlotOffset(8), d.Item(8) + 4); }},
        {"slot naming an item of another id", [](DamagedImage& d) { d.Put32(ItemSlotOffset(8), d.Item(625)); }},
        {"value block past the end", [](DamagedImage& d) { d.Put32(d.Item(40) + item::kValueBlock, d.Size() - 8); }},
        {"value block for a kind without one", [](DamagedImage& d) { d.Put16(d.Item(40) + item::kKind, 0x40); }},
        {"item rules naming no exclusive record", [](DamagedImage& d) { d.Put32(d.Item(8) + item::kRules, d.FirstExclusive() + 4); }},
        {"item rules past the last exclusive record", [](DamagedImage& d) { d.Put32(d.Item(8) + item::kRules, d.ExclusivesEnd()); }},
        {"option command past the end", [&](DamagedImage& d) {
             // The offset lies close to the 32-bit limit, so adding even a modest length to it in
             // 32 bits would wrap: 0xFFFFFF00 + 0x100 is 0.
             d.Put32(d.U32(d.Item(8) + item::kValueBlock) + option::kCommand, 0xFFFFFF00u); }},
        {"slot papers beyond the block", [](DamagedImage& d) {
             // The damage is in a count and not in an offset: over a thousand million papers
             // cannot fit in this block, whatever follows the option.
             d.Put32(d.U32(d.Item(10276) + item::kValueBlock) + option::kSlotPaperCount, 0x40000000u); }},
        {"font table count beyond the block", [](DamagedImage& d) { d.Put32(header::kDeviceFontCount, d.Size()); }},
        {"font count without table", [](DamagedImage& d) { d.Put32(header::kDeviceFontTable, 0); }},
        {"UI DLL name at an odd offset", [](DamagedImage& d) { d.Put32(header::kUiResDllName, d.U32(header::kUiResDllName) + 1); }},
        {"nested command block past the end", [](DamagedImage& d) { d.Put32(header::kCommandBlocks, d.Size() - 4); }},
        {"command node of unknown kind", [](DamagedImage& d) {
             d.Put16(d.U32(d.JobStart() + command_block::kFirstList) + command_node::kKind, 9); }},
        {"string node length not its string's", [](DamagedImage& d) {
             d.Put32(d.U32(d.JobStart() + command_block::kFirstList) + command_node::kStringLength, 4); }},
        // Tags
        {"untagged condition", [](DamagedImage& d) {
             const uint32_t at = d.FirstExclusive() + exclusive::kDisableCondition;
             // Shifting right by 4 drops the low four bits and with them the tag, leaving a bare
             // number where a tagged reference is required.
             d.Put32(at, d.U32(at) >> 4); }},
        {"tagged reference to offset 0", [](DamagedImage& d) { d.Put32(d.FirstExclusive() + exclusive::kOptionRules, 1); }},
        {"exclusive records not contiguous", [](DamagedImage& d) {
             // The next record should begin at first + kSize. Four bytes further on is still
             // inside the block, so a range check alone would not notice it.
             d.Put32(d.FirstExclusive() + exclusive::kNext, d.FirstExclusive() + exclusive::kSize + 4); }},
        // Cycles
        {"item list cycle", [](DamagedImage& d) { d.Put32(d.Item(180) + item::kNext, d.U32(header::kFirstItem)); }},
        {"item pointing at itself", [](DamagedImage& d) { d.Put32(d.Item(40) + item::kNext, d.Item(40)); }},
        {"option list cycle", [](DamagedImage& d) {
             // The second option's link is turned back to the first, so the loop has two nodes and
             // is not found by looking for a node that names itself.
             const uint32_t first = d.U32(d.Item(8) + item::kValueBlock);
             d.Put32(d.U32(first + option::kNext) + option::kNext, first); }},
        {"rule entry list cycle", [](DamagedImage& d) {
             // Two references have to be followed: the record's field leads to a place that holds
             // another tagged reference, and that one leads to the first entry. Its link is set to
             // the record's own reference, still tagged, so the loop is the fault and not a
             // missing tag.
             const uint32_t rules = d.U32(d.FirstExclusive() + exclusive::kOptionRules);
             d.Put32(UntagReference(d.U32(UntagReference(rules))) + option_rule::kNext, rules); }},
        {"command block containing itself", [](DamagedImage& d) {
             // The second node in the first list of the JobStart block is the one with a nested
             // block. Pointing it at JobStart makes the block contain itself, which would send a
             // plain recursive check round without end.
             const uint32_t nestedNode = d.U32(d.U32(d.JobStart() + command_block::kFirstList) + command_node::kNext);
             d.Put32(nestedNode + command_node::kNestedBlock, d.JobStart()); }},
        // Unterminated strings and codes
        {"unterminated UI DLL name", [&](DamagedImage& d) { d.Put32(header::kUiResDllName, d.Append(unterminated)); }},
        {"unterminated option command", [&](DamagedImage& d) {
             const uint32_t at = d.Append(unterminated);
             d.Put32(d.U32(d.Item(8) + item::kValueBlock) + option::kCommand, at); }},
        {"unterminated font name", [&](DamagedImage& d) {
             const uint32_t at = d.Append(unterminated);
             // The first value in the font table is the offset of a font record, so two reads lead
             // from the header to the record whose name is replaced.
             d.Put32(d.U32(d.U32(header::kDeviceFontTable)) + font_record::kName, at); }},
        {"condition code without end entry", [](DamagedImage& d) {
             // The bytes are pairs of 16-bit values, low byte first: (1, 8), (2, 41), (3, 1). The
             // closing pair (3, 10) that ends the codes below is absent, and the block ends right
             // behind the last pair.
             const uint32_t at = d.Append({1, 0, 8, 0, 2, 0, 41, 0, 3, 0, 1, 0});
             d.Put32(d.FirstExclusive() + exclusive::kHideCondition, TagReference(at)); }},
        {"condition code with an operator lacking operands", [](DamagedImage& d) {
             // Reads as (1, 8), (3, 1), (3, 10). Compared with the code above, the pair (2, 41) is
             // gone, so the operator (3, 1) finds too few operands.
             const uint32_t at = d.Append({1, 0, 8, 0, 3, 0, 1, 0, 3, 0, 10, 0});
             d.Put32(d.FirstExclusive() + exclusive::kHideCondition, TagReference(at)); }},
        {"condition code with an unknown op", [](DamagedImage& d) {
             // Reads as (1, 8), (4, 0), (3, 10): the code is properly ended, but its middle pair
             // starts with 4, where the other codes here use 1 to 3.
             const uint32_t at = d.Append({1, 0, 8, 0, 4, 0, 0, 0, 3, 0, 10, 0});
             d.Put32(d.FirstExclusive() + exclusive::kHideCondition, TagReference(at)); }},
        {"condition code deeper than the stack", [](DamagedImage& d) {
             std::vector<uint8_t> code;
             // Two hundred pairs (2, 1) with no operator between them to use them up, so the
             // evaluation stack would have to hold 200 values. The end entry is present, which
             // leaves the depth as the fault.
             for (int i = 0; i < 200; ++i) code.insert(code.end(), {2, 0, 1, 0});
             code.insert(code.end(), {3, 0, 10, 0});
             d.Put32(d.FirstExclusive() + exclusive::kHideCondition, TagReference(d.Append(code))); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DamagedImage damaged(pristine_);
        c.damage(damaged);
        // Passes the real length of the vector, so a wrong size field can be told from it. For the
        // cycle cases the call must also return at all.
        EXPECT_FALSE(ValidateModelImage(ConstBytes(damaged.Bytes().data(), damaged.Bytes().size())));
    }
}

// Appended bytes that nothing names are harmless, and shared lists are fine (no false alarms).
TEST_F(ModelImageValidationTest, AcceptsSharedListsAndUnreferencedBytes) {
    DamagedImage image(pristine_);
    image.Append(std::vector<uint8_t>(64, 0xEE));
    const uint32_t first = image.FirstExclusive();
    // Relies on the exclusive records lying one behind another, which the validation itself
    // requires.
    const uint32_t second = first + exclusive::kSize;
    // The reference is copied with its tag. Both records then name the same list, so meeting a
    // list a second time must not be mistaken for a cycle.
    image.Put32(second + exclusive::kOptionRules, image.U32(first + exclusive::kOptionRules));
    image.Put32(second + exclusive::kAlerts, image.U32(first + exclusive::kAlerts));
    EXPECT_TRUE(ValidateModelImage(ConstBytes(image.Bytes().data(), image.Bytes().size())));
}

// A font table of many records naming one long name is checked in time linear in the block: the
// name is scanned once. Records naming successive bytes of the name would need a scan each, and
// are refused instead (a built image never points into the middle of a string).
TEST_F(ModelImageValidationTest, FontNamesAreScannedOncePerString) {
    // About a million bytes scanned for each of 50000 records would come to some 52 thousand
    // million byte reads, so an implementation that scans again for each record shows up as a very
    // slow test.
    constexpr uint32_t kNameBytes = 1u << 20;
    constexpr uint32_t kRecords = 50000;
    for (const bool shifted : {false, true}) {
        SCOPED_TRACE(shifted ? "records name successive bytes" : "records share one name");
        DamagedImage image(pristine_);
        std::vector<uint8_t> name(kNameBytes, 'n');
        name.push_back(0);
        const uint32_t nameAt = image.Append(name);
        std::vector<uint8_t> records(8 * kRecords), table(4 * kRecords);
        // The offsets are worked out before the records and the table are in the image. They hold
        // because the two are appended below in this order with nothing in between: 400000 bytes
        // of records, then the table.
        const uint32_t recordsAt = image.Size();
        const uint32_t tableAt = recordsAt + static_cast<uint32_t>(records.size());
        MutableBytes recordBytes(records.data(), records.size()), tableBytes(table.data(), table.size());
        for (uint32_t i = 0; i < kRecords; ++i) {
            recordBytes.PutU32(8 * i + font_record::kId, i + 1);
            // A shift of at most 49999 stays well inside the name, so each shifted name is still
            // ended by the zero byte. The refusal is therefore about pointing into the middle of a
            // string, not about a missing terminator.
            recordBytes.PutU32(8 * i + font_record::kName, nameAt + (shifted ? i : 0));
            tableBytes.PutU32(4 * i, recordsAt + 8 * i);
        }
        image.Append(records);
        image.Append(table);
        // Count and table offset are replaced together, so the image's own font table is no longer
        // referenced and just the new records are checked.
        image.Put32(header::kDeviceFontCount, kRecords);
        image.Put32(header::kDeviceFontTable, tableAt);
        EXPECT_EQ(ValidateModelImage(ConstBytes(image.Bytes().data(), image.Bytes().size())), !shifted);
    }
}

// Many items of two list forms sharing one long option list are accepted: the list is checked once
// per form. Items naming successive nodes of the list would need a walk each, and are refused
// instead (a built image shares a value block only from its first node).
TEST_F(ModelImageValidationTest, SharedOptionListsAreCheckedOncePerForm) {
    // Walking from successive nodes to the end would take 20000 + 19999 + ... + 1 = 200,010,000
    // steps. With the shared first node, one walk for each of the two forms takes 40000.
    constexpr uint32_t kOptions = 20000;
    constexpr uint32_t kItems = 20000;
    for (const bool intoTheMiddle : {false, true}) {
        SCOPED_TRACE(intoTheMiddle ? "items name successive nodes" : "items share the first node");
        DamagedImage image(pristine_);
        // A list of page options (24 bytes each, without areas), which reads as plain options too.
        const uint32_t listAt = image.Size();
        std::vector<uint8_t> list(option::kPageSize * kOptions);
        MutableBytes listBytes(list.data(), list.size());
        for (uint32_t i = 0; i < kOptions; ++i) {
            const uint32_t node = option::kPageSize * i;
            // Links are offsets in the whole image, hence listAt in front of the node's place in
            // the list. The last node gets 0, which ends the list.
            listBytes.PutU32(node + option::kNext, i + 1 < kOptions ? listAt + node + option::kPageSize : 0);
            listBytes.PutU16(node + option::kValueId, static_cast<uint16_t>(i + 1));
        }
        image.Append(list);
        // Items without slots put in front of the item list, alternately PickPage and PickOne.
        const uint32_t itemsAt = image.Size();
        std::vector<uint8_t> items(item::kSize * kItems);
        MutableBytes itemBytes(items.data(), items.size());
        for (uint32_t i = 0; i < kItems; ++i) {
            const uint32_t at = item::kSize * i;
            // The last new item leads on to the former first item. The original items stay in the
            // list that way, and the slots that name them remain valid. The header's field must
            // still hold its old value here, so it is changed only after this loop.
            itemBytes.PutU32(at + item::kNext, i + 1 < kItems ? itemsAt + at + item::kSize : image.U32(header::kFirstItem));
            itemBytes.PutU16(at + item::kItemId, 2000);
            itemBytes.PutU16(at + item::kKind, i % 2 ? kind::kPickOne : kind::kPickPage);
            // The other fields keep the vector's zeros. The remainder keeps the offset within the
            // list should there ever be more items than options.
            itemBytes.PutU32(at + item::kValueBlock, listAt + (intoTheMiddle ? option::kPageSize * (i % kOptions) : 0));
        }
        image.Append(items);
        image.Put32(header::kFirstItem, itemsAt);
        EXPECT_EQ(ValidateModelImage(ConstBytes(image.Bytes().data(), image.Bytes().size())), !intoTheMiddle);
    }
}

// A refused image names the part that failed; a sound one names none.
TEST_F(ModelImageValidationTest, NamesTheReasonOfARefusal) {
    // A null reason marks the sound image, and the loop derives the expected result from it as
    // well. The texts are compared word for word, so rewording one in the validation means
    // changing it here too.
    const struct {
        const char* reason;
        std::function<void(DamagedImage&)> damage;
    } cases[] = {
        {nullptr, [](DamagedImage&) {}},
        {"header size is not the block size", [](DamagedImage& d) { d.Put32(header::kTotalSize, d.Size() + 4); }},
        {"FileVersion does not end inside its field", [](DamagedImage& d) { d.Put16(30, 'x'); }},
        {"an item or its value block is damaged", [](DamagedImage& d) { d.Put32(header::kFirstItem, d.Size()); }},
        {"an item slot names no item of its id", [](DamagedImage& d) { d.Put32(ItemSlotOffset(8), d.Item(625)); }},
        {"a font table is damaged", [](DamagedImage& d) { d.Put32(header::kDeviceFontTable, 0); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason ? c.reason : "sound");
        DamagedImage damaged(pristine_);
        c.damage(damaged);
        // The marker shows whether the call sets the reason at all: for a sound image it must be
        // overwritten with null and not merely left alone.
        const char* reason = "not set";
        EXPECT_EQ(ValidateModelImage(ConstBytes(damaged.Bytes().data(), damaged.Bytes().size()), reason), !c.reason);
        // EXPECT_STREQ accepts null pointers and treats two of them as equal, so the sound case
        // needs no check of its own.
        EXPECT_STREQ(reason, c.reason);
    }
}

}  // namespace
}  // namespace tavl
