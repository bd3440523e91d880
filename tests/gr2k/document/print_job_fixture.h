// The sample printer in a fresh machine, its installed renderer driven through the engine host,
// the job file its output plug-in writes, and the job viewer's pictures of that job.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "gr2k/device_record.h"
#include "gr2k/fixtures/renderer_fixture.h"
#include "job_stream_decoder.h"
#include "platform/engine/engine_host_control.h"
#include "platform/gdi/wingdi_printing.h"
#include "platform/base/kernel32.h"
#include "platform/machine/machine_control.h"
#include "support/png_reading.h"
#include "test_page_print.h"
#include "tools/grey_blocks.h"
#include "tools/tool_runner.h"

namespace tavl::gr::test {

constexpr char16_t kJobFile[] = u"C:\\job.tavl";

// Whether the picture's dot is ink (darker than mid-grey).
inline bool Dark(const tavl::test::PngPicture& picture, int x, int y) {
    return tavl::test::GreyLevel(picture.At(x, y)) < 128;
}

class PrintJobTest : public tavl::test::RendererPrinter {
protected:
    void SetUp() override {
        RendererPrinter::SetUp();
        ASSERT_TRUE(printhost::SetPluginJobFile(kJobFile));
        // The job header's date and time come from the test clock.
        machine::SetLocalTime(SYSTEMTIME{2026, 3, 1, 2, 9, 30, 15, 0});
        ASSERT_TRUE(host_.Load(printhost::RendererPath(setup::kSamplePrinterName))) << GetLastError();
    }
    void TearDown() override {
        host_.Unload();
        machine::UseRealClock();
        RendererPrinter::TearDown();
    }
    // Enables the device for the context's device mode with the settings changed.
    void Enable(std::initializer_list<std::pair<uint16_t, LONG_PTR>> settings = {}) {
        DriverDevModeBlock devMode = DevModeWith(settings);
        ASSERT_TRUE(host_.EnablePDEV(AsDevMode(devMode), printer_, setup::kSamplePrinterName));
        ASSERT_TRUE(host_.EnableSurface());
    }
    void SetWriteLimit(int bytes) {
        const std::string digits = std::to_string(bytes);
        const std::u16string value(digits.begin(), digits.end());
        ASSERT_TRUE(WritePrivateProfileStringW(printhost::kPluginSection, printhost::kPluginWriteLimitKey, value.c_str(),
                                               printhost::PluginIniPath().c_str()));
    }
    DeviceRecord* Record() const { return reinterpret_cast<DeviceRecord*>(host_.Device()); }
    std::string JobBytes() const { return machine_.ReadHostFile(kJobFile); }
    // The job file read back; every job the tests make must decode.
    decoder::DecodeResult DecodedJob() const {
        decoder::DecodeResult result = decoder::DecodeJobStream(JobBytes());
        EXPECT_TRUE(result.ok) << result.fault << " at " << result.faultOffset;
        return result;
    }

    // An application's one-page document, drawn by draw, printed on the sample printer through a
    // printer device context with the device mode; the job's bytes, which must decode.
    template <typename Draw>
    std::string PrintOnePage(const DEVMODEW* options, const char16_t* documentName, Draw draw) {
        HDC dc = CreateDCW(nullptr, setup::kSamplePrinterName, nullptr, options);
        EXPECT_NE(dc, nullptr) << GetLastError();
        if (!dc) return {};
        DOCINFOW info{sizeof(DOCINFOW), documentName, nullptr, nullptr, 0};
        EXPECT_GT(StartDocW(dc, &info), 0);
        EXPECT_GT(StartPage(dc), 0);
        draw(dc);
        EXPECT_GT(EndPage(dc), 0);
        EXPECT_EQ(EndDoc(dc), 1);
        EXPECT_TRUE(DeleteDC(dc));
        DecodedJob();
        return JobBytes();
    }
    // The same with a rectangle on the page.
    std::string PrintOnePage(const DEVMODEW* options, const char16_t* documentName = u"Report") {
        return PrintOnePage(options, documentName, [](HDC dc) { EXPECT_TRUE(Rectangle(dc, 100, 100, 500, 500)); });
    }

    // The viewer's pictures of the job's pages (empty when the viewer is not built).
    std::vector<tavl::test::PngPicture> Pictures(const std::string& copyName, size_t pages) {
        const std::string job = machine_.HostPath(kJobFile);
        const std::string copy = job.substr(0, job.rfind('/') + 1) + copyName + ".tavl";
        // Copied by the file system: a job printed as images runs to hundreds of megabytes.
        std::error_code error;
        std::filesystem::copy_file(job, copy, std::filesystem::copy_options::overwrite_existing, error);
        EXPECT_FALSE(error) << error.message();
        const std::string viewer = std::string(TAVL_BINARY_DIR) + "/tavl-job-view";
        std::vector<tavl::test::PngPicture> pictures;
        const tavl::test::ToolRun run = tavl::test::RunTool(viewer, {copy});
        EXPECT_EQ(run.exitCode, 0) << run.output;
        for (size_t page = 1; page <= pages; ++page) {
            auto picture = tavl::test::ReadPng(copy.substr(0, copy.size() - 5) + "-page" + std::to_string(page) + ".png");
            EXPECT_TRUE(picture.has_value());
            if (picture) pictures.push_back(std::move(*picture));
        }
        return pictures;
    }

    engine::EngineHost host_;
};

}  // namespace tavl::gr::test
