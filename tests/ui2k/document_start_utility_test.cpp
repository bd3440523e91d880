// The document start runs the package's status utility: an application's document on the sample
// printer starts it with its argument vector, unless the renderer's print method or application-API
// flag wants none; every text arrives as exactly one argument.
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <string>
#include <vector>

#include "common/context/context_cache.h"
#include "common/context/printer_context.h"
#include "common/context/printer_context_open.h"
#include "common/devmode/devmode_layout.h"
#include "common/feature_modules/feature_module_needs.h"
#include "common/settings/setting_access.h"
#include "common/settings/setting_ids.h"
#include "platform/gdi/wingdi_printing.h"
#include "platform/processes/processes.h"
#include "support/child_processes.h"
#include "ui2k/sample_printer_fixture.h"

namespace tavl::test {
namespace {

class UtilityLaunch : public SamplePrinter {
protected:
    void SetUp() override {
        SamplePrinter::SetUp();
        char16_t folder[261] = {};
        const DWORD length = GetTempPathW(261, folder);
        ASSERT_GT(length, 0u);
        record_ = std::u16string(folder, length) + u"tavl_utility_runs.txt";
        DeleteFileW(record_.c_str());
        // The output plug-in writes the job into the machine.
        char16_t system[261] = {};
        const UINT systemLength = GetSystemDirectoryW(system, 261);
        ASSERT_GT(systemLength, 0u);
        ASSERT_TRUE(WritePrivateProfileStringW(u"Output", u"JobFile", u"C:\\utility.tavl",
                                               (std::u16string(system, systemLength) + u"\\TVK7J123.ini").c_str()));
    }

    // The printer's device mode with a setting changed, as the driver's own sheets would set it.
    std::vector<BYTE> DevModeWith(uint16_t setting, LONG_PTR value) {
        std::vector<BYTE> bytes;
        if (PrinterContext* context = OpenPrinterContext(printer_, printer_, nullptr, kAccessPropertySheets)) {
            SetItemValue(context, setting, value);
            bytes.assign(context->devMode->bytes, context->devMode->bytes + GetDevModeBufferSize());
            ClosePrinterContext(context);
        }
        FlushContextCache(1);
        return bytes;
    }

    // A one-page document through a printer device context, as an application prints it.
    static void PrintDocument(const DEVMODEW* devMode) {
        HDC dc = CreateDCW(nullptr, setup::kSamplePrinterName, nullptr, devMode);
        ASSERT_NE(dc, nullptr) << GetLastError();
        DOCINFOW info{sizeof(DOCINFOW), u"Utility", nullptr, nullptr, 0};
        EXPECT_GT(StartDocW(dc, &info), 0);
        EXPECT_GT(StartPage(dc), 0);
        EXPECT_GT(EndPage(dc), 0);
        EXPECT_GT(EndDoc(dc), 0);
        EXPECT_TRUE(DeleteDC(dc));
    }

    // What the utility recorded, read once every program the document started has ended (the
    // utility runs on its own, a child process of this one): whole, or nothing when none started.
    std::string Recorded() const {
        EXPECT_TRUE(WaitForChildProcessesToEnd());
        return machine_.ReadHostFile(record_);
    }

    std::u16string record_;
};

TEST_F(UtilityLaunch, TheDocumentStartRunsTheUtilityWithItsArguments) {
    PrintDocument(nullptr);
    // /P"printer" /M"model" /R1 /L<help language>, as the program reads its line (the model INI
    // names the driver's model).
    EXPECT_EQ(Recorded(),
              "program TVK7K1Z1.exe\nprinter TAVL Office 5000\nmodel TAVL Office 5000\nmode 1\nlanguage us\nend\n");
}

TEST_F(UtilityLaunch, ThePrintMethodOrTheApplicationApiFlagWantsNoUtility) {
    const std::pair<uint16_t, LONG_PTR> cases[] = {{kSettingApiUseFlag, 1}, {kSettingPrnMethod, 5}, {kSettingPrnMethod, 7}};
    for (const auto& [setting, value] : cases) {
        std::vector<BYTE> devMode = DevModeWith(setting, value);
        ASSERT_FALSE(devMode.empty());
        PrintDocument(reinterpret_cast<const DEVMODEW*>(devMode.data()));
        EXPECT_EQ(Recorded(), "") << setting << " " << value;
    }
    // Another print method starts it.
    std::vector<BYTE> devMode = DevModeWith(kSettingPrnMethod, 1);
    PrintDocument(reinterpret_cast<const DEVMODEW*>(devMode.data()));
    EXPECT_NE(Recorded(), "");
}

}  // namespace
}  // namespace tavl::test
