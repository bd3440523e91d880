// An application's document printed through a printer device context on the sample printer: the
// calls an application makes (CreateDCW with its device mode, StartDocW, pages of drawing, EndDoc)
// reach the installed renderer and give a job that decodes.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "gr2k/document/print_job_fixture.h"
#include "platform/gdi/wingdi_printing.h"
#include "platform/printing/printer_datatype.h"
#include "platform/spooler/winspool_jobs.h"

namespace tavl::gr::test {
namespace {

class PrinterDcTest : public PrintJobTest, public testing::WithParamInterface<bool> {
protected:
    // Two pages: shapes and lines, then images and a clipped grid.
    static void DrawDocument(HDC dc) {
        HPEN pen = CreatePen(PS_SOLID, 6, RGB(200, 0, 0));
        HBRUSH brush = CreateSolidBrush(RGB(0, 0, 200));
        ASSERT_GT(StartPage(dc), 0);
        SelectObject(dc, pen);
        SelectObject(dc, brush);
        EXPECT_TRUE(Rectangle(dc, 100, 100, 900, 300));
        EXPECT_TRUE(Ellipse(dc, 100, 400, 700, 800));
        const POINT triangle[] = {{1000, 400}, {1400, 800}, {800, 800}};
        EXPECT_TRUE(Polygon(dc, triangle, 3));
        const POINT curve[] = {{100, 900}, {400, 700}, {700, 1100}, {1000, 900}};
        EXPECT_TRUE(PolyBezier(dc, curve, 4));
        EXPECT_TRUE(MoveToEx(dc, 100, 1200, nullptr));
        EXPECT_TRUE(LineTo(dc, 1400, 1200));
        ASSERT_GT(EndPage(dc), 0);

        ASSERT_GT(StartPage(dc), 0);
        std::vector<uint8_t> bits(16 * 16 * 4);
        for (size_t i = 0; i < bits.size(); i += 4) bits[i] = bits[i + 1] = static_cast<uint8_t>(i);
        BITMAPINFO info{};
        info.bmiHeader = {sizeof(BITMAPINFOHEADER), 16, 16, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
        EXPECT_EQ(StretchDIBits(dc, 100, 100, 400, 400, 0, 0, 16, 16, bits.data(), &info, DIB_RGB_COLORS, SRCCOPY), 16);
        HDC memory = CreateCompatibleDC(nullptr);
        HBITMAP bitmap = CreateCompatibleBitmap(memory, 20, 20);
        HGDIOBJ previous = SelectObject(memory, bitmap);
        EXPECT_TRUE(BitBlt(dc, 600, 100, 20, 20, memory, 0, 0, SRCCOPY));
        SelectObject(memory, previous);
        DeleteObject(bitmap);
        DeleteDC(memory);
        EXPECT_EQ(IntersectClipRect(dc, 100, 600, 700, 900), 2);
        for (int x = 100; x <= 700; x += 100) {
            MoveToEx(dc, x, 600, nullptr);
            LineTo(dc, x, 1000);  // cut at the clip's bottom
        }
        EXPECT_EQ(SelectClipRgn(dc, nullptr), 2);
        ASSERT_GT(EndPage(dc), 0);
        SelectObject(dc, GetStockObject(BLACK_PEN));
        SelectObject(dc, GetStockObject(WHITE_BRUSH));
        DeleteObject(pen);
        DeleteObject(brush);
    }
};

TEST_P(PrinterDcTest, ADocumentPrintsThroughTheRenderer) {
    const bool raster = GetParam();
    DriverDevModeBlock devMode = DevModeWith({{tavl::test::kImagePrintSetting, raster ? 1 : 0}});
    // The options an application sets in the public part of the device mode.
    DEVMODEW* options = AsDevMode(devMode);
    options->dmFields |= DM_PAPERSIZE | DM_ORIENTATION | DM_COPIES | DM_COLOR | DM_DUPLEX;
    options->dmPaperSize = DMPAPER_LETTER;
    options->dmOrientation = DMORIENT_LANDSCAPE;
    options->dmCopies = 3;
    options->dmColor = DMCOLOR_MONOCHROME;
    options->dmDuplex = DMDUP_VERTICAL;
    HDC dc = CreateDCW(nullptr, setup::kSamplePrinterName, nullptr, options);
    ASSERT_NE(dc, nullptr) << GetLastError();
    EXPECT_GT(GetDeviceCaps(dc, HORZRES), GetDeviceCaps(dc, VERTRES));  // landscape
    EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSX), 600);
    DOCINFOW info{sizeof(DOCINFOW), u"Printer DC test", nullptr, nullptr, 0};
    const int job = StartDocW(dc, &info);
    ASSERT_GT(job, 0);
    // The spooler holds the job while it prints.
    DWORD needed = 0;
    GetJobW(printer_, static_cast<DWORD>(job), 1, nullptr, 0, &needed);
    EXPECT_GT(needed, 0u);
    ASSERT_NO_FATAL_FAILURE(DrawDocument(dc));
    EXPECT_EQ(EndDoc(dc), 1);
    EXPECT_TRUE(DeleteDC(dc));
    const decoder::DecodeResult decoded = DecodedJob();
    EXPECT_NE(decoded.text.find("JOBNAME = \"Printer DC test\""), std::string::npos);
    for (const char* option : {"@PJL SET APLPAGESIZE = LETTER ", "@PJL SET RENDERMODE = GRAYSCALE ", "@PJL SET DUPLEX = ON "}) {
        EXPECT_NE(decoded.text.find(option), std::string::npos) << option;
    }
}

// With EMF spooling (the printer's data type an EMF one, the driver's spool type "always EMF") the job
// goes through a spool file that the print processor plays, and the renderer takes the document's
// name from the spooler's job: the job is the same either way (the test clock fixes the header's
// date and time).
TEST_P(PrinterDcTest, EmfSpoolingOnAndOffGiveTheSameJob) {
    std::string jobs[2];
    for (int emf = 0; emf < 2; ++emf) {
        ASSERT_TRUE(tavl::test::SetPrinterDatatype(setup::kSamplePrinterName, emf ? u"NT EMF 1.008" : u"RAW"));
        DriverDevModeBlock devMode =
            DevModeWith({{tavl::test::kImagePrintSetting, GetParam() ? 1 : 0}, {kSettingSpoolType, emf ? 3 : 0},
                         {kSettingExtOutputEmfSpool, emf}});
        HDC dc = CreateDCW(nullptr, setup::kSamplePrinterName, nullptr, AsDevMode(devMode));
        ASSERT_NE(dc, nullptr);
        DOCINFOW info{sizeof(DOCINFOW), u"Spooled or not", nullptr, nullptr, 0};
        ASSERT_GT(StartDocW(dc, &info), 0);
        ASSERT_NO_FATAL_FAILURE(DrawDocument(dc));
        EXPECT_EQ(EndDoc(dc), 1);
        EXPECT_TRUE(DeleteDC(dc));
        jobs[emf] = JobBytes();
        DecodedJob();
    }
    EXPECT_FALSE(jobs[0].empty());
    EXPECT_EQ(jobs[0], jobs[1]);
}

INSTANTIATE_TEST_SUITE_P(Modes, PrinterDcTest, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& mode) { return mode.param ? "Raster" : "Vector"; });

TEST_F(PrintJobTest, PrinterContextCallsRefuseWrongOrder) {
    DriverDevModeBlock devMode = DevModeWith({});
    HDC dc = CreateDCW(nullptr, setup::kSamplePrinterName, nullptr, AsDevMode(devMode));
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(StartPage(dc), 0);  // no document
    EXPECT_EQ(EndDoc(dc), 0);
    EXPECT_FALSE(Rectangle(dc, 0, 0, 10, 10));  // no page
    const uint16_t copies = 17;
    EXPECT_EQ(ExtEscape(dc, QUERYESCSUPPORT, sizeof copies, reinterpret_cast<LPCSTR>(&copies), 0, nullptr), 999);
    EXPECT_EQ(CreateDCW(nullptr, u"No such printer", nullptr, nullptr), nullptr);
    DOCINFOW info{sizeof(DOCINFOW), u"aborted", nullptr, nullptr, 0};
    ASSERT_GT(StartDocW(dc, &info), 0);
    ASSERT_GT(StartPage(dc), 0);
    EXPECT_EQ(AbortDoc(dc), 1);
    EXPECT_EQ(EndPage(dc), 0);
    EXPECT_TRUE(DeleteDC(dc));
    EXPECT_EQ(StartDocW(dc, &info), SP_ERROR);  // the context is gone
}

// ResetDCW between pages moves the job to a device for the new device mode: the next page is
// landscape and the job is one job.
TEST_F(PrintJobTest, ResetDcBetweenPagesContinuesTheJob) {
    DriverDevModeBlock portrait = DevModeWith({});
    HDC dc = CreateDCW(nullptr, setup::kSamplePrinterName, nullptr, AsDevMode(portrait));
    ASSERT_NE(dc, nullptr);
    const int width = GetDeviceCaps(dc, HORZRES), height = GetDeviceCaps(dc, VERTRES);
    DOCINFOW info{sizeof(DOCINFOW), u"Turned", nullptr, nullptr, 0};
    ASSERT_GT(StartDocW(dc, &info), 0);
    ASSERT_GT(StartPage(dc), 0);
    EXPECT_TRUE(Rectangle(dc, 100, 100, 500, 500));
    ASSERT_GT(EndPage(dc), 0);
    DriverDevModeBlock landscape = DevModeWith({});
    AsDevMode(landscape)->dmFields |= DM_ORIENTATION;
    AsDevMode(landscape)->dmOrientation = DMORIENT_LANDSCAPE;
    EXPECT_EQ(ResetDCW(dc, AsDevMode(landscape)), dc);
    EXPECT_EQ(GetDeviceCaps(dc, HORZRES), height);
    EXPECT_EQ(GetDeviceCaps(dc, VERTRES), width);
    ASSERT_GT(StartPage(dc), 0);
    EXPECT_TRUE(Rectangle(dc, 100, 100, 500, 500));
    ASSERT_GT(EndPage(dc), 0);
    EXPECT_EQ(EndDoc(dc), 1);
    EXPECT_TRUE(DeleteDC(dc));
    const decoder::DecodeResult job = DecodedJob();
    EXPECT_EQ(job.text.find("JOBNAME"), job.text.rfind("JOBNAME"));  // one job, named once
}

// The document's name reaches the job's JOBNAME line in Shift-JIS, the printer's character set,
// whatever the machine's ANSI code page: a Japanese title is whole on a Western machine too, and
// the characters Shift-JIS lacks become '?'.
TEST_F(PrintJobTest, TheJobIsNamedInShiftJisOnEveryMachine) {
    struct Case {
        UINT codePage;
        const char16_t* document;
        const char* jobName;  // as the decoder prints it: decoded from Shift-JIS into UTF-8
    };
    const Case cases[] = {
        {1252, u"\u8ACB\u6C42\u66F8 caf\u00E9", "請求書 caf?"},
        {932, u"\u8ACB\u6C42\u66F8 caf\u00E9", "請求書 caf?"},
        {1252, u"\u2018Na\u00EFve\u2019 \u20AC5", "‘Na?ve’ ?5"},
        {932, u"\u65E5\u672C caf\u00E9", "日本 caf?"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.jobName);
        machine::SetAnsiCodePage(c.codePage);
        DriverDevModeBlock devMode = DevModeWith({});
        HDC dc = CreateDCW(nullptr, setup::kSamplePrinterName, nullptr, AsDevMode(devMode));
        ASSERT_NE(dc, nullptr);
        DOCINFOW info{sizeof(DOCINFOW), c.document, nullptr, nullptr, 0};
        ASSERT_GT(StartDocW(dc, &info), 0);
        ASSERT_GT(StartPage(dc), 0);
        EXPECT_TRUE(Rectangle(dc, 100, 100, 500, 500));
        ASSERT_GT(EndPage(dc), 0);
        EXPECT_EQ(EndDoc(dc), 1);
        EXPECT_TRUE(DeleteDC(dc));
        const std::string line = std::string("@PJL SET JOBNAME = \"") + c.jobName + "\"\n";
        EXPECT_NE(DecodedJob().text.find(line), std::string::npos) << DecodedJob().text.substr(0, 2000);
    }
}

}  // namespace
}  // namespace tavl::gr::test
