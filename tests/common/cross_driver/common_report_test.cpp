// The capability report of the cross-driver block: bytes for what a model offers, and the report
// stored in the device mode handed back to a caller.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "common/capabilities/capability_values.h"
#include "common/cross_driver/common_report.h"
#include "common/cross_driver/cross_driver_block.h"
#include "common/bidi/bidi_query.h"
#include "common/fixtures/sample_context_fixture.h"

namespace tavl {
namespace {

// The report of a model with a duplex unit offering every value the report names (no finisher
// trays), written byte by byte from the report's table.
const std::string kFullReportPath = std::string(TAVL_SOURCE_DIR) + "/tests/common/fixtures/common_report_full.bin";

struct Offer {
    uint16_t settingId;
    std::vector<uint32_t> values;
};

const std::vector<Offer> kEverythingOffered = {
    {119, {1, 4, 6}},
    {120, {1, 2, 3}},
    {121, {34, 33, 18, 17, 2, 1, 65, 67, 66, 50, 49}},
    {53, {0, 2, 13, 4, 15, 16, 17, 18, 19, 20, 21, 22, 23, 14, 1, 3, 99}},
    {46, {8, 9, 11, 70, 12, 13, 88, 1, 5, 43, 6, 3, 267, 268, 66, 269, 7, 1024}},
};

CommonReportBytes Report(bool duplexUnit, const std::vector<Offer>& offers,
                         const std::vector<std::pair<int32_t, int32_t>>& resolutions = {}) {
    CommonReport report(duplexUnit);
    for (const Offer& offer : offers) {
        for (uint32_t value : offer.values) report.AddOfferedValue(offer.settingId, value);
    }
    for (const auto& [x, y] : resolutions) report.AddResolution(x, y);
    return report.Bytes();
}

TEST(CommonReportBytes, EverythingOfferedMatchesTheGoldenFile) {
    std::ifstream in(kFullReportPath, std::ios::binary);
    const std::vector<uint8_t> golden{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    ASSERT_EQ(golden.size(), kCrossDriverAreaSize);
    const CommonReportBytes built = Report(true, kEverythingOffered, {{400, 400}, {600, 600}, {1200, 1200}});
    for (size_t i = 0; i < kCrossDriverAreaSize; ++i) EXPECT_EQ(built[i], golden[i]) << "byte " << i;
}

TEST(CommonReportBytes, NothingOfferedLeavesTheFixedBytes) {
    const CommonReportBytes built = Report(false, {});
    CommonReportBytes expected{};
    expected[3] = 3;
    expected[7] = 0x02;
    expected[11] = 1;
    expected[12] = 0x3F;
    expected[17] = 1;
    EXPECT_EQ(built, expected);
}

TEST(CommonReportBytes, OfferedValuesSetTheirBits) {
    struct Case {
        const char* name;
        std::vector<Offer> offers;
        std::vector<std::pair<int32_t, int32_t>> resolutions;
        size_t byte;
        uint8_t expected;
    };
    const std::vector<Case> cases = {
        {"trays 0, 2 and 15", {{53, {0, 2, 15}}}, {}, 7, 0x13},
        {"trays 0, 2 and 15 leave byte 8", {{53, {0, 2, 15}}}, {}, 8, 0},
        {"tray 14", {{53, {14}}}, {}, 8, 0x80},
        {"a tray no code names", {{53, {1, 3, 12, 24}}}, {}, 8, 0},
        {"staple 18 and 2", {{121, {18, 2}}}, {}, 5, 0x14},
        {"staple 50", {{121, {50}}}, {}, 6, 0x02},
        {"sort 4 only", {{119, {4}}}, {}, 2, 0x02},
        {"paper 269", {{46, {269}}}, {}, 15, 0x02},
        {"paper 5 and 66", {{46, {5, 66}}}, {}, 14, 0x41},
        {"a value of another setting", {{120, {34}}}, {}, 5, 0},
        {"square resolutions only", {}, {{600, 600}, {1200, 600}, {400, 400}}, 10, 0x03},
        {"resolutions the report does not name", {}, {{300, 300}, {2400, 2400}}, 10, 0},
    };
    for (const Case& test : cases) {
        EXPECT_EQ(Report(false, test.offers, test.resolutions)[test.byte], test.expected) << test.name;
    }
    EXPECT_EQ(Report(true, {})[1], 7);
    EXPECT_EQ(Report(false, {})[1], 0);
}

TEST(CommonReportBytes, ValuesAreReadWhenTheCountQueryFindsThem) {
    // The count query passes no buffer: "buffer too small" with a count means there are values.
    EXPECT_TRUE(CapabilityCountFound(kCapabilityBufferTooSmall, 3));
    EXPECT_FALSE(CapabilityCountFound(kCapabilityBufferTooSmall, 0));
    EXPECT_FALSE(CapabilityCountFound(kCapabilityValuesCopied, 3));
    EXPECT_FALSE(CapabilityCountFound(kCapabilityNoMemory, 3));
}

using CommonReportOfContext = test::SampleContext;

TEST_F(CommonReportOfContext, ReportIsStoredAndTheRequestCleared) {
    uint8_t* bytes = context_->devMode->bytes;
    for (size_t i = 0; i < kCrossDriverAreaSize; ++i) bytes[kCrossDriverRequestOffset + i] = static_cast<uint8_t>(i + 1);
    ASSERT_EQ(BuildCommonReport(context_), 1);
    for (size_t i = 0; i < kCrossDriverAreaSize; ++i) EXPECT_EQ(bytes[kCrossDriverRequestOffset + i], 0) << i;
    EXPECT_EQ(bytes[kCrossDriverReportOffset + 3], 3);
    EXPECT_EQ(bytes[kCrossDriverReportOffset + 7] & 0x02, 0x02);
    EXPECT_EQ(bytes[kCrossDriverReportOffset + 12], 0x3F);
    EXPECT_EQ(bytes[kCrossDriverReportOffset + 17], 1);
    // What the sample model offers: sorting by the driver, its papers as output papers.
    EXPECT_EQ(bytes[kCrossDriverReportOffset + 2], 0x01);
    EXPECT_EQ(bytes[kCrossDriverReportOffset + 5], 0x00);
    EXPECT_EQ(bytes[kCrossDriverReportOffset + 13], 0xA6);  // A4, A5, B5, Letter
    EXPECT_EQ(bytes[kCrossDriverReportOffset + 14], 0x01);
}

}  // namespace
}  // namespace tavl
