// Templates from a damaged image end with a failure instead of looping or recursing without end,
// and the fill pass never writes past the size pass's count.
#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "common/settings/setting_access.h"
#include "gr2k/job_header/job_header_fixture.h"

namespace tavl::gr::test {
namespace {

namespace node = image::command_node;

// A bare image: the header's room, then records written at fixed offsets.
class ImageBytes {
public:
    // Zero filling matters: a next offset that is never written reads as 0, which ends a list. All
    // offsets used below have to stay under 8192.
    ImageBytes() : bytes_(8192, 0) {}
    void U16(uint32_t at, uint16_t value) { image::MutableBytes(bytes_.data(), bytes_.size()).PutU16(at, value); }
    void U32(uint32_t at, uint32_t value) { image::MutableBytes(bytes_.data(), bytes_.size()).PutU32(at, value); }
    void Block(uint32_t at, uint32_t firstList) { U32(at + image::command_block::kFirstList, firstList); }
    // The stored length of 3 counts the terminator behind "AB", yet the expansion is expected to
    // be just "AB". The text goes straight into the byte vector, so the offset must leave room for
    // three bytes.
    void Literal(uint32_t at, uint32_t next, uint32_t text) {
        U32(at + node::kNext, next);
        U16(at + node::kKind, node::kKindString);
        U32(at + node::kStringLength, 3);
        U32(at + node::kStringData, text);
        std::memcpy(bytes_.data() + text, "AB", 3);
    }
    // The node carries two links: next leads on in the same list, and block leads down into
    // another block's list. Pointing block back at an enclosing block gives endless recursion.
    void Nested(uint32_t at, uint32_t next, uint32_t block) {
        U32(at + node::kNext, next);
        U16(at + node::kKind, node::kKindNested);
        U32(at + node::kNestedBlock, block);
    }
    // The record is built on a pointer into this object's bytes, so keep the image alive for as
    // long as the record is used.
    ImageRecord Record(uint32_t at) const { return ImageRecord(image::ConstBytes(bytes_.data(), bytes_.size()), at); }

private:
    std::vector<uint8_t> bytes_;
};

// The four records lie 100 bytes apart so that writing the fields of one does not touch the next.
constexpr uint32_t kBlock = 7000;
constexpr uint32_t kFirstNode = 7100;
constexpr uint32_t kSecondNode = 7200;
constexpr uint32_t kText = 7300;

struct DamagedCase {
    const char* name;
    // A plain function pointer is enough because the lambdas below capture nothing.
    void (*build)(ImageBytes& image);
};

const DamagedCase kDamagedCases[] = {
    {"LiteralListLoopsOnItself",
     [](ImageBytes& image) {
         image.Block(kBlock, kFirstNode);
         // The node is its own successor, so a walk without a bound would add "AB" for ever.
         image.Literal(kFirstNode, kFirstNode, kText);
     }},
    {"TemplateNestsItself",
     [](ImageBytes& image) {
         image.Block(kBlock, kFirstNode);
         // The list itself ends after one node. Only the way down is endless, so a check on list
         // length alone would not catch it.
         image.Nested(kFirstNode, 0, kBlock);
     }},
    // Two nested nodes per level: without a bound on the whole walk this takes 2^depth steps.
    {"TemplateNestsItselfTwicePerLevel",
     [](ImageBytes& image) {
         image.Block(kBlock, kFirstNode);
         image.Nested(kFirstNode, kSecondNode, kBlock);
         image.Nested(kSecondNode, 0, kBlock);
     }},
    {"UnknownNodeKind",
     [](ImageBytes& image) {
         image.Block(kBlock, kFirstNode);
         // Only the kind is set, to a value other than the string and nested kinds the helpers
         // write.
         image.U16(kFirstNode + node::kKind, 9);
     }},
    {"LiteralRunsOffTheImage",
     [](ImageBytes& image) {
         image.Block(kBlock, kFirstNode);
         image.Literal(kFirstNode, 0, kText);
         // This must come after Literal, which stores a length of 3. The text would then run from
         // 7300 to 107300 in an image of 8192 bytes.
         image.U32(kFirstNode + node::kStringLength, 100000);
     }},
};

void PrintTo(const DamagedCase& testCase, std::ostream* out) { *out << testCase.name; }

class DamagedTemplateTest : public JobHeaderTest, public testing::WithParamInterface<DamagedCase> {};

// Both passes are given the same damaged image, because the fill pass walks the template anew and
// cannot lean on the size pass having refused it.
TEST_P(DamagedTemplateTest, FailsInBothPasses) {
    ImageBytes image;
    GetParam().build(image);
    DWORD size = 0;
    EXPECT_LT(ExpandCommandTemplate(context_, image.Record(kBlock), FALSE, nullptr, &size), 0);
    char buffer[64] = {};
    // On input the fill pass takes the room for text without the terminator, so one byte of the
    // buffer is held back.
    size = sizeof buffer - 1;
    EXPECT_LT(ExpandCommandTemplate(context_, image.Record(kBlock), TRUE, buffer, &size), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, DamagedTemplateTest, testing::ValuesIn(kDamagedCases),
                         [](const testing::TestParamInfo<DamagedCase>& info) { return info.param.name; });

// Nesting as deep as the compiler writes still expands.
TEST_F(JobHeaderTest, NestingAsDeepAsTheCompilerAllowsExpands) {
    ImageBytes image;
    constexpr uint32_t kOuterBlock = 4000;  // 33 blocks of 32 bytes, clear of the text at kText
    uint32_t at = kOuterBlock;
    // Each level takes 32 bytes: a block, and 12 bytes in, a node that nests the next block. Level
    // 0 has its block at 4000, its node at 4012 and nests 4032.
    for (int level = 0; level < kMaxTemplateDepth; ++level, at += 32) {
        image.Block(at, at + 12);
        image.Nested(at + 12, 0, at + 32);
    }
    // After the loop, at is the innermost block, which holds the literal. Its text shows that the
    // walk went all the way down.
    image.Block(at, at + 12);
    image.Literal(at + 12, 0, kText);
    const Expansion expansion = Expand(image.Record(kOuterBlock));
    EXPECT_EQ(expansion.sizeResult, 1);
    EXPECT_EQ(expansion.text, "AB");
}

// A setting that changes between the passes cannot make the fill pass overrun its buffer.
TEST_F(JobHeaderTest, TheFillPassStaysWithinTheSizePassCount) {
    UseDescription(R"(*FileVersion: 1.00
*OpenUI *TPD_IDC_PAPER_EDIT_COPIES: Numeric
*OptionCommand: { "@PJL SET COPIES=" "<0D0A>" }
*NumericValue: "3 1 1 999 0 1 4 10"
*CloseUI: *TPD_IDC_PAPER_EDIT_COPIES
*CommandGroup: JobStart { Type: GroupType TPD_IDC_PAPER_EDIT_COPIES }
)");
    const ImageRecord jobStart = Template(image::CommandPoint::JobStart);
    // Copies of 3 become 3 x 10 / 4 = 7, one digit, so the counted text is 16 + 1 + 2 = 19 bytes.
    SetItemValue(context_, 12, 3);
    DWORD size = 0;
    ASSERT_EQ(ExpandCommandTemplate(context_, jobStart, FALSE, nullptr, &size), 1);
    ASSERT_EQ(size, std::string("@PJL SET COPIES=7\r\n").size());

    SetItemValue(context_, 12, 400);  // "1000": three bytes more
    // Room for the 19 counted bytes, a terminator and eight guard bytes, whose '#' shows any write
    // past the end.
    std::string buffer(size + 1 + 8, '#');
    DWORD filled = size;
    EXPECT_LT(ExpandCommandTemplate(context_, jobStart, TRUE, buffer.data(), &filled), 0);
    // The text is cut where the counted room ends: 16 bytes of command and the first three digits
    // of 1000. The terminator goes into the extra byte behind them, and the call still reports a
    // failure.
    EXPECT_EQ(buffer.substr(0, size), "@PJL SET COPIES=100");
    EXPECT_EQ(buffer[size], '\0');
    EXPECT_EQ(buffer.substr(size + 1), std::string(8, '#'));
}

}  // namespace
}  // namespace tavl::gr::test
