// The document and device sheets on the sample printer, driven through the common property-sheet
// interface the way a user would: open, look at the pages, press OK, Apply or Cancel.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/context/context_cache.h"
#include "common/context/printer_context.h"
#include "common/devmode/devmode_layout.h"
#include "machine_setup.h"
#include "printer_initialize.h"
#include "platform/windows/commctrl.h"
#include "platform/dialogs/compstui.h"
#include "platform/spooler/winddiui.h"
#include "platform/spooler/winspool.h"
#include "platform/windows/user_input_control.h"
#include "platform/base/win32.h"
#include "platform/windows/window_control.h"
#include "support/emulated_users.h"
#include "support/test_machine.h"
#include "support/window_text.h"
#include "ui2k/sheets/property_sheets.h"

namespace tavl {
namespace {

// Installs the sample printer for each test and keeps an open handle plus one ready header for
// each kind of sheet. Tests pass a header to Run with scripted actions that play the user, then
// check what those actions noted and the Result that came back.
class PropertySheets : public ::testing::Test {
protected:
    void SetUp() override {
        std::string report;
        ASSERT_TRUE(setup::InstallSamplePrinter(report)) << report;
        ASSERT_TRUE(OpenPrinterW(const_cast<LPWSTR>(setup::kSamplePrinterName), &printer_, nullptr));
        // Sized before document_ takes the buffer's address; resizing output_ later would leave
        // the header's output pointer dangling.
        output_.assign(GetDevModeBufferSize(), 0);
        // Filled by position: no input device mode (nullptr), output into output_, and a mode
        // asking for both the output and the user's defaults. Tests that need another mode change
        // fMode on this header.
        document_ = {sizeof(DOCUMENTPROPERTYHEADER), 0, printer_, const_cast<LPWSTR>(setup::kSamplePrinterName),
                     nullptr, reinterpret_cast<DEVMODEW*>(output_.data()), 0, DM_OUT_BUFFER | DM_USER_DEFAULT};
        device_ = {sizeof(DEVICEPROPERTYHEADER), 0, printer_, const_cast<LPWSTR>(setup::kSamplePrinterName)};
        machine::ClearDialogActions();
    }
    // Runs even when SetUp stopped at a failed assertion, hence the check on printer_. Leftover
    // windows go before the context cache is flushed, and the printer handle is closed last.
    void TearDown() override {
        machine::ClearDialogActions();
        machine::DestroyThreadWindows();
        FlushContextCache(1);
        if (printer_) ClosePrinter(printer_);
    }

    // Runs a sheet with the user's actions; the interface's answer, *result its final Result.
    LONG Run(PFNPROPSHEETUI sheet, void* header, std::vector<machine::DialogAction> actions, DWORD* result) {
        // The script has to be in place before the call, which comes back only once the sheet has
        // closed; an action that closes it must therefore be among those given.
        machine::ScriptDialogActions(std::move(actions));
        return ui::CallCommonPropertySheetUI(nullptr, sheet, reinterpret_cast<LPARAM>(header), result);
    }
    static void Click(HWND sheet, int id) { SendMessageW(GetDlgItem(sheet, id), BM_CLICK, 0, 0); }
    static int TabCount(HWND sheet) {
        return static_cast<int>(SendMessageW(GetDlgItem(sheet, IDC_PROPSHEET_TABCONTROL), TCM_GETITEMCOUNT, 0, 0));
    }
    static std::u16string TextOf(HWND window) { return test::WindowText(window); }
    // An entry of the printer's installed interface DLL, as the spooler calls it; the library stays
    // loaded, as in an application.
    PFNPROPSHEETUI InstalledEntry(const char* name) {
        DWORD needed = 0;
        // Asked without a buffer, the call fails but stores the byte count the second call needs.
        GetPrinterDriverW(printer_, nullptr, 2, nullptr, 0, &needed);
        // Serves as raw bytes, not text: a DRIVER_INFO_2W at the front with the strings it points
        // to behind it. pConfigFile lies inside this buffer, so the buffer must live until
        // LoadLibraryW has read the path.
        std::string driver(needed, '\0');
        if (!GetPrinterDriverW(printer_, nullptr, 2, reinterpret_cast<LPBYTE>(driver.data()), needed, &needed)) {
            return nullptr;
        }
        HMODULE library = LoadLibraryW(reinterpret_cast<const DRIVER_INFO_2W*>(driver.data())->pConfigFile);
        return library ? reinterpret_cast<PFNPROPSHEETUI>(GetProcAddress(library, name)) : nullptr;
    }

    // Declared first, so it is destroyed after the other members.
    test::TestMachine machine_;
    HANDLE printer_ = nullptr;
    std::vector<BYTE> output_;
    DOCUMENTPROPERTYHEADER document_{};
    DEVICEPROPERTYHEADER device_{};
};

TEST_F(PropertySheets, DocumentSheetShowsTheDocumentPagesAndOkReportsOk) {
    int tabs = 0;
    std::u16string caption;
    HWND firstPage = nullptr;
    // 99 is none of the answers the tests expect, so a Result that was never written cannot pass
    // for one.
    DWORD result = 99;
    const LONG answer = Run(ui::RunDocumentPropertySheets, &document_,
                            {[&](HWND sheet) {
                                tabs = TabCount(sheet);
                                caption = TextOf(sheet);
                                // Read while the sheet is open, since the windows are gone once
                                // Run returns; the expectations below work on these copies.
                                firstPage = reinterpret_cast<HWND>(SendMessageW(sheet, PSM_GETCURRENTPAGEHWND, 0, 0));
                                EXPECT_EQ(GetDlgItem(sheet, ID_APPLY_NOW), nullptr) << "the sheet has no Apply button";
                                Click(sheet, IDOK);
                            }},
                            &result);
    EXPECT_EQ(answer, CPSUI_OK);
    EXPECT_EQ(result, static_cast<DWORD>(CPSUI_OK));
    EXPECT_EQ(tabs, 4) << "one page per document page record (1001-1004)";
    EXPECT_EQ(caption, std::u16string(u"Properties for ") + setup::kSamplePrinterName);
    EXPECT_NE(firstPage, nullptr);
}

// A printer just installed (added, then initialised by its driver as the spooler does) offers the
// model's presets on every page with the preset choice (setup, paper, layout), the first one,
// Standard, in use: the presets the install wrote are read by the user who opens the sheet, the
// installing administrator or a standard user.
TEST_F(PropertySheets, AFreshPrinterOffersItsPresetsOnEveryPageWithTheChoice) {
    constexpr int kPresetChoice = 2023;
    // What one page's preset list showed, copied out while its window exists: the rows in order
    // and the index of the selected one.
    struct Shown {
        std::vector<std::u16string> names;
        LRESULT selected = CB_ERR;
    };
    std::string report;
    ASSERT_TRUE(setup::InitializePrinter(setup::kSamplePrinterName, report)) << report;
    // Taken from the installed interface DLL rather than called as ui::RunDocumentPropertySheets,
    // so the presets are read through the driver that was installed.
    const PFNPROPSHEETUI documentSheets = InstalledEntry("DrvDocumentPropertySheets");
    ASSERT_NE(documentSheets, nullptr);
    ASSERT_TRUE(test::CreateProfiles({test::kAlice}));
    // The list is built once, before the first ActAs, so its first entry is the user who installed
    // the printer and its second is Alice.
    for (const machine::User& user : {machine::GetCurrentUser(), test::kAlice}) {
        SCOPED_TRACE(std::string(user.name.begin(), user.name.end()));
        test::ActAs(user);
        std::vector<Shown> pages;
        machine::ScriptDialogActions({[&](HWND sheet) {
            for (int tab = 0; tab < TabCount(sheet); ++tab) {
                // The tab must be selected first, because PSM_GETCURRENTPAGEHWND answers only for
                // the page now showing.
                machine::SelectTab(GetDlgItem(sheet, IDC_PROPSHEET_TABCONTROL), tab);
                machine::PumpMessages();
                HWND page = reinterpret_cast<HWND>(SendMessageW(sheet, PSM_GETCURRENTPAGEHWND, 0, 0));
                HWND combo = GetDlgItem(page, kPresetChoice);
                // A page without the control adds no entry, so pages counts only those that carry
                // the choice: three out of the sheet's four.
                if (!combo) continue;
                Shown shown;
                const LRESULT count = SendMessageW(combo, CB_GETCOUNT, 0, 0);
                for (LRESULT i = 0; i < count; ++i) {
                    // CB_GETLBTEXT takes no buffer length, so a preset name has to fit in 63
                    // characters and its terminator.
                    WCHAR text[64] = {};
                    SendMessageW(combo, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
                    shown.names.emplace_back(text);
                }
                shown.selected = SendMessageW(combo, CB_GETCURSEL, 0, 0);
                pages.push_back(shown);
            }
            Click(sheet, IDCANCEL);
        }});
        DWORD result = 0;
        CommonPropertySheetUIW(nullptr, documentSheets, reinterpret_cast<LPARAM>(&document_), &result);
        // Stops here if too few pages were seen; with an empty list the loop below would check
        // nothing and pass. This also catches a sheet that never opened, as the interface's answer
        // is not looked at.
        ASSERT_EQ(pages.size(), 3u) << "the setup, paper and layout pages carry the choice";
        for (const Shown& shown : pages) {
            EXPECT_EQ(shown.names, (std::vector<std::u16string>{u"Standard", u"Black and white"}));
            EXPECT_EQ(shown.selected, 0);
        }
    }
}

// Two answers are told apart: the interface returns CPSUI_OK because it ran the sheet, while
// Result says how the user left it. Apply leaves the sheet open, so in the second run the next
// action cancels that same sheet.
TEST_F(PropertySheets, DocumentSheetCancelledReportsNothingButAfterApplyReportsOk) {
    DWORD result = 99;
    EXPECT_EQ(Run(ui::RunDocumentPropertySheets, &document_, {[](HWND sheet) { Click(sheet, IDCANCEL); }}, &result),
              CPSUI_OK);
    EXPECT_EQ(result, 0u) << "a plain cancel";

    result = 99;
    EXPECT_EQ(Run(ui::RunDocumentPropertySheets, &document_,
                  {[](HWND sheet) { SendMessageW(sheet, PSM_APPLY, 0, 0); }, [](HWND sheet) { Click(sheet, IDCANCEL); }},
                  &result),
              CPSUI_OK);
    EXPECT_EQ(result, static_cast<DWORD>(CPSUI_OK)) << "cancelled after Apply keeps the applied device mode";
}

// Apply cannot write the output device mode (the sheet's own device mode is made one of no layout
// the driver writes, as a failing write stands for), then the user cancels: the caller holds no
// device mode of the applied settings, so the sheet answers the failure, never OK. A later Apply
// that writes it answers OK again.
TEST_F(PropertySheets, DocumentSheetCancelledAfterAFailedApplyReportsTheFailure) {
    // Makes an action that presses Apply with the output writable or not. The flag is captured by
    // value because the action runs long after this call has ended.
    const auto applyWith = [](bool writable) {
        return [writable](HWND sheet) {
            HWND page = reinterpret_cast<HWND>(SendMessageW(sheet, PSM_GETCURRENTPAGEHWND, 0, 0));
            // The page keeps its PrinterContext in DWLP_USER, which gives the test the sheet's
            // live device mode to alter in place.
            auto* context = reinterpret_cast<PrinterContext*>(GetWindowLongPtrW(page, DWLP_USER));
            ASSERT_NE(context, nullptr);
            auto* own = reinterpret_cast<DEVMODEW*>(context->devMode->bytes);
            const WORD extra = own->dmDriverExtra;
            if (!writable) own->dmDriverExtra = 1;
            SendMessageW(sheet, PSM_APPLY, 0, 0);
            // SendMessageW returns only after Apply has been handled, so the size is put back too
            // late to rescue that Apply but in time for the next one on the same sheet.
            own->dmDriverExtra = extra;
        };
    };
    struct Case {
        const char* name;
        std::vector<bool> applies;  // whether each Apply can write the output
        LONG_PTR result;
    };
    // The last Apply decides: a later write makes up for a failure, and a later failure overrides
    // an earlier write.
    const Case cases[] = {
        {"the only Apply fails", {false}, ERR_CPSUI_GETLASTERROR},
        {"a failed Apply, then one that writes", {false, true}, CPSUI_OK},
        {"an Apply that writes, then one that fails", {true, false}, ERR_CPSUI_GETLASTERROR},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        std::vector<machine::DialogAction> actions;
        for (bool writable : row.applies) actions.push_back(applyWith(writable));
        actions.push_back([](HWND sheet) { Click(sheet, IDCANCEL); });
        DWORD result = 99;
        EXPECT_EQ(Run(ui::RunDocumentPropertySheets, &document_, std::move(actions), &result), CPSUI_OK);
        // Result is an unsigned DWORD, while ERR_CPSUI_GETLASTERROR is -1. 0xFFFFFFFF goes through
        // LONG to become -1 again; widened directly to a 64-bit LONG_PTR it would be 4294967295
        // and never match.
        EXPECT_EQ(static_cast<LONG_PTR>(static_cast<LONG>(result)), row.result);
        // Flushed between rows as TearDown does between tests, so that a row does not start from
        // the context of the row before it.
        FlushContextCache(1);
    }
}

TEST_F(PropertySheets, DeviceSheetShowsTheDevicePage) {
    int tabs = 0;
    DWORD result = 99;
    EXPECT_EQ(Run(ui::RunDevicePropertySheets, &device_,
                  {[&](HWND sheet) {
                      tabs = TabCount(sheet);
                      Click(sheet, IDOK);
                  }},
                  &result),
              CPSUI_OK);
    EXPECT_EQ(tabs, 1);
    EXPECT_EQ(result, static_cast<DWORD>(CPSUI_OK));
}

// Calls the sheet procedures directly, without the common interface. The info is zeroed and never
// went through a successful PROPSHEETUI_REASON_INIT, so no context hangs on it, and each of the
// three reasons must answer -1.
TEST_F(PropertySheets, ReasonsWithoutAContextAndGetIconFail) {
    PROPSHEETUI_INFO info{};
    info.cbSize = sizeof info;
    info.lParamInit = reinterpret_cast<LPARAM>(&document_);
    for (WORD reason : {PROPSHEETUI_REASON_GET_INFO_HEADER, PROPSHEETUI_REASON_DESTROY, PROPSHEETUI_REASON_GET_ICON}) {
        info.Reason = reason;
        EXPECT_EQ(ui::RunDocumentPropertySheets(&info, 0), -1) << reason;
        // Each procedure reads lParamInit as its own header type, so the header is swapped before
        // the device call and swapped back for the next round.
        info.lParamInit = reinterpret_cast<LPARAM>(&device_);
        EXPECT_EQ(ui::RunDevicePropertySheets(&info, 0), -1) << reason;
        info.lParamInit = reinterpret_cast<LPARAM>(&document_);
    }
    info.lParamInit = 0;
    info.Reason = PROPSHEETUI_REASON_INIT;
    EXPECT_EQ(ui::RunDocumentPropertySheets(&info, 0), -1) << "no header";
}

// A null info selects the path that shows no sheet. With fMode 0 the call only reports the size,
// both as its answer and in cbOut; with DM_OUT_BUFFER it answers 1. The second call reuses the
// header with the cbOut the first one stored.
TEST_F(PropertySheets, SilentPathWithoutModeAnswersTheFullSize) {
    document_.fMode = 0;
    EXPECT_EQ(ui::RunDocumentPropertySheets(nullptr, reinterpret_cast<LPARAM>(&document_)),
              static_cast<LONG>(GetFullDevModeSize()));
    EXPECT_EQ(document_.cbOut, GetFullDevModeSize());
    document_.fMode = DM_OUT_BUFFER;
    EXPECT_EQ(ui::RunDocumentPropertySheets(nullptr, reinterpret_cast<LPARAM>(&document_)), 1);
}

}  // namespace
}  // namespace tavl
