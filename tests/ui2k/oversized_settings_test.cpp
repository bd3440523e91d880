// A shared settings INI grown past the bound the driver reads: Printing Preferences tells the user
// as it opens, and the application's call still answers.
#include <string>
#include <vector>

#include "common/context/printer_context.h"
#include "common/devmode/devmode_layout.h"
#include "common/system/printer_paths.h"
#include "platform/windows/message_box_control.h"
#include "platform/windows/window_control.h"
#include "sample_printer_fixture.h"

namespace tavl::test {
namespace {

class OversizedSettings : public SamplePrinter {
protected:
    void TearDown() override {
        machine::ClearDialogActions();
        machine::ClearMessageBoxes();
        SamplePrinter::TearDown();
    }

    // Opens Printing Preferences and closes it; the sheet's answer.
    LONG OpenAndCancel() {
        HANDLE printer = nullptr;
        if (!OpenPrinterW(Name(), &printer, nullptr)) return -1;
        std::vector<BYTE> output(GetFullDevModeSize(), 0);
        machine::ScriptDialogActions({[](HWND sheet) { SendMessageW(GetDlgItem(sheet, IDCANCEL), BM_CLICK, 0, 0); }});
        const LONG answer = DocumentPropertiesW(nullptr, printer, Name(), reinterpret_cast<DEVMODEW*>(output.data()),
                                                nullptr, DM_IN_PROMPT | DM_OUT_BUFFER);
        ClosePrinter(printer);
        return answer;
    }
};

TEST_F(OversizedSettings, PrintingPreferencesTellsTheUserTheSharedSettingsAreRefused) {
    HANDLE printer = nullptr;
    ASSERT_TRUE(OpenPrinterW(Name(), &printer, nullptr));
    WCHAR ini[kPathChars] = {};
    ASSERT_TRUE(BuildSettingsIniPath(ini, kPathChars, 0, printer));
    ClosePrinter(printer);

    // As installed: no message.
    machine::ClearMessageBoxes();
    EXPECT_GT(OpenAndCancel(), 0);
    EXPECT_TRUE(machine::RecordedMessageBoxes().empty());

    // Grown a byte past the bound by another user.
    const std::string installed = machine_.ReadHostFile(ini);
    ASSERT_FALSE(installed.empty());
    std::string grown = installed + "[Grown]\r\nk=";
    grown += std::string((8u << 20) + 1 - grown.size() - 2, 'x') + "\r\n";
    ASSERT_TRUE(machine_.WriteHostFile(ini, grown));
    machine::ClearMessageBoxes();
    EXPECT_GT(OpenAndCancel(), 0);
    const std::vector<machine::MessageBoxRecord> shown = machine::RecordedMessageBoxes();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text.rfind(u"The file size exceeds the limit allowed", 0), 0u);
    // The file keeps every byte.
    EXPECT_TRUE(machine_.ReadHostFile(ini) == grown);
}

}  // namespace
}  // namespace tavl::test
