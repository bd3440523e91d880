// The application library's helpers for its versioned API.
#include <bitset>
#include <string>

#include "common/context/context_cache.h"
#include "common/context/printer_context_open.h"
#include "exclude/exc_library_fixture.h"
#include "exclude/exc_model_hooks.h"

namespace tavl::test {
namespace {

int CountBits(const uint8_t* bits) {
    int count = 0;
    for (int i = 0; i < 64; ++i) count += static_cast<int>(std::bitset<8>(bits[i]).count());
    return count;
}

TEST(ExcModelHooks, SupportBitsNameTheModelsIdsMostSignificantBitFirst) {
    const uint8_t* capabilities = exc::GetModelApiSupportBits(0);
    EXPECT_EQ(CountBits(capabilities), 72);
    EXPECT_EQ(capabilities[0], 0x40 | 0x20 | 0x10 | 0x08 | 0x01);  // ids 2-5 and 8
    EXPECT_EQ(capabilities[32] & 0x40, 0x40);               // id 258
    const uint8_t* status = exc::GetModelApiSupportBits(1);
    EXPECT_EQ(CountBits(status), 41);
    EXPECT_EQ(status[0], 0x40 | 0x20 | 0x08 | 0x04 | 0x02 | 0x01);  // ids 2, 3, 5-8
}

TEST(ExcModelHooks, AbsolutePathsAndFixedStrings) {
    struct Case {
        const char16_t* path;
        int absolute;
    };
    for (const Case& c : {Case{u"C:\\x", 1}, Case{u"\\\\server\\share", 1}, Case{u"C:x", 0}, Case{u"\\x", 0},
                          Case{u"", 0}, Case{nullptr, 0}}) {
        EXPECT_EQ(exc::IsAbsolutePath(c.path), c.absolute) << (c.path ? std::u16string(c.path).size() : 99);
    }
    EXPECT_STREQ(exc::GetWatermarkString(0), "WMKORDER");
    EXPECT_STREQ(exc::GetWatermarkString(1), "PAPER");
    EXPECT_EQ(exc::GetWatermarkString(2), nullptr);
}

TEST_F(ExcLibrary, ModelLimitsOfTheSamplePrinter) {
    HANDLE printer = nullptr;
    ASSERT_TRUE(OpenPrinterW(const_cast<LPWSTR>(setup::kSamplePrinterName), &printer, nullptr));
    PrinterContext* context = OpenPrinterContext(printer, printer, nullptr, 0x100000);
    ASSERT_NE(context, nullptr);
    EXPECT_EQ(exc::GetMaxCopies(context), 999);
    EXPECT_EQ(exc::IsSettingOffered(context, 12), 1);   // dmCopies
    EXPECT_EQ(exc::IsSettingOffered(context, 203), 1);  // the user code the job header carries
    EXPECT_EQ(exc::IsSettingOffered(context, 207), 0);  // no job-password item in this model
    EXPECT_EQ(exc::GetMarginLimits(context, nullptr, nullptr, nullptr, nullptr), 0);
    int32_t minimum = -1;
    int32_t maximum = -1;
    EXPECT_EQ(exc::GetMarginLimits(context, &minimum, &maximum, nullptr, nullptr), 1);  // the front margin's item
    EXPECT_EQ(minimum, 0);
    EXPECT_EQ(maximum, 944);
    EXPECT_EQ(exc::IsExclusiveOptionDisabled(1, 0, context), -1);  // a key without Exclusive record
    ClosePrinterContext(context);
    FlushContextCache(1);
    ClosePrinter(printer);
}

// The model's value test: allowed and refused values of compiled items, and the answers for
// settings the model cannot judge.
TEST_F(ExcLibrary, ValueTestOfTheSamplePrinter) {
    HANDLE printer = nullptr;
    ASSERT_TRUE(OpenPrinterW(const_cast<LPWSTR>(setup::kSamplePrinterName), &printer, nullptr));
    PrinterContext* context = OpenPrinterContext(printer, printer, nullptr, 0x100000);
    ASSERT_NE(context, nullptr);
    const struct {
        uint16_t setting;
        LONG_PTR value;
        int answer;
    } rows[] = {
        {12, 5, 1},      // copies within 1 to 999
        {12, 1000, 0},   // copies over the item's maximum
        {92, 2, 1},      // N-up type: the second order of two pages
        {92, 200, 0},    // N-up type: not one of its options
        {119, 1, 1},     // sort type: by the driver
        {119, 2, 0},     // sort type: one the model does not offer
        {234, 1, 1},     // machine colour: the model's colour machine
        {235, 1, 3},     // machine feed: a TypeUnknown item
        {2, 1, 2},       // dmSpecVersion: no option key
        {9999, 1, 2},    // no catalogue row
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.setting);
        EXPECT_EQ(exc::IsSettingValueAllowed(row.setting, row.value, context), row.answer);
    }
    ClosePrinterContext(context);
    FlushContextCache(1);
    ClosePrinter(printer);
}

}  // namespace
}  // namespace tavl::test
