// The small papers are never printed two-sided, and asking for both keeps the paper: an application
// that asks for A5, B5 or a custom size no larger than B5 printed on both sides, in its own device
// mode or through the application library, gets a page of that paper from GetDeviceCaps and a job
// that names the paper and prints one-sided; A4 and a larger custom size keep their two sides.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "gr2k/document/api_print_fixture.h"
#include "platform/gdi/wingdi_printing.h"
#include "platform/spooler/devmode.h"
#include "platform/spooler/winddiui.h"
#include "platform/spooler/winspool.h"
#include "printer_initialize.h"
#include "tavl/tavldrv.h"
#include "tavl/tavldrv_status.h"

namespace tavl::gr::test {
namespace {

enum class Road { ApplicationDevMode, Api };

struct Case {
    const char* name;
    Road road;
    short paper;
    short duplex;
    const char* pageSize;   // the job's APLPAGESIZE
    int width, height;      // the page at 600 dots an inch
    bool twoSided = false;  // a paper that is not small keeps its two sides
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

// The user's first custom size, "Postcard 4x6" (4 x 6 inches).
constexpr short kPostcard = 384;
// The fifth, "Executive" (7.25 x 10.5 inches), larger than B5.
constexpr short kExecutive = 388;

const Case kCases[] = {
    {"A5LongEdge", Road::ApplicationDevMode, DMPAPER_A5, DMDUP_VERTICAL, "A5", 3496, 4961},
    {"A5ShortEdge", Road::ApplicationDevMode, DMPAPER_A5, DMDUP_HORIZONTAL, "A5", 3496, 4961},
    {"B5LongEdge", Road::ApplicationDevMode, DMPAPER_B5, DMDUP_VERTICAL, "JISB5", 4299, 6071},
    {"B5ShortEdge", Road::ApplicationDevMode, DMPAPER_B5, DMDUP_HORIZONTAL, "JISB5", 4299, 6071},
    {"PostcardLongEdge", Road::ApplicationDevMode, kPostcard, DMDUP_VERTICAL, "CUSTOM", 2400, 3600},
    {"A5ThroughTheLibrary", Road::Api, DMPAPER_A5, DMDUP_VERTICAL, "A5", 3496, 4961},
    {"PostcardThroughTheLibrary", Road::Api, kPostcard, DMDUP_VERTICAL, "CUSTOM", 2400, 3600},
    {"A4StaysTwoSided", Road::ApplicationDevMode, DMPAPER_A4, DMDUP_VERTICAL, "A4", 4961, 7016, true},
    {"ExecutiveStaysTwoSided", Road::ApplicationDevMode, kExecutive, DMDUP_VERTICAL, "CUSTOM", 4350, 6300, true},
};

class SmallPaperTwoSided : public ApiPrintTest, public testing::WithParamInterface<Case> {
protected:
    void SetUp() override {
        ApiPrintTest::SetUp();
        // Initialised by its driver, as the spooler does once it added the printer: the user's
        // custom sizes are in place.
        std::string report;
        ASSERT_TRUE(setup::InitializePrinter(setup::kSamplePrinterName, report)) << report;
    }
    // The device mode the application prints with: the printer's default with the paper and the
    // two sides asked for in its public fields, or what the library's handle holds once both were
    // asked for there.
    std::vector<BYTE> DevMode(const Case& c) {
        if (c.road == Road::Api) {
            EXPECT_TRUE(EnableApi());
            TAVLDrvSwitchedRecord twoSided{1, 3, 0, 0, {}, 1};
            TAVLDrvPaperRecord paper{1, static_cast<uint32_t>(c.paper), 0, 0, 0, 0, 0, {}};
            EXPECT_EQ(SetStatus(TAVLDRV_STATUS_DUPLEX, &twoSided), 0) << LastError();
            EXPECT_EQ(SetStatus(TAVLDRV_STATUS_PAPER, &paper), 0) << LastError();
            return CurrentDevMode();
        }
        LPWSTR name = const_cast<LPWSTR>(setup::kSamplePrinterName);
        const LONG size = DocumentPropertiesW(nullptr, printer_, name, nullptr, nullptr, 0);
        std::vector<BYTE> bytes(size > 0 ? size : 0);
        EXPECT_EQ(DocumentPropertiesW(nullptr, printer_, name, reinterpret_cast<DEVMODEW*>(bytes.data()), nullptr,
                                      DM_OUT_BUFFER),
                  IDOK);
        auto* devMode = reinterpret_cast<DEVMODEW*>(bytes.data());
        devMode->dmPaperSize = c.paper;
        devMode->dmDuplex = c.duplex;
        devMode->dmFields |= DM_PAPERSIZE | DM_DUPLEX;
        return bytes;
    }
};

TEST_P(SmallPaperTwoSided, ThePaperStaysAndTheJobIsOneSided) {
    const Case& c = GetParam();
    const std::vector<BYTE> devMode = DevMode(c);
    ASSERT_FALSE(devMode.empty());
    const auto* options = reinterpret_cast<const DEVMODEW*>(devMode.data());

    HDC dc = CreateDCW(nullptr, setup::kSamplePrinterName, nullptr, options);
    ASSERT_NE(dc, nullptr) << GetLastError();
    EXPECT_EQ(GetDeviceCaps(dc, PHYSICALWIDTH), c.width);
    EXPECT_EQ(GetDeviceCaps(dc, PHYSICALHEIGHT), c.height);
    EXPECT_TRUE(DeleteDC(dc));

    PrintOnePage(options);
    const std::string job = DecodedJob().text;
    EXPECT_NE(job.find(std::string("@PJL SET APLPAGESIZE = ") + c.pageSize + " \n"), std::string::npos)
        << HeaderLines(job);
    const std::string duplex = c.twoSided ? "@PJL SET DUPLEX = ON \n" : "@PJL SET DUPLEX = OFF \n";
    EXPECT_NE(job.find(duplex), std::string::npos) << HeaderLines(job);
    EXPECT_EQ(job.find(c.twoSided ? "@PJL SET DUPLEX = OFF " : "@PJL SET DUPLEX = ON "), std::string::npos)
        << HeaderLines(job);
}

INSTANTIATE_TEST_SUITE_P(Papers, SmallPaperTwoSided, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tavl::gr::test
