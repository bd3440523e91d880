// The job header's lines whose values come from outside the setting itself (the driver's log
// file, the binding margins in dots of the job's resolution, the page-number form in the printer's
// language), printed by an application through a printer context on an initialized sample printer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gr2k/document/print_job_fixture.h"
#include "platform/gdi/wingdi_printing.h"
#include "platform/spooler/winspool.h"
#include "printer_initialize.h"

namespace tavl::gr::test {
namespace {

// Setting ids of the margin dialog and the edit page.
constexpr uint16_t kMarginOn = 67;
constexpr uint16_t kShiftDirection = 95;  // 1 right/bottom, 2 left/bottom, 3 right/top, 4 left/top
constexpr uint16_t kShiftX = 96;          // margins in 1/1200 inch
constexpr uint16_t kShiftY = 97;
constexpr uint16_t kFrontMargin = 98;
constexpr uint16_t kBackMargin = 99;
constexpr uint16_t kPageNumberOn = 101;
constexpr uint16_t kPageNumberForm = 111;
// The colour planes a user quality prints with: cyan, magenta, yellow and black.
constexpr uint16_t kPlanes[] = {144, 145, 146, 147};

class JobHeaderLinesTest : public PrintJobTest {
protected:
    void SetUp() override {
        PrintJobTest::SetUp();
        // The spooler's initialize event, as when the printer is added: the driver records its log file.
        std::string report;
        ASSERT_TRUE(setup::InitializePrinter(setup::kSamplePrinterName, report)) << report;
    }
    // The file name of the printer's graphics DLL as the spooler registers it.
    std::string GraphicsDllName() const {
        DWORD needed = 0;
        GetPrinterDriverW(printer_, nullptr, 2, nullptr, 0, &needed);
        std::vector<BYTE> info(needed);
        if (!GetPrinterDriverW(printer_, nullptr, 2, info.data(), needed, &needed)) return {};
        const std::u16string path = reinterpret_cast<const DRIVER_INFO_2W*>(info.data())->pDriverPath;
        const std::u16string name = path.substr(path.rfind(u'\\') + 1);
        return std::string(name.begin(), name.end());
    }
    // One page printed through a printer context with the device mode the settings give.
    std::string PrintOnePageWith(std::initializer_list<std::pair<uint16_t, LONG_PTR>> settings) {
        DriverDevModeBlock devMode = DevModeWith(settings);
        DEVMODEW* options = AsDevMode(devMode);
        options->dmFields |= DM_DUPLEX;
        options->dmDuplex = DMDUP_VERTICAL;
        return PrintOnePage(options, u"Margins");
    }
};

// The log file is the graphics DLL's name ending in "log", its library the same name ending in
// "DLL"; the colour profile path is never written (the driver's folder is followed by the date).
TEST_F(JobHeaderLinesTest, TheLogFileAndItsLibraryAreNamedAfterTheGraphicsDll) {
    const std::string dll = GraphicsDllName();
    ASSERT_GT(dll.size(), 4u);
    const std::string stem = dll.substr(0, dll.size() - 3);
    const std::string job = PrintOnePageWith({});
    EXPECT_NE(job.find("@PJL SET TAVLLOGFILE = \"" + stem + "log\" \r\n@PJL SET TAVLLOGLIBRARY = \"" + stem +
                       "DLL\" \r\n@PJL SET TAVLDRIVERFOLDER = "),
              std::string::npos)
        << job.substr(0, 1200);
    EXPECT_NE(job.find("\\3\\\" \r\n@PJL SET DATE = \"2026/03/02\" \r\n"), std::string::npos) << job.substr(0, 1200);
    EXPECT_EQ(job.find("TAVLPROFILE"), std::string::npos);
}

// With the margin on, a two-sided job at 600 dpi carries the shift of its binding edge (negative
// towards the left or the top), the front and back margins, and the page-number form: the forms
// with words in the printer's language from the driver's strings, the others as the model writes them.
TEST_F(JobHeaderLinesTest, MarginsAndThePageNumberFormFollowTheMarginDialog) {
    struct Case {
        LONG_PTR direction;
        LONG_PTR pageForm;
        const char* lines;
    };
    const Case cases[] = {
        {1, 1, "@PJL SET SHIFTX = 120 \r\n@PJL SET SHIFTY = 60 \r\n@PJL SET FRONTMARGIN = 180 \r\n@PJL SET BACKMARGIN = 240 \r\n"
               "@PJL SET PAGENUMBERFORM = \"Page %d\" \r\n"},
        {2, 3, "@PJL SET SHIFTX = -120 \r\n@PJL SET SHIFTY = 60 \r\n@PJL SET FRONTMARGIN = 180 \r\n@PJL SET BACKMARGIN = 240 \r\n"
               "@PJL SET PAGENUMBERFORM = \"Page %d of %d\" \r\n"},
        {3, 4, "@PJL SET SHIFTX = 120 \r\n@PJL SET SHIFTY = -60 \r\n@PJL SET FRONTMARGIN = 180 \r\n@PJL SET BACKMARGIN = 240 \r\n"
               "@PJL SET PAGENUMBERFORM = \"%d / %d\" \r\n"},
        {4, 2, "@PJL SET SHIFTX = -120 \r\n@PJL SET SHIFTY = -60 \r\n@PJL SET FRONTMARGIN = 180 \r\n@PJL SET BACKMARGIN = 240 \r\n"
               "@PJL SET PAGENUMBERFORM = \"- %d -\" \r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.direction);
        const std::string job = PrintOnePageWith({{kMarginOn, 1},
                                              {kShiftDirection, c.direction},
                                              {kShiftX, 240},
                                              {kShiftY, 120},
                                              {kFrontMargin, 360},
                                              {kBackMargin, 480},
                                              {kPageNumberOn, 1},
                                              {kPageNumberForm, c.pageForm}});
        EXPECT_NE(job.find(std::string("@PJL SET DUPLEX = ON \r\n")), std::string::npos);
        EXPECT_NE(job.find(c.lines), std::string::npos) << job.substr(0, 2000);
    }
}

// The job names the colour planes only when one is left out; a device mode that leaves all four
// out (no plane a printer could print with) names none, so the printer keeps its own.
TEST_F(JobHeaderLinesTest, ThePlanesAreNamedOnlyWhenSomeAreLeftOut) {
    struct Case {
        const char* name;
        LONG_PTR cyan, magenta, yellow, black;
        const char* lines;  // what the job names; nothing when empty
    };
    const Case cases[] = {
        {"all four", 1, 1, 1, 1, ""},
        {"no magenta", 1, 0, 1, 1,
         "@PJL SET PLANECYAN = ON \r\n@PJL SET PLANEMAGENTA = OFF \r\n@PJL SET PLANEYELLOW = ON \r\n"
         "@PJL SET PLANEBLACK = ON \r\n"},
        {"black alone", 0, 0, 0, 1,
         "@PJL SET PLANECYAN = OFF \r\n@PJL SET PLANEMAGENTA = OFF \r\n@PJL SET PLANEYELLOW = OFF \r\n"
         "@PJL SET PLANEBLACK = ON \r\n"},
        {"none", 0, 0, 0, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string job = PrintOnePageWith(
            {{kPlanes[0], c.cyan}, {kPlanes[1], c.magenta}, {kPlanes[2], c.yellow}, {kPlanes[3], c.black}});
        if (*c.lines) {
            EXPECT_NE(job.find(c.lines), std::string::npos) << job.substr(0, 2000);
        } else {
            EXPECT_EQ(job.find("@PJL SET PLANE"), std::string::npos) << job.substr(0, 2000);
        }
    }
}

}  // namespace
}  // namespace tavl::gr::test
