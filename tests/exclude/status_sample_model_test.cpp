// The status items that the sample printer's own model describes, set and read back through the
// TAVLDrv calls as an application calls them: the print method, two-sided printing, the API's own
// watermark, the colour planes and the header and footer. The model is the one installed, not an
// edited copy, so each item stands or falls with the sample model's items.
#include <gtest/gtest.h>

#include "exclude/status/record_layouts.h"
#include "status_record_helpers.h"
#include "tavldrv_fixture.h"

namespace tavl::test {
namespace {

using exc::HeaderFooterRecord;
using exc::PrintMethodRecord;
using exc::WatermarkRecord;

constexpr int kErrorNotAllowed = 7;
constexpr uint32_t kSampleLevel = 12;  // the level the sample model's INI offers

class SampleModelItems : public TavlDrvApi {
protected:
    void SetUp() override {
        TavlDrvApi::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_EQ(drv_.CheckAPIVer(PrinterName().c_str()), static_cast<int>(kSampleLevel));
        handle_ = EnableAt(kSampleLevel);
        ASSERT_NE(handle_, nullptr);
    }
    template <typename Record>
    int Set(uint32_t id, Record& record) {
        return drv_.SetStatus(handle_, id, &record, nullptr, 0);
    }
    template <typename Record>
    int Get(uint32_t id, Record& record) {
        return drv_.GetStatus(handle_, id, &record, record.version);
    }
    // A set the model refuses: -1 with error 7.
    template <typename Record>
    void ExpectRefused(uint32_t id, Record record) {
        EXPECT_EQ(Set(id, record), -1);
        EXPECT_EQ(drv_.GetLastError(handle_), kErrorNotAllowed);
    }

    TAVLDrvHandle* handle_ = nullptr;
};

// The print methods of the model (normal, binding, overlay) are taken; the methods it does not
// offer are refused.
TEST_F(SampleModelItems, PrintMethod) {
    constexpr uint32_t kBinding = 5, kSecure = 1;
    auto binding = MakeRecord<PrintMethodRecord>(2);
    binding.method = kBinding;
    ASSERT_EQ(Set(10, binding), 0) << drv_.GetLastError(handle_);
    auto read = MakeRecord<PrintMethodRecord>(2);
    ASSERT_EQ(Get(10, read), static_cast<int>(sizeof read));
    EXPECT_EQ(read.method, kBinding);

    auto secure = MakeRecord<PrintMethodRecord>(2);
    secure.method = kSecure;
    ExpectRefused(10, secure);
    ASSERT_EQ(Get(10, read), static_cast<int>(sizeof read));
    EXPECT_EQ(read.method, kBinding);
}

// Two-sided printing turns on with a binding edge of the model's duplex unit and off again.
TEST_F(SampleModelItems, TwoSided) {
    constexpr uint32_t kLongEdge = 1, kModelLacks = 2;
    TAVLDrvSwitchedRecord on{1, kLongEdge, 0, 0, {}, 1};
    ASSERT_EQ(Set(15, on), 0) << drv_.GetLastError(handle_);
    TAVLDrvSwitchedRecord read{1, 0, 0, 0, {}, 0};
    ASSERT_EQ(Get(15, read), 32);
    EXPECT_EQ(read.first, kLongEdge);
    EXPECT_NE(read.on, 0u);

    ExpectRefused(15, TAVLDrvSwitchedRecord{1, kModelLacks, 0, 0, {}, 1});
    TAVLDrvSwitchedRecord off{1, 0, 0, 0, {}, 0};
    ASSERT_EQ(Set(15, off), 0);
    ASSERT_EQ(Get(15, read), 32);
    EXPECT_EQ(read.on, 0u);
}

// The API's own watermark is a text stamp of the kinds the model draws; a kind it lacks is refused.
TEST_F(SampleModelItems, Watermark) {
    auto text = MakeRecord<WatermarkRecord>(3);
    text.kind = 1;
    text.size = 48;
    text.density = 50;
    CopyText(text.text, "DRAFT");
    CopyText(text.fontName, "Liberation Sans");
    ASSERT_EQ(Set(16, text), 0) << drv_.GetLastError(handle_);
    auto read = MakeRecord<WatermarkRecord>(3);
    ASSERT_EQ(Get(16, read), static_cast<int>(sizeof read));
    EXPECT_EQ(read.kind, 1u);
    EXPECT_STREQ(read.text, "DRAFT");

    auto pattern = text;
    pattern.kind = 128;  // a security pattern: not a stamp kind of this model
    ExpectRefused(16, pattern);
}

// The colour planes are taken as given; all four off is refused.
TEST_F(SampleModelItems, ColourPlanes) {
    TAVLDrvColorPlaneRecord planes{1, {1, 0, 1, 1}, {}};
    ASSERT_EQ(Set(35, planes), 0) << drv_.GetLastError(handle_);
    TAVLDrvColorPlaneRecord read{1, {}, {}};
    ASSERT_EQ(Get(35, read), 32);
    EXPECT_EQ(read.planes[0], 1u);
    EXPECT_EQ(read.planes[1], 0u);
    EXPECT_EQ(read.planes[2], 1u);
    EXPECT_EQ(read.planes[3], 1u);
    ExpectRefused(35, TAVLDrvColorPlaneRecord{1, {0, 0, 0, 0}, {}});
}

// The date in the header takes a place and a form of the model's lists; a form the model does not
// list is refused.
TEST_F(SampleModelItems, HeaderDate) {
    constexpr uint32_t kTopLeft = 2, kDayMonthYear = 2, kMonthDayYearDots = 1;
    auto date = MakeRecord<HeaderFooterRecord>(2);
    date.flags = TAVLDRV_HEADER_DATE;
    CopyText(date.fontName, "Liberation Sans");
    date.fontSize = 10;
    date.datePosition = kTopLeft;
    date.dateForm = kDayMonthYear;
    ASSERT_EQ(Set(47, date), 0) << drv_.GetLastError(handle_);
    auto read = MakeRecord<HeaderFooterRecord>(2);
    ASSERT_EQ(Get(47, read), static_cast<int>(sizeof read));
    EXPECT_EQ(read.flags, TAVLDRV_HEADER_DATE);
    EXPECT_EQ(read.datePosition, kTopLeft);
    EXPECT_EQ(read.dateForm, kDayMonthYear);
    EXPECT_EQ(read.fontSize, 10u);

    auto unlisted = date;
    unlisted.dateForm = kMonthDayYearDots;
    ExpectRefused(47, unlisted);
}

}  // namespace
}  // namespace tavl::test
