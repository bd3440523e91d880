// EMF spooling: on a printer whose data type is an EMF one, a document goes into a spool file in
// the spool folder while the application draws, and the print processor plays it when the document
// ends, giving the pages a direct job gives; an aborted job leaves nothing; the print processor
// refuses spool files that do not read whole and prints nothing of them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/printing/printed_page.h"
#include "platform/printing/printer_datatype.h"
#include "platform/spooler/spooler_jobs_control.h"
#include "platform/spooler/winddiui.h"
#include "platform/spooler/winsplp.h"
#include "platform/windows/user32.h"
#include "support/test_machine.h"

namespace tavl {
namespace {

using test::kSpoolFolder;

class PrinterSpoolTest : public test::PrintedPageTest {
protected:

    // A page of shapes, text, a picture and a clip region; checks on the way that the spool file
    // exists and nothing reached the job yet when spooled.
    void DrawPage(HDC dc, bool spooled) {
        EXPECT_EQ(SpoolFiles(), spooled ? 1 : 0);
        HRGN ellipse = CreateEllipticRgn(100, 100, 900, 700);
        EXPECT_EQ(SelectClipRgn(dc, ellipse), COMPLEXREGION);
        DeleteObject(ellipse);
        SelectObject(dc, GetStockObject(BLACK_BRUSH));
        EXPECT_TRUE(Rectangle(dc, 0, 0, 1000, 800));
        EXPECT_EQ(SelectClipRgn(dc, nullptr), SIMPLEREGION);
        const POINT star[] = {{1200, 100}, {1400, 700}, {1000, 300}, {1500, 300}, {1100, 700}};
        EXPECT_TRUE(Polygon(dc, star, 5));
        SetTextAlign(dc, TA_BASELINE | TA_CENTER);
        EXPECT_TRUE(TextOutW(dc, 600, 1000, u"Spooled or printed", 18));
        const uint32_t pixels[4] = {0x0000FF00, 0x00FF0000, 0x000000FF, 0};
        BITMAPINFO info{};
        info.bmiHeader = {sizeof(BITMAPINFOHEADER), 2, -2, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
        EXPECT_EQ(StretchDIBits(dc, 100, 1200, 400, 400, 0, 0, 2, 2, pixels, &info, DIB_RGB_COLORS, SRCCOPY), 2);
        EXPECT_FALSE(JobWritten() && spooled) << "a spooled job prints when its document ends";
    }
};

TEST_F(PrinterSpoolTest, ASpooledJobPrintsThePagesADirectJobPrints) {
    ASSERT_TRUE(PrintAndView([&](HDC dc) { DrawPage(dc, false); }));
    const test::PngPicture direct = page_;
    std::filesystem::remove(machine_.HostPath(kJobFile));
    ASSERT_TRUE(test::SetPrinterDatatype(setup::kSamplePrinterName, u"NT EMF 1.008"));
    ASSERT_TRUE(PrintAndView([&](HDC dc) { DrawPage(dc, true); }));
    EXPECT_EQ(SpoolFiles(), 0) << "the spool file goes once its job has printed";
    ASSERT_EQ(page_.width, direct.width);
    ASSERT_EQ(page_.height, direct.height);
    int differing = 0;
    for (int y = 0; y < direct.height; ++y) {
        for (int x = 0; x < direct.width; ++x) differing += page_.At(x, y) != direct.At(x, y);
    }
    EXPECT_EQ(differing, 0);
    EXPECT_GT(Ink(400, 350, 600, 450), 15000) << "the ellipse's middle";
    EXPECT_EQ(Ink(100, 100, 150, 150), 0) << "outside the ellipse's clip";
}

// The printer's device mode turned to landscape, as an application asks for it between pages.
std::vector<BYTE> LandscapeDevMode() {
    std::u16string name = setup::kSamplePrinterName;
    HANDLE printer = nullptr;
    if (!OpenPrinterW(name.data(), &printer, nullptr)) return {};
    const LONG size = DocumentPropertiesW(nullptr, printer, name.data(), nullptr, nullptr, 0);
    std::vector<BYTE> bytes(size > 0 ? static_cast<size_t>(size) : 0);
    auto* devMode = reinterpret_cast<DEVMODEW*>(bytes.data());
    if (bytes.size() < sizeof(DEVMODEW) ||
        DocumentPropertiesW(nullptr, printer, name.data(), devMode, nullptr, DM_OUT_BUFFER) != IDOK) {
        bytes.clear();
    } else {
        devMode->dmOrientation = DMORIENT_LANDSCAPE;
        devMode->dmFields |= DM_ORIENTATION;
    }
    ClosePrinter(printer);
    return bytes;
}

// A device mode changed between pages reaches the printing driver at its place in a spooled job:
// the second page comes out in landscape, as it does printed directly.
TEST_F(PrinterSpoolTest, ADeviceModeChangedBetweenPagesIsSpooledInItsPlace) {
    const std::vector<BYTE> landscape = LandscapeDevMode();
    ASSERT_FALSE(landscape.empty());
    std::vector<test::PngPicture> secondPages;
    for (const char16_t* datatype : {u"RAW", u"NT EMF 1.008"}) {
        ASSERT_TRUE(test::SetPrinterDatatype(setup::kSamplePrinterName, datatype));
        HDC dc = CreateDCW(nullptr, setup::kSamplePrinterName, nullptr, nullptr);
        ASSERT_NE(dc, nullptr);
        DOCINFOW info{sizeof(DOCINFOW), u"Turned", nullptr, nullptr, 0};
        ASSERT_GT(StartDocW(dc, &info), 0);
        for (int page = 0; page < 2; ++page) {
            if (page == 1) {
                EXPECT_EQ(ResetDCW(dc, reinterpret_cast<const DEVMODEW*>(landscape.data())), dc);
            }
            ASSERT_GT(StartPage(dc), 0);
            SelectObject(dc, GetStockObject(BLACK_BRUSH));
            EXPECT_TRUE(Rectangle(dc, 100, 100, 2000, 600));
            EXPECT_GT(EndPage(dc), 0);
        }
        EXPECT_GT(EndDoc(dc), 0);
        EXPECT_TRUE(DeleteDC(dc));
        const std::string job = machine_.HostPath(kJobFile);
        ASSERT_EQ(test::RunTool(std::string(TAVL_BINARY_DIR) + "/tavl-job-view", {job}).exitCode, 0);
        auto second = test::ReadPng(job.substr(0, job.size() - 5) + "-page2.png");
        ASSERT_TRUE(second);
        EXPECT_GT(second->width, second->height) << "landscape";
        secondPages.push_back(std::move(*second));
    }
    ASSERT_EQ(secondPages[0].width, secondPages[1].width);
    EXPECT_EQ(secondPages[0].pixels, secondPages[1].pixels);
}

TEST_F(PrinterSpoolTest, AnAbortedSpooledJobLeavesNothing) {
    ASSERT_TRUE(test::SetPrinterDatatype(setup::kSamplePrinterName, u"NT EMF 1.008"));
    HDC dc = CreateDCW(nullptr, setup::kSamplePrinterName, nullptr, nullptr);
    ASSERT_NE(dc, nullptr);
    DOCINFOW info{sizeof(DOCINFOW), u"Aborted", nullptr, nullptr, 0};
    ASSERT_GT(StartDocW(dc, &info), 0);
    ASSERT_GT(StartPage(dc), 0);
    DrawPage(dc, true);
    EXPECT_GT(EndPage(dc), 0);
    EXPECT_EQ(AbortDoc(dc), 1);
    EXPECT_EQ(SpoolFiles(), 0);
    EXPECT_FALSE(JobWritten());
    // A context deleted in the middle of a spooled document ends it the same way.
    ASSERT_GT(StartDocW(dc, &info), 0);
    EXPECT_EQ(SpoolFiles(), 1);
    EXPECT_TRUE(DeleteDC(dc));
    EXPECT_EQ(SpoolFiles(), 0);
    EXPECT_FALSE(JobWritten());
}

// Plays a spool file of these bytes through the print processor, as the spooler hands it a job.
BOOL PrintSpoolBytes(test::TestMachine& machine, const std::vector<char>& bytes, DWORD* error) {
    const std::u16string path = std::u16string(kSpoolFolder) + u"\\00099.SPL";
    std::ofstream(machine.HostPath(path), std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    SetLastError(0xdeadbeef);
    const bool printed = machine::PrintSpoolFileAsJob(setup::kSamplePrinterName, path);
    *error = GetLastError();
    return printed ? TRUE : FALSE;
}

std::vector<char> FileBytes(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

TEST_F(PrinterSpoolTest, ThePrintProcessorRefusesSpoolFilesThatDoNotReadWhole) {
    const std::filesystem::path folder = std::filesystem::path(TAVL_SOURCE_DIR) / "tests/platform/printing/malformed";
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        SCOPED_TRACE(entry.path().filename().string());
        DWORD error = 0;
        EXPECT_FALSE(PrintSpoolBytes(machine_, FileBytes(entry.path()), &error));
        EXPECT_EQ(error, static_cast<DWORD>(ERROR_INVALID_DATA));
        EXPECT_FALSE(JobWritten()) << "nothing of a refused file prints";
        ++files;
    }
    EXPECT_GT(files, 10);
    // The well-formed file the malformed ones were cut from prints.
    DWORD error = 0;
    EXPECT_TRUE(PrintSpoolBytes(machine_, FileBytes(std::filesystem::path(TAVL_SOURCE_DIR) / "tests/fuzz/seeds/spool_file/valid.spl"),
                                &error));
    EXPECT_TRUE(JobWritten());
    // So does the well-formed blit the malformed blit records were cut from.
    std::filesystem::remove(machine_.HostPath(kJobFile));
    EXPECT_TRUE(PrintSpoolBytes(machine_, FileBytes(std::filesystem::path(TAVL_SOURCE_DIR) / "tests/fuzz/seeds/spool_file/blit.spl"),
                                &error)) << error;
    EXPECT_TRUE(JobWritten());
    // And the shapes with a hatch that leaves its gaps and a pattern, colours managed, the malformed
    // brushes were cut from.
    std::filesystem::remove(machine_.HostPath(kJobFile));
    EXPECT_TRUE(PrintSpoolBytes(machine_,
                                FileBytes(std::filesystem::path(TAVL_SOURCE_DIR) / "tests/fuzz/seeds/spool_file/brush_shapes.spl"),
                                &error)) << error;
    EXPECT_TRUE(JobWritten());
    // The print processor plays EMF jobs only: a RAW job the spooler hands it is refused, and prints
    // nothing.
    std::filesystem::remove(machine_.HostPath(kJobFile));
    EXPECT_FALSE(machine::PrintSpoolFileAsJob(setup::kSamplePrinterName, std::u16string(kSpoolFolder) + u"\\00099.SPL",
                                              u"RAW"));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_DATATYPE));
    EXPECT_FALSE(JobWritten());
    // A missing file keeps the file's own error.
    EXPECT_FALSE(machine::PrintSpoolFileAsJob(setup::kSamplePrinterName, u"C:\\nowhere.SPL"));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    // Nobody but the spooler opens the print processor; a bad handle is refused.
    std::u16string printer = setup::kSamplePrinterName, emf = u"NT EMF 1.008";
    PRINTPROCESSOROPENDATA job{nullptr, emf.data(), nullptr, nullptr, 1, nullptr, printer.data()};
    EXPECT_EQ(OpenPrintProcessor(printer.data(), &job), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    EXPECT_FALSE(ClosePrintProcessor(reinterpret_cast<HANDLE>(&job)));
}

}  // namespace
}  // namespace tavl
