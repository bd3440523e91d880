// A test fixture that prints one page on the sample printer through a printer context and draws the
// job with the job viewer, so that a test can look at the page's dots.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "machine_setup.h"
#include "platform/base/kernel32.h"
#include "platform/gdi/wingdi_printing.h"
#include "support/png_reading.h"
#include "support/test_machine.h"
#include "tools/tool_runner.h"

namespace tavl::test {

inline constexpr uint32_t kPageWhite = 0xFFFFFF;

// Installs the sample printer and points the output plug-in's job file at path, as the print tools do.
inline void InstallSamplePrinterPrintingTo(const char16_t* path) {
    std::string report;
    ASSERT_TRUE(setup::InstallSamplePrinter(report)) << report;
    char16_t folder[260] = {};
    const UINT length = GetSystemDirectoryW(folder, 260);
    ASSERT_GT(length, 0u);
    const std::u16string ini = std::u16string(folder, length) + u"\\TVK7J123.ini";
    ASSERT_TRUE(WritePrivateProfileStringW(u"Output", u"JobFile", path, ini.c_str()));
}

class PrintedPageTest : public testing::Test {
protected:
    static constexpr char16_t kJobFile[] = u"C:\\page.tavl";

    void SetUp() override { InstallSamplePrinterPrintingTo(kJobFile); }

    // Prints one page on which draw runs and draws it with the job viewer; false when any step fails.
    template <typename Draw>
    bool PrintAndView(Draw draw) {
        HDC dc = CreateDCW(nullptr, setup::kSamplePrinterName, nullptr, nullptr);
        if (!dc) return false;
        DOCINFOW info{sizeof(DOCINFOW), u"One page", nullptr, nullptr, 0};
        EXPECT_GT(StartDocW(dc, &info), 0);
        EXPECT_GT(StartPage(dc), 0);
        draw(dc);
        EXPECT_GT(EndPage(dc), 0);
        EXPECT_GT(EndDoc(dc), 0);
        EXPECT_TRUE(DeleteDC(dc));
        const std::string job = machine_.HostPath(kJobFile);
        const ToolRun run = RunTool(std::string(TAVL_BINARY_DIR) + "/tavl-job-view", {job});
        EXPECT_EQ(run.exitCode, 0) << run.output;
        auto picture = ReadPng(job.substr(0, job.size() - 5) + "-page1.png");
        if (!picture) return false;
        page_ = std::move(*picture);
        return true;
    }

    // The spool files (".SPL") in the spool folder now, and whether the job file was written.
    int SpoolFiles() const {
        int count = 0;
        const std::string folder = machine_.HostPath(u"C:\\WINDOWS\\system32\\spool\\PRINTERS");
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            count += entry.path().extension() == ".SPL";
        }
        return count;
    }
    bool JobWritten() const { return std::filesystem::exists(machine_.HostPath(kJobFile)); }

    // The colour at a point of the page (the viewer draws the printable area, as the device's dots).
    uint32_t At(int x, int y) const { return page_.At(x, y); }
    // The dots of ink (anything but white) in [left, right) x [top, bottom).
    int Ink(int left, int top, int right, int bottom) const {
        int count = 0;
        for (int y = top; y < bottom; ++y) {
            for (int x = left; x < right; ++x) count += At(x, y) != kPageWhite;
        }
        return count;
    }

    TestMachine machine_;
    PngPicture page_;
};

}  // namespace tavl::test
