// The scale and the output paper an application chooses in its device mode reach the printer: the
// job header says them in the job-command vocabulary, and the job viewer's picture of the page,
// drawn as the printer prints it, is scaled onto the paper the header names.
#include <gtest/gtest.h>

#include <string>

#include "common/settings/setting_ids.h"
#include "gr2k/document/document_print_fixture.h"
#include "platform/gdi/wingdi_printing.h"

namespace tavl::gr::test {
namespace {

using tavl::test::PngPicture;

class ScaledPrintTest : public DocumentPrintTest {
protected:
    // One page inked all over, printed through a printer device context with the settings changed in
    // the application's device mode; the job's text and the viewer's picture of the page.
    std::string PrintInkedPage(std::initializer_list<std::pair<uint16_t, LONG_PTR>> settings, PngPicture& picture) {
        DriverDevModeBlock devMode = DevModeWith(settings);
        HDC dc = CreateDCW(nullptr, setup::kSamplePrinterName, nullptr, AsDevMode(devMode));
        EXPECT_NE(dc, nullptr);
        if (!dc) return {};
        DOCINFOW info{sizeof(DOCINFOW), u"Scaled page", nullptr, nullptr, 0};
        EXPECT_GT(StartDocW(dc, &info), 0);
        EXPECT_GT(StartPage(dc), 0);
        SelectObject(dc, GetStockObject(BLACK_BRUSH));
        SelectObject(dc, GetStockObject(BLACK_PEN));
        EXPECT_TRUE(Rectangle(dc, 0, 0, GetDeviceCaps(dc, HORZRES), GetDeviceCaps(dc, VERTRES)));
        EXPECT_GT(EndPage(dc), 0);
        EXPECT_GT(EndDoc(dc), 0);
        DeleteDC(dc);
        const std::string text = DecodedJob().text;
        std::vector<PngPicture> pictures = Pictures("scaled", 1);
        if (!pictures.empty()) picture = std::move(pictures.front());
        return text;
    }
};

TEST_F(ScaledPrintTest, HalfScaleInksTheTopLeftQuarterOfThePaper) {
    PngPicture picture;
    const std::string job = PrintInkedPage(
        {{kSettingFuncSelectScale, 1}, {kSettingScaleType, 1}, {kSettingScaleH, 50}, {kSettingScaleV, 50}}, picture);
    for (const char* line : {"@PJL SET APLPAGESIZE = A4 \n", "@PJL SET PAPER = SAME \n", "@PJL SET SCALETYPE = PAPERSCALE \n",
                             "@PJL SET PAPERSCALEW = 50 \n", "@PJL SET PAPERSCALEH = 50 \n"}) {
        EXPECT_NE(job.find(line), std::string::npos) << line;
    }
    ASSERT_EQ(picture.width, kA4Width);
    ASSERT_EQ(picture.height, kA4Height);
    EXPECT_TRUE(Dark(picture, kA4Width / 4, kA4Height / 4));
    EXPECT_FALSE(Dark(picture, kA4Width * 3 / 4, kA4Height / 4));
    EXPECT_FALSE(Dark(picture, kA4Width / 4, kA4Height * 3 / 4));
}

TEST_F(ScaledPrintTest, OutputPaperA5PrintsTheA4PageOnA5) {
    PngPicture picture;
    const std::string job = PrintInkedPage({{kSettingOutPaperSize, DMPAPER_A5}}, picture);
    for (const char* line : {"@PJL SET APLPAGESIZE = A4 \n", "@PJL SET PAPER = A5 \n", "@PJL SET SCALETYPE = OFF \n"}) {
        EXPECT_NE(job.find(line), std::string::npos) << line;
    }
    ASSERT_EQ(picture.width, kA5Width);
    ASSERT_EQ(picture.height, kA5Height);
    EXPECT_TRUE(Dark(picture, kA5Width / 2, kA5Height / 2));
    EXPECT_TRUE(Dark(picture, kA5Width - 200, kA5Height - 200));
}

TEST_F(ScaledPrintTest, UnscaledPrintSaysSo) {
    PngPicture picture;
    const std::string job = PrintInkedPage({}, picture);
    for (const char* line : {"@PJL SET PAPER = SAME \n", "@PJL SET SCALETYPE = OFF \n"}) {
        EXPECT_NE(job.find(line), std::string::npos) << line;
    }
    ASSERT_EQ(picture.width, kA4Width);
    EXPECT_TRUE(Dark(picture, kA4Width * 3 / 4, kA4Height * 3 / 4));
}

}  // namespace
}  // namespace tavl::gr::test
