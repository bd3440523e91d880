// The status window: made from the language DLL's dialog 4000, owned by the active window,
// captioned with the printer name and showing a driver string.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "common/system/printer_paths.h"
#include "common/resources/resource_dlls.h"
#include "common/resources/status_dialog.h"
#include "common/fixtures/driver_context_fixture.h"
#include "platform/windows/window_control.h"

namespace tavl {
namespace {

constexpr uint16_t kGettingPrinterInfo = 7001;
constexpr uint16_t kUserSize1String = 109;  // a string that carries its current value

// Each test gets a fresh context in which the language DLL is not yet in place, so a test that
// wants a window calls InstallLanguageDll first.
class StatusDialogTest : public ::testing::Test {
protected:
    // The first test leaves its application window open, while the later ones expect no owner and
    // no active window, so windows must not outlive the test that made them.
    void TearDown() override { machine::DestroyThreadWindows(); }

    // Puts the built language DLL where the context looks for it.
    void InstallLanguageDll() {
        const std::u16string path = GetLanguageResourceDllPath(fixture_.Context());
        std::ifstream in(std::string(TAVL_BINARY_DIR) + "/package/TVK7K1us.DLL", std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        // A failed ASSERT leaves only this helper; the calling test goes on and then meets its own
        // check of the window.
        ASSERT_TRUE(fixture_.Machine().WriteHostFile(path, bytes.str())) << Utf8FromWide(path);
    }

    static std::u16string MessageOf(HWND window) {
        WCHAR text[256];
        GetDlgItemTextW(window, 5005, text, 256);
        return text;
    }

    test::DriverContext fixture_;
};

TEST_F(StatusDialogTest, OpensOwnedByTheActiveWindowWithNameAndText) {
    InstallLanguageDll();
    HWND application = CreateWindowExW(0, u"Static", u"Application", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10,
                                       nullptr, nullptr, nullptr, nullptr);
    // The owner check below means something only if this window really is the active one when the
    // dialog is opened.
    ASSERT_EQ(GetActiveWindow(), application);

    HWND status = OpenStatusDialog(fixture_.Context(), kGettingPrinterInfo);
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(GetWindow(status, GW_OWNER), application);
    EXPECT_EQ(GetWindowLongPtrW(status, DWLP_DLGPROC), 0);  // no procedure of its own
    WCHAR caption[64];
    GetWindowTextW(status, caption, 64);
    EXPECT_EQ(std::u16string(caption), u"Office Copier");
    EXPECT_EQ(MessageOf(status), u"Getting the printer's information...");
    // Opening leaves the loaded string in the work area's scratch text too, so whatever was there
    // before is overwritten.
    EXPECT_EQ(std::u16string(fixture_.WorkArea().scratchText), u"Getting the printer's information...");

    CloseStatusDialog(status);
    EXPECT_FALSE(IsWindow(status));
    // Closing the owned window must hand activation back to its owner.
    EXPECT_EQ(GetActiveWindow(), application);
    CloseStatusDialog(nullptr);  // nothing to close
}

TEST_F(StatusDialogTest, TextCarriesItsValueAndAMissingOwnerIsNone) {
    InstallLanguageDll();
    // The same string is loaded with and without its value. The two must differ, or the match with
    // the dialog's text would not show that the value was filled in.
    WCHAR expanded[kScratchTextChars];
    LoadDriverString(fixture_.Context(), kUserSize1String, expanded, kScratchTextChars, ExpandValue::Yes);
    WCHAR plain[kScratchTextChars];
    LoadDriverString(fixture_.Context(), kUserSize1String, plain, kScratchTextChars, ExpandValue::No);

    HWND status = OpenStatusDialog(fixture_.Context(), kUserSize1String);
    ASSERT_NE(status, nullptr);
    // This test creates no application window, so there is no active window to become the owner.
    EXPECT_EQ(GetWindow(status, GW_OWNER), nullptr);
    EXPECT_EQ(MessageOf(status), std::u16string(expanded));
    EXPECT_NE(std::u16string(expanded), std::u16string(plain));
    CloseStatusDialog(status);
}

TEST_F(StatusDialogTest, NoWindowWithoutTheLanguageDllAndOneOnceItIsThere) {
    EXPECT_EQ(OpenStatusDialog(fixture_.Context(), kGettingPrinterInfo), nullptr);
    // The failed opening must not leave a half-made window behind. The same context is then used
    // again, which shows that the failure is not remembered.
    EXPECT_EQ(GetActiveWindow(), nullptr);
    InstallLanguageDll();
    HWND status = OpenStatusDialog(fixture_.Context(), kGettingPrinterInfo);
    EXPECT_NE(status, nullptr);
    CloseStatusDialog(status);
}

}  // namespace
}  // namespace tavl
