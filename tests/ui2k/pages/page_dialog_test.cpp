// The page dialogs of the sample printer's sheets, driven as a user would: pages initialised on
// first show, the extra sheet button, OK, Cancel and Apply, the private page messages and help.
#include <gtest/gtest.h>

#include "common/model_tables/page_controls.inc"

#include <string>
#include <string_view>
#include <vector>

#include "common/context/context_cache.h"
#include "common/context/printer_context.h"
#include "common/devmode/devmode_layout.h"
#include "common/model_tables/page_lookup.h"
#include "common/resources/resource_dlls.h"
#include "common/settings/change_flags.h"
#include "machine_setup.h"
#include "platform/windows/commctrl.h"
#include "platform/dialogs/compstui.h"
#include "platform/windows/message_box_control.h"
#include "platform/windows/user_input_control.h"
#include "platform/base/win32.h"
#include "platform/windows/window_control.h"
#include "platform/windows/window_geometry.h"
#include "platform/windows/window_placement.h"
#include "platform/windows/winhelp.h"
#include "platform/windows/winhelp_control.h"
#include "support/test_machine.h"
#include "support/window_text.h"
#include "ui2k/controls/button_captions.h"
#include "ui2k/pages/page_dialog.h"
#include "ui2k/pages/page_messages.h"
#include "ui2k/sheets/property_sheets.h"

namespace tavl {
namespace {

// Bits 31, 30 and 23 of the context's change flags. The tests raise the first two as requests;
// once the next page has initialised, both are gone and bit 23 is set in their place.
constexpr uint32_t kAddSaveButton = 0x80000000u;
constexpr uint32_t kOkSavesNamed = 0x40000000u;
constexpr uint32_t kApplySavesPreset = 0x800000u;

// Installs the sample printer and runs its real document sheet. Tests pass a list of actions to
// RunDocumentSheet, and each action gets the sheet's window while the sheet is open. The static
// helpers go from that window to the current page, from there to the driver's context, and on to
// the texts and tabs the checks compare.
class PageDialogs : public ::testing::Test {
protected:
    void SetUp() override {
        std::string report;
        ASSERT_TRUE(setup::InstallSamplePrinter(report)) << report;
        ASSERT_TRUE(OpenPrinterW(const_cast<LPWSTR>(setup::kSamplePrinterName), &printer_, nullptr));
        // The buffer gets its full size before the header below takes its address. Resizing
        // output_ later could move the storage and leave document_ with a dangling device mode
        // pointer.
        output_.assign(GetDevModeBufferSize(), 0);
        document_ = {sizeof(DOCUMENTPROPERTYHEADER), 0, printer_, const_cast<LPWSTR>(setup::kSamplePrinterName),
                     nullptr, reinterpret_cast<DEVMODEW*>(output_.data()), 0, DM_OUT_BUFFER | DM_USER_DEFAULT};
        // The recorders outlive a single sheet, so they start empty here. The tests count message
        // boxes and help requests exactly.
        machine::ClearDialogActions();
        machine::ClearMessageBoxes();
        machine::ClearHelpRequests();
    }
    // The windows go before the context cache, since pages keep a pointer to their context in
    // DWLP_USER. The printer closes last, and only if SetUp got far enough to open it.
    void TearDown() override {
        machine::ClearDialogActions();
        machine::ClearMessageBoxes();
        machine::ClearHelpRequests();
        machine::DestroyThreadWindows();
        FlushContextCache(1);
        if (printer_) ClosePrinter(printer_);
    }

    // Runs the document sheet with the user's actions; the sheet's final Result.
    DWORD RunDocumentSheet(std::vector<machine::DialogAction> actions) {
        // 99 is neither CPSUI_OK (1) nor the 0 of a cancelled sheet, so a run that leaves the
        // result unwritten fails the caller's comparison.
        DWORD result = 99;
        machine::ScriptDialogActions(std::move(actions));
        // The return value only says that the sheet ran, so it is CPSUI_OK even when the user
        // cancels. The user's choice comes back through result.
        EXPECT_EQ(ui::CallCommonPropertySheetUI(nullptr, ui::RunDocumentPropertySheets,
                                                reinterpret_cast<LPARAM>(&document_), &result),
                  CPSUI_OK);
        return result;
    }
    // Ask again after each tab change: a handle taken earlier still names the page that was
    // current then.
    static HWND CurrentPage(HWND sheet) {
        return reinterpret_cast<HWND>(SendMessageW(sheet, PSM_GETCURRENTPAGEHWND, 0, 0));
    }
    // The page's dialog keeps its context in DWLP_USER. A context read from the first page also
    // serves to look up the records of the sheet's other pages.
    static PrinterContext* ContextOf(HWND page) {
        return reinterpret_cast<PrinterContext*>(GetWindowLongPtrW(page, DWLP_USER));
    }
    // A failed ASSERT leaves only this helper, and the calling action goes on. Pumping afterwards
    // lets the messages posted during the page's first show run, including its fit, so the caller
    // sees the finished page.
    static void ShowTab(HWND sheet, int index) {
        ASSERT_TRUE(machine::SelectTab(GetDlgItem(sheet, IDC_PROPSHEET_TABCONTROL), index));
        machine::PumpMessages();
    }
    // A string of the printer's language resource DLL.
    static std::u16string DriverString(PrinterContext* context, uint16_t id) {
        // If the load writes nothing, the zeroed buffer yields an empty string. Tests that compare
        // against a driver string assert first that it is not empty, so two missing texts cannot
        // pass as equal.
        WCHAR text[kScratchTextChars] = {};
        LoadDriverString(context, id, text, kScratchTextChars, ExpandValue::Yes);
        return text;
    }
    static std::u16string TextOf(HWND window) { return test::WindowText(window); }

    // Declared first, so it is constructed before the other members and destroyed after them.
    test::TestMachine machine_;
    HANDLE printer_ = nullptr;
    std::vector<BYTE> output_;
    DOCUMENTPROPERTYHEADER document_{};
};

// Each document page, when first shown, binds its window and its controls' windows, and is fitted
// (enabled, no longer initialising) once its posted fit has run.
TEST_F(PageDialogs, EachDocumentPageInitialisesItsControlsWhenFirstShown) {
    // The action runs inside the sheet's message loop, while RunDocumentSheet is still on the
    // stack, so capturing by reference is fine. The click on Cancel at its end is what closes the
    // sheet.
    RunDocumentSheet({[&](HWND sheet) {
        PrinterContext* context = ContextOf(CurrentPage(sheet));
        ASSERT_NE(context, nullptr);
        EXPECT_EQ(context->workArea->firstPageId, 1001);
        for (int tab = 0; tab < 4; ++tab) {
            ShowTab(sheet, tab);
            HWND window = CurrentPage(sheet);
            const PageRecord* page = FindPageByWindow(context, window);
            ASSERT_NE(page, nullptr) << tab;
            // Page ids follow the tab order: tab 0 is page 1001 and tab 3 is page 1004.
            EXPECT_EQ(page->pageId, 1001 + tab);
            EXPECT_EQ(context->currentPageId, page->pageId) << "PSN_SETACTIVE makes the page current";
            EXPECT_TRUE(IsWindowEnabled(window)) << page->pageId;
            EXPECT_EQ(context->workArea->pageInitialising, 0);
            for (int i = 0; i < page->controlCount; ++i) {
                const ControlRecord& control = page->controls[i];
                // Equality also covers a control the dialog does not contain: GetDlgItem then
                // gives null, and the record must hold null too.
                EXPECT_EQ(control.window, GetDlgItem(window, control.controlId)) << control.controlId;
            }
        }
        EXPECT_EQ(context->workArea->firstPageId, 1001) << "only the first page initialised runs the apply";
        SendMessageW(GetDlgItem(sheet, IDCANCEL), BM_CLICK, 0, 0);
    }});
}

// One way to end the sheet: the actions run in order, and result is what the sheet must report
// afterwards.
struct EndCase {
    const char* name;
    std::vector<machine::DialogAction> actions;
    DWORD result;
};

TEST_F(PageDialogs, OkCancelAndApplyThenCancelEndTheSheet) {
    // The inner lambda copies id, because it runs long after click has returned.
    auto click = [](int id) { return [id](HWND sheet) { SendMessageW(GetDlgItem(sheet, id), BM_CLICK, 0, 0); }; };
    auto apply = [](HWND sheet) { EXPECT_TRUE(SendMessageW(sheet, PSM_APPLY, 0, 0)); };
    // Posted rather than sent, so the page handles the command from the message loop after this
    // action has returned, not in the middle of it.
    auto pressOkFromPage = [](HWND sheet) {
        PostMessageW(CurrentPage(sheet), WM_COMMAND, ui::kPressSheetOk, 0);
    };
    // Cancel alone reports 0, but Cancel after an Apply reports CPSUI_OK, because the settings
    // already applied stand.
    const std::vector<EndCase> cases = {
        {"OK", {click(IDOK)}, CPSUI_OK},
        {"Cancel", {click(IDCANCEL)}, 0},
        {"Apply then Cancel", {apply, click(IDCANCEL)}, CPSUI_OK},
        {"the page presses OK", {pressOkFromPage}, CPSUI_OK},
    };
    for (const EndCase& c : cases) {
        EXPECT_EQ(RunDocumentSheet(c.actions), c.result) << c.name;
        machine::DestroyThreadWindows();
    }
}

// The change flags' bits 31 and 30 give the sheet a save-as-preset button left of OK, or relabel OK.
struct ButtonCase {
    // Raised on the open sheet before its second page is shown.
    uint32_t flags;
    bool extraButton;
    // The id the OK button answers to afterwards. Relabelling keeps the window and changes its id,
    // so looking up IDOK no longer finds it.
    int okId;
    uint16_t okText;  // string id; 0: OK keeps its text
};

TEST_F(PageDialogs, ChangeFlagsAddTheSaveButtonOrRelabelOk) {
    // Bit 31 adds a separate button only together with bit 30. Alone it turns OK itself into the
    // save-as button with text 372. Bit 30 gives OK the named-save command and text 373, with or
    // without bit 31.
    const std::vector<ButtonCase> cases = {
        {kAddSaveButton | kOkSavesNamed, true, ui::kSavePresetNamedCommand, 373},
        {kOkSavesNamed, false, ui::kSavePresetNamedCommand, 373},
        {kAddSaveButton, false, ui::kSavePresetAsCommand, 372},
        {0, false, IDOK, 0},
    };
    for (const ButtonCase& c : cases) {
        RunDocumentSheet({[&](HWND sheet) {
            PrinterContext* context = ContextOf(CurrentPage(sheet));
            HWND ok = GetDlgItem(sheet, IDOK);
            // Read before the flags are raised: in the row without flags, the expected text is the
            // one OK shows now.
            const std::u16string okText = c.okText ? DriverString(context, c.okText) : TextOf(ok);
            ASSERT_FALSE(okText.empty());
            RECT okBefore{};
            GetWindowRect(ok, &okBefore);
            RaiseChangeFlags(context, c.flags);
            ShowTab(sheet, 1);  // the next page initialised sees the flags
            HWND okNow = GetDlgItem(sheet, c.okId);
            ASSERT_EQ(okNow, ok) << c.flags;
            EXPECT_EQ(TextOf(ok), okText);
            // With bit 31 alone this id belongs to OK itself, so finding a window is not enough;
            // an extra button must also differ from OK.
            HWND extra = c.okId == IDOK ? nullptr : GetDlgItem(sheet, ui::kSavePresetAsCommand);
            EXPECT_EQ(extra != nullptr && extra != ok, c.extraButton) << c.flags;
            // Initialising the page consumes the two request bits, so a further page does not see
            // them again, and leaves bit 23 set if either was raised.
            EXPECT_EQ((GetChangeFlags(context) & kApplySavesPreset) != 0, c.flags != 0);
            EXPECT_EQ(GetChangeFlags(context) & (kAddSaveButton | kOkSavesNamed), 0u);
            if (c.flags) {
                RECT okAfter{};
                GetWindowRect(ok, &okAfter);
                // OK grows by a third with its right edge fixed, so the added width goes to the
                // left. A button 75 pixels wide becomes 75 * 4 / 3 = 100, and its left edge moves
                // 25 pixels.
                EXPECT_EQ(okAfter.right, okBefore.right);
                EXPECT_EQ(okAfter.right - okAfter.left, (okBefore.right - okBefore.left) * 4 / 3);
            }
            if (extra && c.extraButton) {
                RECT okRect{}, cancelRect{}, extraRect{};
                GetWindowRect(ok, &okRect);
                GetWindowRect(GetDlgItem(sheet, IDCANCEL), &cancelRect);
                GetWindowRect(extra, &extraRect);
                // The extra button stands as far left of the widened OK as OK stands left of
                // Cancel. With OK at 200 and Cancel at 310, it starts at 2 * 200 - 310 = 90.
                EXPECT_EQ(extraRect.left, 2 * okRect.left - cancelRect.left);
                EXPECT_EQ(extraRect.right - extraRect.left, okRect.right - okRect.left);
                EXPECT_EQ(TextOf(extra), DriverString(context, 372));
                EXPECT_EQ(GetWindowLongPtrW(extra, GWL_STYLE) & BS_DEFPUSHBUTTON, 0);
            }
            SendMessageW(GetDlgItem(sheet, IDCANCEL), BM_CLICK, 0, 0);
        }});
        machine::DestroyThreadWindows();
    }
}

// With OK relabelled to save a named preset, pressing OK without a name warns and keeps the sheet.
TEST_F(PageDialogs, SavingAPresetWithoutANameWarnsAndKeepsTheSheetOpen) {
    // Set only by the second action, so it stays false if the sheet closes before that action
    // runs.
    bool stillOpen = false;
    std::u16string noName;
    const DWORD result = RunDocumentSheet({
        [&](HWND sheet) {
            noName = DriverString(ContextOf(CurrentPage(sheet)), 10031);
            RaiseChangeFlags(ContextOf(CurrentPage(sheet)), kOkSavesNamed);
            ShowTab(sheet, 1);
            // Pressed through the sheet's message, because the relabelled OK button no longer has
            // the id IDOK.
            SendMessageW(sheet, PSM_PRESSBUTTON, PSBTN_OK, 0);
        },
        [&](HWND sheet) {
            stillOpen = IsWindow(sheet);
            SendMessageW(GetDlgItem(sheet, IDCANCEL), BM_CLICK, 0, 0);
        },
    });
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(result, 0u);
    ASSERT_FALSE(noName.empty());
    int warnings = 0;
    for (const machine::MessageBoxRecord& box : machine::RecordedMessageBoxes()) {
        // Other message boxes do not count; only the text of string 10031 is the warning meant
        // here.
        if (box.text != noName) continue;
        ++warnings;
        EXPECT_EQ(box.flags & MB_ICONMASK, MB_ICONWARNING);
    }
    EXPECT_EQ(warnings, 1) << "one warning: the apply stops at the first page";
}

// Message 0x8006 fits the page: a child beyond the client area scales everything into it, 3 pixels
// to spare.
TEST_F(PageDialogs, FitMessageScalesAnOversizedPageIntoItsClientArea) {
    RunDocumentSheet({[&](HWND sheet) {
        HWND page = CurrentPage(sheet);
        RECT client{};
        GetClientRect(page, &client);
        HWND wide = GetWindow(page, GW_CHILD);
        RECT before{};
        GetWindowRect(wide, &before);
        POINT origin{before.left, before.top};
        ScreenToClient(page, &origin);
        // Twice the client width puts the right edge outside the page wherever the child starts.
        // In a client area 400 wide, a child at x = 10 ends at 810, and the fit must bring that
        // edge to 397.
        MoveWindow(wide, origin.x, origin.y, 2 * client.right, before.bottom - before.top, FALSE);
        PostMessageW(page, ui::kFitPageToClient, 0, 0);
        machine::PumpMessages();
        // Scaling moves every child, not just the wide one, so each must end inside the margin on
        // both axes.
        for (HWND child = GetWindow(page, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
            RECT rect{};
            GetWindowRect(child, &rect);
            POINT bottomRight{rect.right, rect.bottom};
            ScreenToClient(page, &bottomRight);
            EXPECT_LE(bottomRight.x, client.right - 3);
            EXPECT_LE(bottomRight.y, client.bottom - 3);
        }
        RECT after{};
        GetWindowRect(wide, &after);
        POINT wideRight{after.right, after.bottom};
        ScreenToClient(page, &wideRight);
        EXPECT_EQ(wideRight.x, client.right - 3) << "the widest child ends at the available width";
        SendMessageW(GetDlgItem(sheet, IDCANCEL), BM_CLICK, 0, 0);
    }});
}

// An owner-drawn push button shows its caption-table text, or "..." when it has no row there. So each
// one without a row is laid out as a small "..." button behind the label that names what it opens
// (form DOTSBUTTON), and each with a row as a button that holds its own text.
TEST(PageButtonForms, AButtonThatShowsDotsStandsBehindItsLabel) {
// Expands to one check for each row of the control list. Only kind 21 rows in one of the two
// button forms take part. For these, the form must be DOTSBUTTON exactly when the caption table
// has no row for the id.
#define BUTTON_ROW(key, name, id, kind, help, hint, message, link, change, flags, form, ...)               \
    if (kind == 21 && (std::string_view(#form) == "OWNERBUTTON" || std::string_view(#form) == "DOTSBUTTON")) { \
        SCOPED_TRACE(#name);                                                                               \
        EXPECT_EQ(std::string_view(#form) == "DOTSBUTTON", FindButtonCaption(id) == 0);                   \
    }
// Builds the name of a page's control list from the page's name, so a page added to TAVL_PAGE_LIST
// is checked without a change here.
#define BUTTON_PAGE(page, name, ...) TAVL_CONTROLS_##name(BUTTON_ROW)
    TAVL_PAGE_LIST(BUTTON_PAGE)
#undef BUTTON_PAGE
#undef BUTTON_ROW
}

// Where the control list puts a control of the setup page: its template rectangle in dialog units.
RECT TemplateRectOnSetupPage(int id) {
    // Stays empty if the setup page's list has no control with this id.
    RECT found{};
// The list holds position and size, while a RECT holds edges: x 10, y 20, cx 60, cy 12 become {10,
// 20, 70, 32}.
#define FIND_ROW(key, name, control, kind, help, hint, message, link, change, flags, form, text, jptext, x, y, cx, cy) \
    if (control == id) found = {x, y, x + cx, y + cy};
    TAVL_CONTROLS_SETUP(FIND_ROW)
#undef FIND_ROW
    return found;
}

// A page whose controls lie inside it is not scaled: the drop-down combo boxes count with the height
// of their closed selection field, not of their lists, so the media-type combo stays where its
// template puts it, as tall as its field.
TEST_F(PageDialogs, APageWithDropDownCombosKeepsItsTemplateLayout) {
    RunDocumentSheet({[&](HWND sheet) {
        // Lets the fit posted at the page's first show run before anything is measured; otherwise
        // a wrong scaling could go unseen.
        machine::PumpMessages();
        HWND page = CurrentPage(sheet);
        HWND mediaType = GetDlgItem(page, 2003);
        ASSERT_NE(mediaType, nullptr);
        RECT rect{};
        GetWindowRect(mediaType, &rect);
        POINT topLeft{rect.left, rect.top};
        ScreenToClient(page, &topLeft);
        // MapDialogRect converts this rectangle to pixels in place, so it can be compared with the
        // window's position in the page's client area.
        RECT templated = TemplateRectOnSetupPage(2003);  // dialog units of the page's font
        ASSERT_TRUE(MapDialogRect(page, &templated));
        EXPECT_EQ(topLeft.x, templated.left);
        EXPECT_EQ(topLeft.y, templated.top);
        // Index -1 asks for the height of the selection field instead of a list item. The closed
        // combo is 6 pixels taller: a field of 15 gives a window of 21.
        EXPECT_EQ(rect.bottom - rect.top, SendMessageW(mediaType, CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0) + 6);
        SendMessageW(GetDlgItem(sheet, IDCANCEL), BM_CLICK, 0, 0);
    }});
}

// F1 on a control, the context menu on a control, and the page's own help.
TEST_F(PageDialogs, HelpRequestsNameTheControlAndItsHelpId) {
    RunDocumentSheet({[&](HWND sheet) {
        HWND page = CurrentPage(sheet);
        PrinterContext* context = ContextOf(page);
        const PageRecord* record = FindPageByWindow(context, page);
        ASSERT_NE(record, nullptr);
        // The first group box (kind 4) and the first combo box (kind 48) on the page stand for the
        // two ways a context menu or F1 finds its window.
        const ControlRecord* group = nullptr;
        const ControlRecord* combo = nullptr;
        for (int i = 0; i < record->controlCount; ++i) {
            const ControlRecord& control = record->controls[i];
            if (!group && control.kind == 4) group = &control;
            if (!combo && control.kind == 48) combo = &control;
        }
        ASSERT_TRUE(group && combo && combo->window && group->window);
        // Help skips hidden controls, so both are shown first, whatever state the page left them
        // in.
        ShowWindow(combo->window, SW_SHOW);
        ShowWindow(group->window, SW_SHOW);

        HELPINFO info{sizeof(HELPINFO), HELPINFO_WINDOW, combo->controlId, combo->window, 0, {}};
        // Called directly to see the procedure's own return value. Sent to the dialog, the message
        // would return the dialog's message result instead.
        EXPECT_EQ(ui::PageDialogProc(page, WM_HELP, 0, reinterpret_cast<LPARAM>(&info)), TRUE);
        SendMessageW(page, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(group->window), 0);
        ShowWindow(combo->window, SW_HIDE);
        SendMessageW(page, WM_HELP, 0, reinterpret_cast<LPARAM>(&info));  // a hidden control has no help
        SendMessageW(page, WM_COMMAND, IDHELP, 0);

        const std::vector<machine::HelpRequest> requests = machine::RecordedHelpRequests();
        // Four messages were sent, but the one for the hidden combo leaves no request.
        ASSERT_EQ(requests.size(), 3u);
        EXPECT_EQ(requests[0].window, combo->window);
        EXPECT_EQ(requests[0].command, HELP_WM_HELP);
        EXPECT_EQ(requests[0].pairs, (std::vector<std::pair<DWORD, DWORD>>{{combo->controlId, combo->helpId}}));
        EXPECT_EQ(requests[1].window, page) << "a group box's context menu belongs to the page";
        EXPECT_EQ(requests[1].command, HELP_CONTEXTMENU);
        EXPECT_EQ(requests[1].pairs, (std::vector<std::pair<DWORD, DWORD>>{{group->controlId, group->helpId}}));
        EXPECT_EQ(requests[2].command, HELP_CONTEXT);
        // The page's own help passes the page's string base as the help context number.
        EXPECT_EQ(requests[2].pairs[0].first, record->stringBase);
        EXPECT_FALSE(requests[2].file.empty());
        SendMessageW(GetDlgItem(sheet, IDCANCEL), BM_CLICK, 0, 0);
    }});
}

// One message as the page's dialog procedure would get it. The notifyCode counts only for
// WM_NOTIFY, and cleared says whether the guard must be gone afterwards.
struct GuardCase {
    UINT message;
    WPARAM wParam;
    UINT notifyCode;
    int force;
    bool cleared;
};

TEST_F(PageDialogs, ItemDialogGuardClearsAtButtonsSheetEndsOrWhenForced) {
    // No sheet is needed: a zeroed context with a work area is all this test hands to the guard.
    ContextWorkArea work{};
    PrinterContext context{};
    context.workArea = &work;
    // OK, Close, PSN_APPLY and PSN_RESET clear the guard unforced. An ordinary control's command,
    // a page activation or a paint leaves it, and with force set even a paint clears it.
    const std::vector<GuardCase> cases = {
        {WM_COMMAND, IDOK, 0, 0, true},          {WM_COMMAND, IDCLOSE, 0, 0, true},
        {WM_COMMAND, 2001, 0, 0, false},         {WM_NOTIFY, 0, PSN_APPLY, 0, true},
        {WM_NOTIFY, 0, PSN_RESET, 0, true},      {WM_NOTIFY, 0, PSN_SETACTIVE, 0, false},
        {WM_PAINT, 0, 0, 1, true},               {WM_PAINT, 0, 0, 0, false},
    };
    for (const GuardCase& c : cases) {
        // Only its address matters, as a non-null item pointer the guard can reset.
        int item = 0;
        work.itemDialogOpen = 1;
        work.itemDialogItem = &item;
        NMHDR header{nullptr, 0, c.notifyCode};
        ui::ResetItemDialogGuard(&context, c.message, c.wParam, reinterpret_cast<LPARAM>(&header), c.force);
        // Counts as cleared only when both the open flag and the item pointer are reset.
        EXPECT_EQ(work.itemDialogOpen == 0 && work.itemDialogItem == nullptr, c.cleared)
            << c.message << " " << c.wParam << " " << c.notifyCode;
    }
}

}  // namespace
}  // namespace tavl
