// The status items that the sample printer's own model describes, set and read back through the
// TAVLDrv calls as an application calls them: the print method, two-sided printing, the API's own
// watermark, the colour planes, the header and footer, the margins, the sort and the custom paper (on
// a printer showing millimetres and on one showing inches), and the print method set while another
// handle sets the watermark. The model is the one installed, not an edited copy, so each item stands
// or falls with the sample model's items.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "exclude/status/record_layouts.h"
#include "machine_setup.h"
#include "platform/spooler/devmode.h"
#include "printer_initialize.h"
#include "status_record_helpers.h"
#include "support/shared_counters.h"
#include "tavldrv_fixture.h"

namespace tavl::test {
namespace {

using exc::HeaderFooterRecord;
using exc::PrintMethodRecord;
using exc::WatermarkRecord;

constexpr uint32_t kSampleLevel = 12;  // the level the sample model's INI offers

class SampleModelItems : public TavlDrvApi {
protected:
    void SetUp() override {
        TavlDrvApi::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        PreparePrinter();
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

    // What the printer goes through between its installation and the first handle.
    virtual void PreparePrinter() {}

    // A custom paper at the largest and the smallest size capabilities 13 and 14 advertise reads back
    // as set and as the handle's device mode holds it, in either feed orientation; an orientation the
    // header does not name is refused.
    void ExpectAdvertisedCustomPapersReadBackAsSet();

    TAVLDrvHandle* handle_ = nullptr;
};

// The printer as the spooler leaves it once its driver initialised it on an English machine: it
// shows lengths in inches, whose largest custom width shown (8.50 inch) is below 216.0 mm.
class SampleModelItemsInInches : public SampleModelItems {
protected:
    void PreparePrinter() override {
        std::string report;
        ASSERT_TRUE(setup::InitializePrinter(setup::kSamplePrinterName, report)) << report;
    }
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
    CopyText(text.fontName, "Arial");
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

// The header and footer and the API's watermark take the faces a Windows machine has, the sample's
// default "Arial" first, and read them back.
TEST_F(SampleModelItems, TheMachinesFacesAreTaken) {
    const struct {
        const char* what;
        int item;
        const char* face;
    } rows[] = {
        {"header and footer", 47, "Arial"},          {"watermark", 16, "Arial"},
        {"header and footer", 47, "Times New Roman"}, {"watermark", 16, "Courier New"},
        {"watermark", 16, "MS PGothic"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.what) + " in " + row.face);
        if (row.item == 47) {
            auto date = MakeRecord<HeaderFooterRecord>(2);
            date.flags = TAVLDRV_HEADER_DATE;
            CopyText(date.fontName, row.face);
            date.fontSize = 10;
            date.datePosition = 2;
            date.dateForm = 2;
            ASSERT_EQ(Set(47, date), 0) << drv_.GetLastError(handle_);
            auto read = MakeRecord<HeaderFooterRecord>(2);
            ASSERT_EQ(Get(47, read), static_cast<int>(sizeof read));
            EXPECT_STREQ(read.fontName, row.face);
        } else {
            auto text = MakeRecord<WatermarkRecord>(3);
            text.kind = 1;
            text.size = 48;
            text.density = 50;
            CopyText(text.text, "DRAFT");
            CopyText(text.fontName, row.face);
            ASSERT_EQ(Set(16, text), 0) << drv_.GetLastError(handle_);
            auto read = MakeRecord<WatermarkRecord>(3);
            ASSERT_EQ(Get(16, read), static_cast<int>(sizeof read));
            EXPECT_STREQ(read.fontName, row.face);
        }
    }
}

// The date in the header takes a place and a form of the model's lists; a form the model does not
// list is refused.
TEST_F(SampleModelItems, HeaderDate) {
    constexpr uint32_t kTopLeft = 2, kDayMonthYear = 2, kMonthDayYearDots = 1;
    auto date = MakeRecord<HeaderFooterRecord>(2);
    date.flags = TAVLDRV_HEADER_DATE;
    CopyText(date.fontName, "Arial");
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

// The largest margins the capabilities advertise are taken by the two-sided item and the margin
// item, and read back as set.
TEST_F(SampleModelItems, LargestAdvertisedMarginsAreTaken) {
    const auto odd = static_cast<uint32_t>(drv_.GetCaps(handle_, TAVLDRV_CAPS_ODD_MARGIN_MAX, nullptr));
    const auto even = static_cast<uint32_t>(drv_.GetCaps(handle_, TAVLDRV_CAPS_EVEN_MARGIN_MAX, nullptr));
    const auto x = static_cast<uint32_t>(drv_.GetCaps(handle_, TAVLDRV_CAPS_SHIFT_X_MAX, nullptr));
    const auto y = static_cast<uint32_t>(drv_.GetCaps(handle_, TAVLDRV_CAPS_SHIFT_Y_MAX, nullptr));
    EXPECT_EQ(odd, 200u) << "20 mm in 0.1 mm";
    EXPECT_EQ(even, 200u);
    EXPECT_EQ(x, 200u);
    EXPECT_EQ(y, 200u);
    constexpr uint32_t kLongEdge = 1;
    TAVLDrvSwitchedRecord duplex{1, kLongEdge, odd, even, {}, 1};
    ASSERT_EQ(Set(15, duplex), 0) << drv_.GetLastError(handle_);
    TAVLDrvSwitchedRecord read{1, 0, 0, 0, {}, 0};
    ASSERT_EQ(Get(15, read), 32);
    EXPECT_EQ(read.second, odd);
    EXPECT_EQ(read.third, even);
    TAVLDrvSwitchedRecord margin{1, 1, x, y, {}, 0};
    ASSERT_EQ(Set(18, margin), 0) << drv_.GetLastError(handle_);
    ASSERT_EQ(Get(18, read), 32);
    EXPECT_EQ(read.second, x);
    EXPECT_EQ(read.third, y);
    // One step past the advertised largest is refused.
    TAVLDrvSwitchedRecord beyond{1, 1, x + 1, y, {}, 0};
    ExpectRefused(18, beyond);
}

// The sort type takes the values it defines: bits above them are refused, not cut off.
TEST_F(SampleModelItems, SortTypeRefusesBitsItDoesNotDefine) {
    for (const uint32_t type : {0x10001u, 0x20001u, 0x10000u, 0x80000001u}) {
        SCOPED_TRACE(type);
        ExpectRefused(19, TAVLDrvSwitchedRecord{1, type, 0, 0, {}, 1});
    }
    TAVLDrvSwitchedRecord on{1, 1, 0, 0, {}, 1};
    EXPECT_EQ(Set(19, on), 0) << drv_.GetLastError(handle_);
}

// What the colour-plane item reads on a fresh printer it takes back.
TEST_F(SampleModelItems, ColourPlanesTakeBackWhatTheyRead) {
    TAVLDrvValueRecord planes{1, 0, {}};
    ASSERT_EQ(Get(35, planes), 32);
    const TAVLDrvValueRecord read = planes;
    EXPECT_EQ(Set(35, planes), 0) << drv_.GetLastError(handle_);
    TAVLDrvValueRecord again{1, 0, {}};
    ASSERT_EQ(Get(35, again), 32);
    EXPECT_EQ(std::memcmp(&again, &read, sizeof read), 0);
}

void SampleModelItems::ExpectAdvertisedCustomPapersReadBackAsSet() {
    for (const uint32_t caps : {TAVLDRV_CAPS_CUSTOM_PAPER_MAX, TAVLDRV_CAPS_CUSTOM_PAPER_MIN}) {
        const auto pair = static_cast<uint32_t>(drv_.GetCaps(handle_, caps, nullptr));
        const auto width = static_cast<int16_t>(pair & 0xFFFF);
        const auto length = static_cast<int16_t>(pair >> 16);
        for (const uint32_t orientation : {TAVLDRV_ORIENT_PORTRAIT, TAVLDRV_ORIENT_LANDSCAPE}) {
            SCOPED_TRACE(std::to_string(caps) + " " + std::to_string(orientation));
            TAVLDrvPaperRecord paper{2, 256, width, 0, length, 0, orientation, {}};
            ASSERT_EQ(Set(7, paper), 0) << drv_.GetLastError(handle_);
            TAVLDrvPaperRecord read{2, 0, 0, 0, 0, 0, 0, {}};
            ASSERT_EQ(Get(7, read), 32);
            DEVMODEW devmode{};
            std::vector<uint8_t> bytes(TAVLDRV_DEVMODE_SIZE);
            ASSERT_EQ(drv_.GetDevmode(handle_, TAVLDRV_DM_CURRENT, bytes.data()), TAVLDRV_DEVMODE_SIZE);
            std::memcpy(&devmode, bytes.data(), sizeof devmode);
            EXPECT_EQ(read.width, devmode.dmPaperWidth);
            EXPECT_EQ(read.length, devmode.dmPaperLength);
            EXPECT_EQ(read.width, width);
            EXPECT_EQ(read.length, length);
            EXPECT_EQ(read.orientation, orientation);
        }
        for (const uint32_t orientation : {0u, 3u}) {
            ExpectRefused(7, TAVLDrvPaperRecord{2, 256, width, 0, length, 0, orientation, {}});
        }
    }
}

TEST_F(SampleModelItems, CustomPaperReadsBackWhatTheDeviceModeHolds) { ExpectAdvertisedCustomPapersReadBackAsSet(); }

TEST_F(SampleModelItemsInInches, CustomPaperReadsBackWhatTheDeviceModeHolds) {
    ExpectAdvertisedCustomPapersReadBackAsSet();
}

// A set that answered success is kept whatever another handle sets at the same time. In each round
// one handle sets the print method while another, in a thread of its own, sets the API's
// watermark, both leaving one start line; both live in the printer's
// settings INI. Once both sets have ended, the method reads back as set.
class SharedSettingsWriters : public SampleModelItems {
protected:
    static constexpr int kRounds = 100;
    // Counters: 0 the start line of each round, 1 its end line.
    static constexpr size_t kStart = 0, kEnd = 1;

    static WatermarkRecord TextWatermark() {
        auto text = MakeRecord<WatermarkRecord>(3);
        text.kind = 1;
        text.size = 48;
        text.density = 50;
        CopyText(text.text, "DRAFT");
        CopyText(text.fontName, "Arial");
        return text;
    }
    // The watermark writer's rounds through a handle of its own; false when a set failed or a line
    // was not met.
    bool WriteWatermarks(SharedCounters& lines) {
        TAVLDrvHandle* writer = drv_.Enable(PrinterName().c_str());
        if (!writer) return false;
        const TAVLDrvVersion version{0, kSampleLevel};
        drv_.Init(writer, &version);
        bool ok = true;
        for (int round = 1; round <= kRounds && ok; ++round) {
            ok = lines.Meet(kStart, 2 * round);
            auto record = TextWatermark();
            ok = drv_.SetStatus(writer, 16, &record, nullptr, 0) == 0 && ok;
            ok = lines.Meet(kEnd, 2 * round) && ok;
        }
        drv_.Disable(writer);
        return ok;
    }
    // The method setter's rounds; the number of method sets that did not read back.
    int SetMethods(SharedCounters& lines) {
        int lost = 0;
        for (int round = 1; round <= kRounds; ++round) {
            if (!lines.Meet(kStart, 2 * round)) {
                ADD_FAILURE() << "the watermark writer stopped";
                break;
            }
            auto method = MakeRecord<PrintMethodRecord>(2);
            method.method = round % 2 ? 5 : 0;
            EXPECT_EQ(Set(10, method), 0) << drv_.GetLastError(handle_);
            if (!lines.Meet(kEnd, 2 * round)) {
                ADD_FAILURE() << "the watermark writer stopped";
                break;
            }
            auto read = MakeRecord<PrintMethodRecord>(2);
            EXPECT_EQ(Get(10, read), static_cast<int>(sizeof read));
            if (read.method != method.method) ++lost;
        }
        return lost;
    }
};

TEST_F(SharedSettingsWriters, NoMethodSetIsLostToAWatermarkThread) {
    SharedCounters lines(2);
    ASSERT_TRUE(lines.Valid());
    bool writerOk = false;
    std::thread writer([&] { writerOk = WriteWatermarks(lines); });
    const int lost = SetMethods(lines);
    writer.join();
    EXPECT_TRUE(writerOk);
    EXPECT_EQ(lost, 0) << "of " << kRounds << " method sets";
}

}  // namespace
}  // namespace tavl::test
