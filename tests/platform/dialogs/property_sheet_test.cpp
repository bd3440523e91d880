// Property sheets over the language DLL's page templates: pages made on first view, the PSN_
// notifications of OK, Apply and Cancel, PSM_ messages from the pages, and the common property-sheet
// interface's reasons.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/windows/commctrl.h"
#include "platform/dialogs/compstui.h"
#include "platform/machine/machine_control.h"
#include "platform/windows/user_input_control.h"
#include "platform/base/win32.h"
#include "platform/windows/window_control.h"
#include "support/language_dlls.h"
#include "support/window_text.h"
#include "support/test_machine.h"
#include "support/built_files.h"

namespace tavl {
namespace {

using test::kEnglishDll;

// Runs property sheets whose pages come from the language DLL and whose user is a list of scripted
// actions, then compares what the pages logged with the expected order. RunSheet makes both pages,
// queues the actions and stays in PropertySheetW until the sheet ends; meanwhile
// RecordingPageProcedure logs each notification and answers it from values the test has set. The
// last two tests enter through CommonPropertySheetUIW, where RecordingSheetUi adds the pages and
// logs the reasons. Logs and answers are statics shared by all of these, so they are reset before
// a run is compared.
constexpr WORD kSetupPage = 1001;
constexpr WORD kPaperPage = 1002;

// What the pages saw: page template id and notification code, in order.
struct PageEvent {
    WORD page;
    UINT code;
    // For PSN_APPLY this is TRUE when OK is closing the sheet and FALSE when Apply leaves it open.
    LPARAM lParam;
    // Lets a test compare a whole log with one EXPECT_EQ.
    bool operator==(const PageEvent&) const = default;
};
// A shared static, because the page procedure is a plain function that cannot reach the fixture.
std::vector<PageEvent>& PageEvents() {
    static std::vector<PageEvent> events;
    return events;
}
// What the pages answer to PSN_APPLY and PSN_QUERYCANCEL.
LRESULT& ApplyAnswer() {
    static LRESULT answer = PSNRET_NOERROR;
    return answer;
}
// TRUE refuses the cancel and FALSE lets it go ahead.
LRESULT& QueryCancelAnswer() {
    static LRESULT answer = FALSE;
    return answer;
}

// Follows the PROPSHEETPAGEW pointer that RecordingPageProcedure keeps in DWLP_USER and takes the
// id back out of pszTemplate, where MAKEINTRESOURCEW packed it. Gives 0 for a window that has no
// pointer stored yet.
WORD PageIdOf(HWND page) {
    const auto* description = reinterpret_cast<const PROPSHEETPAGEW*>(GetWindowLongPtrW(page, DWLP_USER));
    return description ? static_cast<WORD>(reinterpret_cast<ULONG_PTR>(description->pszTemplate)) : 0;
}

INT_PTR RecordingPageProcedure(HWND page, UINT message, WPARAM, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        // Has to come before PageIdOf, which reads this slot; otherwise the event would be logged
        // with page 0.
        SetWindowLongPtrW(page, DWLP_USER, lParam);
        PageEvents().push_back({PageIdOf(page), WM_INITDIALOG, 0});
        return TRUE;
    }
    if (message != WM_NOTIFY) return FALSE;
    const auto* notification = reinterpret_cast<const PSHNOTIFY*>(lParam);
    PageEvents().push_back({PageIdOf(page), notification->hdr.code, notification->lParam});
    LRESULT answer = 0;
    if (notification->hdr.code == PSN_APPLY) answer = ApplyAnswer();
    if (notification->hdr.code == PSN_QUERYCANCEL) answer = QueryCancelAnswer();
    // The return value of a dialog procedure only says that the message was handled. The answer
    // itself travels through DWLP_MSGRESULT, and it is 0 for notifications other than the two
    // above.
    SetWindowLongPtrW(page, DWLP_MSGRESULT, answer);
    return TRUE;
}

// Gives each test its own machine, with the language DLL loaded and the log and the answers back
// at their defaults.
class PropertySheetTest : public ::testing::Test {
protected:
    void SetUp() override {
        PageEvents().clear();
        ApplyAnswer() = PSNRET_NOERROR;
        QueryCancelAnswer() = FALSE;
        machine::ClearDialogActions();
        // The DLL must be on the machine before LoadLibraryExW below can open it.
        ASSERT_TRUE(machine_.WriteHostFile(kEnglishDll, test::ReadBuiltFile("TVK7K1us.DLL")));
        // Loaded for its resources alone; the handle becomes the hInstance of the page templates.
        language_ = LoadLibraryExW(kEnglishDll, nullptr, LOAD_LIBRARY_AS_DATAFILE);
        ASSERT_NE(language_, nullptr);
    }
    void TearDown() override {
        machine::ClearDialogActions();
        // Takes away windows a failed test may have left, before the library with their templates
        // is freed.
        machine::DestroyThreadWindows();
        FreeLibrary(language_);
    }

    HPROPSHEETPAGE MakePage(WORD id) {
        PROPSHEETPAGEW page{};
        // The version 1 size keeps the members added later, such as the header titles, out of use.
        page.dwSize = PROPSHEETPAGEW_V1_SIZE;
        page.dwFlags = PSP_HASHELP;
        page.hInstance = language_;
        page.pszTemplate = MAKEINTRESOURCEW(id);
        page.pfnDlgProc = RecordingPageProcedure;
        return CreatePropertySheetPageW(&page);
    }
    // Returns the result of PropertySheetW: 1 in these tests once something has been applied, 0
    // for a cancel without that. The actions run while the call is in progress, one after another,
    // so they may capture the test's locals by reference. If the list runs out with the sheet
    // still open, the sheet is cancelled.
    INT_PTR RunSheet(std::vector<machine::DialogAction> actions, DWORD flags = 0) {
        // Made anew for each run, because a sheet destroys its pages when it ends and a second run
        // could not use the old handles.
        pages_ = {MakePage(kSetupPage), MakePage(kPaperPage)};
        PROPSHEETHEADERW header{};
        header.dwSize = sizeof header;
        header.dwFlags = flags;
        header.pszCaption = u"Sample";
        header.nPages = 2;
        // The flags never include PSH_PROPSHEETPAGE, so the header is read as an array of handles
        // and not of page structures.
        header.phpage = pages_.data();
        machine::ScriptDialogActions(std::move(actions));
        return PropertySheetW(&header);
    }
    // The click is sent, so its effects can be checked on the next line.
    static void Click(HWND sheet, int id) { SendMessageW(GetDlgItem(sheet, id), BM_CLICK, 0, 0); }
    static HWND CurrentPage(HWND sheet) {
        return reinterpret_cast<HWND>(SendMessageW(sheet, PSM_GETCURRENTPAGEHWND, 0, 0));
    }

    test::TestMachine machine_;
    HMODULE language_ = nullptr;
    std::vector<HPROPSHEETPAGE> pages_;
};

TEST_F(PropertySheetTest, OkAppliesEveryPageMadeAndEndsTheSheet) {
    HWND seenPage = nullptr;
    std::u16string caption;
    const INT_PTR result = RunSheet({[&](HWND sheet) {
        seenPage = CurrentPage(sheet);
        WCHAR text[64] = {};
        GetWindowTextW(sheet, text, 64);
        caption = text;
        HWND tabs = reinterpret_cast<HWND>(SendMessageW(sheet, PSM_GETTABCONTROL, 0, 0));
        // Both tabs are there although only the first page has been made.
        EXPECT_EQ(SendMessageW(tabs, TCM_GETITEMCOUNT, 0, 0), 2);
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(sheet, ID_APPLY_NOW))) << "nothing changed yet";
        EXPECT_NE(GetDlgItem(seenPage, 2023), nullptr) << "the page's controls come from its template";
        Click(sheet, IDOK);
    }}, PSH_PROPTITLE);
    EXPECT_EQ(result, 1);
    EXPECT_EQ(caption, u"Properties for Sample");
    // OK first asks the current page whether it can be left, then applies. TRUE in the last event
    // marks an OK that closes the sheet.
    EXPECT_EQ(PageEvents(), (std::vector<PageEvent>{{kSetupPage, WM_INITDIALOG, 0},
                                                    {kSetupPage, PSN_SETACTIVE, 0},
                                                    {kSetupPage, PSN_KILLACTIVE, 0},
                                                    {kSetupPage, PSN_APPLY, TRUE}}))
        << "the paper page was never shown, so it was never made";
    EXPECT_FALSE(IsWindow(seenPage));
}

TEST_F(PropertySheetTest, ChangingTabsMakesTheNextPageAndApplyReachesBoth) {
    const INT_PTR result = RunSheet({[&](HWND sheet) {
                                         HWND tabs = GetDlgItem(sheet, IDC_PROPSHEET_TABCONTROL);
                                         // Selecting the tab makes the paper page and changes the
                                         // current page, so CurrentPage must be asked again
                                         // afterwards.
                                         ASSERT_TRUE(machine::SelectTab(tabs, 1));
                                         EXPECT_EQ(PageIdOf(CurrentPage(sheet)), kPaperPage);
                                         // Apply is enabled by a page reporting a change under its
                                         // own window handle.
                                         SendMessageW(sheet, PSM_CHANGED, reinterpret_cast<WPARAM>(CurrentPage(sheet)), 0);
                                         EXPECT_TRUE(IsWindowEnabled(GetDlgItem(sheet, ID_APPLY_NOW)));
                                         // Drops the events of making and changing pages, so the
                                         // comparison starts at the click on Apply.
                                         PageEvents().clear();
                                         Click(sheet, ID_APPLY_NOW);
                                         EXPECT_FALSE(IsWindowEnabled(GetDlgItem(sheet, ID_APPLY_NOW)));
                                     },
                                     [](HWND sheet) { Click(sheet, IDCANCEL); }});
    EXPECT_EQ(result, 1) << "cancelled after an apply";
    // PSN_KILLACTIVE and PSN_QUERYCANCEL go to the current page, here the paper page, while
    // PSN_APPLY and PSN_RESET reach both pages in tab order. FALSE shows that the sheet stays open
    // after Apply, which is why a second action is needed to cancel it.
    EXPECT_EQ(PageEvents(), (std::vector<PageEvent>{{kPaperPage, PSN_KILLACTIVE, 0},
                                                    {kSetupPage, PSN_APPLY, FALSE},
                                                    {kPaperPage, PSN_APPLY, FALSE},
                                                    {kPaperPage, PSN_QUERYCANCEL, 0},
                                                    {kSetupPage, PSN_RESET, 0},
                                                    {kPaperPage, PSN_RESET, 0}}));
}

TEST_F(PropertySheetTest, RefusalsKeepTheSheetOpen) {
    ApplyAnswer() = PSNRET_INVALID_NOCHANGEPAGE;
    QueryCancelAnswer() = TRUE;
    bool stillOpen = false;
    // Three turns: an OK the page refuses, a Cancel it refuses, and a Cancel it allows once the
    // answer is changed. The refused OK does not count as an apply, so the result is 0.
    const INT_PTR result = RunSheet({[](HWND sheet) { Click(sheet, IDOK); },
                                     [](HWND sheet) { Click(sheet, IDCANCEL); },
                                     [&](HWND sheet) {
                                         stillOpen = IsWindowVisible(sheet);
                                         QueryCancelAnswer() = FALSE;
                                         Click(sheet, IDCANCEL);
                                     }});
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(result, 0) << "cancelled without an apply";
}

// PSM_CANCELTOCLOSE, as documented: OK reads "Close" and Cancel is disabled (its text stays).
TEST_F(PropertySheetTest, CancelToCloseRelabelsOkAndDisablesCancel) {
    RunSheet({[](HWND sheet) {
        const std::u16string cancelBefore = test::WindowText(GetDlgItem(sheet, IDCANCEL));
        SendMessageW(sheet, PSM_CANCELTOCLOSE, 0, 0);
        EXPECT_EQ(test::WindowText(GetDlgItem(sheet, IDOK)), u"Close");
        EXPECT_EQ(test::WindowText(GetDlgItem(sheet, IDCANCEL)), cancelBefore);
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(sheet, IDCANCEL)));
        EXPECT_TRUE(IsWindowEnabled(GetDlgItem(sheet, IDOK)));
        // Cancel is disabled by now, so the sheet ends through the button that reads Close, whose
        // id is still IDOK.
        Click(sheet, IDOK);
    }});
}

// The sheet's own buttons speak the user's language, as the common controls of that language name
// them: English on an English machine, Japanese on a Japanese one (also "Close" after
// PSM_CANCELTOCLOSE); a language without texts of its own gets the English ones.
TEST_F(PropertySheetTest, TheButtonsSpeakTheUsersLanguage) {
    const struct {
        LCID lcid;
        std::vector<std::u16string> buttons;  // OK, Cancel, Apply, Help, then OK after PSM_CANCELTOCLOSE
    } cases[] = {
        {0x0409, {u"OK", u"Cancel", u"&Apply", u"Help", u"Close"}},
        {0x0411, {u"OK", u"\u30ad\u30e3\u30f3\u30bb\u30eb", u"\u9069\u7528(&A)", u"\u30d8\u30eb\u30d7",
                  u"\u9589\u3058\u308b"}},
        {0x0407, {u"OK", u"Cancel", u"&Apply", u"Help", u"Close"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lcid);
        // Set before the sheet is made, since its buttons take their texts from this setting.
        machine::SetUserDefaultLcid(c.lcid);
        std::vector<std::u16string> shown;
        RunSheet({[&](HWND sheet) {
                     // The ids follow the order of the expected list, so everything read can be
                     // compared as one vector. There is a Help button to read because the sheet
                     // runs with PSH_HASHELP.
                     for (int id : {IDOK, IDCANCEL, ID_APPLY_NOW, IDHELP}) shown.push_back(test::WindowText(GetDlgItem(sheet, id)));
                     SendMessageW(sheet, PSM_CANCELTOCLOSE, 0, 0);
                     shown.push_back(test::WindowText(GetDlgItem(sheet, IDOK)));
                     Click(sheet, IDOK);
                 }},
                 PSH_HASHELP);
        EXPECT_EQ(shown, c.buttons);
    }
    // Puts English back after the last case.
    machine::SetUserDefaultLcid(0x0409);
}

TEST_F(PropertySheetTest, PressButtonIsPostedAndAnUnscriptedSheetIsCancelled) {
    EXPECT_EQ(RunSheet({[](HWND sheet) { SendMessageW(sheet, PSM_PRESSBUTTON, PSBTN_OK, 0); }}), 1);
    // Both runs log to the same vector, so the events of the first are dropped.
    PageEvents().clear();
    // With no action queued, no button would ever be pressed; the sheet cancels itself and the
    // page gets PSN_RESET last.
    EXPECT_EQ(RunSheet({}), 0);
    EXPECT_EQ(PageEvents().back(), (PageEvent{kSetupPage, PSN_RESET, 0}));
}

// The common property-sheet interface: a PFNPROPSHEETUI that adds both pages and records its reasons.
struct InterfaceLog {
    std::vector<WORD> reasons;
    std::vector<LPARAM> destroyParams;
    // Filled by PROPSHEETUI_REASON_SET_RESULT, and expected to stay empty here.
    std::vector<LRESULT> results;
    HMODULE language = nullptr;
    // What the callback returns for PROPSHEETUI_REASON_INIT: 1 goes on to show the sheet, -1 ends
    // the call with CPSUI_CANCEL.
    LONG initAnswer = 1;
};
InterfaceLog& TheInterfaceLog() {
    static InterfaceLog log;
    return log;
}

// Plays the caller's side of the common interface, one call for each reason. Values put into info
// have to survive between calls: the 7 stored in UserData at the start is checked at the end, and
// the 42 stored in Result on destruction is what the caller of CommonPropertySheetUIW receives.
LONG RecordingSheetUi(PROPSHEETUI_INFO* info, LPARAM lParam) {
    InterfaceLog& log = TheInterfaceLog();
    log.reasons.push_back(info->Reason);
    switch (info->Reason) {
        case PROPSHEETUI_REASON_INIT: {
            // The value both tests hand to CommonPropertySheetUIW.
            EXPECT_EQ(info->lParamInit, 0x55);
            for (WORD id : {kSetupPage, kPaperPage}) {
                PROPSHEETPAGEW page{};
                page.dwSize = PROPSHEETPAGEW_V1_SIZE;
                page.hInstance = log.language;
                page.pszTemplate = MAKEINTRESOURCEW(id);
                page.pfnDlgProc = RecordingPageProcedure;
                HPROPSHEETPAGE handle = CreatePropertySheetPageW(&page);
                EXPECT_NE(info->pfnComPropSheet(info->hComPropSheet, CPSFUNC_ADD_HPROPSHEETPAGE,
                                                reinterpret_cast<LPARAM>(handle), 0),
                          0);
            }
            info->UserData = 7;
            return log.initAnswer;
        }
        case PROPSHEETUI_REASON_GET_INFO_HEADER: {
            auto* header = reinterpret_cast<PROPSHEETUI_INFO_HEADER*>(lParam);
            // Leaves out the Apply button, so the test looks for ID_APPLY_NOW and expects null.
            header->Flags = PSUIHDRF_NOAPPLYNOW;
            header->pTitle = u"Printer";
            return 1;
        }
        case PROPSHEETUI_REASON_SET_RESULT:
            log.results.push_back(reinterpret_cast<const SETRESULT_INFO*>(lParam)->Result);
            return 1;
        case PROPSHEETUI_REASON_DESTROY:
            EXPECT_EQ(info->UserData, 7u);
            log.destroyParams.push_back(lParam);
            // Setting a result this late must not call back with PROPSHEETUI_REASON_SET_RESULT,
            // which would show up in log.results.
            info->pfnComPropSheet(info->hComPropSheet, CPSFUNC_SET_RESULT, 0, CPSUI_OK);
            info->Result = 42;
            return 1;
    }
    return -1;
}

TEST_F(PropertySheetTest, CommonInterfaceCallsTheReasonsInOrder) {
    TheInterfaceLog() = InterfaceLog{};
    // Must follow the reset above, which clears the handle; the callback needs it to find the page
    // templates.
    TheInterfaceLog().language = language_;
    // RunSheet is not used on this path, so the action has to be queued by hand before the call.
    machine::ScriptDialogActions({[](HWND sheet) {
        EXPECT_EQ(GetDlgItem(sheet, ID_APPLY_NOW), nullptr) << "PSUIHDRF_NOAPPLYNOW";
        Click(sheet, IDOK);
    }});
    DWORD result = 0;
    EXPECT_EQ(CommonPropertySheetUIW(nullptr, RecordingSheetUi, 0x55, &result), CPSUI_OK);
    EXPECT_EQ(TheInterfaceLog().reasons, (std::vector<WORD>{PROPSHEETUI_REASON_INIT, PROPSHEETUI_REASON_GET_INFO_HEADER,
                                                PROPSHEETUI_REASON_DESTROY}));
    EXPECT_EQ(TheInterfaceLog().destroyParams, (std::vector<LPARAM>{TRUE}));
    EXPECT_TRUE(TheInterfaceLog().results.empty()) << "no SET_RESULT while being destroyed";
    EXPECT_EQ(result, 42u);
    EXPECT_EQ(PageEvents().back(), (PageEvent{kSetupPage, PSN_APPLY, TRUE}));
}

TEST_F(PropertySheetTest, CommonInterfaceEndsWhenInitFails) {
    TheInterfaceLog() = InterfaceLog{};
    TheInterfaceLog().language = language_;
    TheInterfaceLog().initAnswer = -1;
    DWORD result = 99;
    EXPECT_EQ(CommonPropertySheetUIW(nullptr, RecordingSheetUi, 0x55, &result), CPSUI_CANCEL);
    // A failed start is followed by no further reason, not even PROPSHEETUI_REASON_DESTROY.
    EXPECT_EQ(TheInterfaceLog().reasons, (std::vector<WORD>{PROPSHEETUI_REASON_INIT}));
    // Both pages had been added, but neither was made into a window, so the page procedure never
    // ran.
    EXPECT_TRUE(PageEvents().empty());
}

}  // namespace
}  // namespace tavl
