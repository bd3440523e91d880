// The page layer's model side on the sample printer: controls bound to their settings, a choice
// running the model's rules (a dependent setting follows, an alert answered from the message-box
// script refuses or keeps the change), the page laid out by the controls' states, and the hint.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/availability/control_state.h"
#include "common/context/context_cache.h"
#include "common/context/printer_context.h"
#include "common/context/printer_context_open.h"
#include "common/model_tables/option_lookup.h"
#include "common/model_tables/page_lookup.h"
#include "common/resources/resource_dlls.h"
#include "common/settings/setting_access.h"
#include "machine_setup.h"
#include "platform/windows/commctrl.h"
#include "platform/gdi/wingdi.h"
#include "platform/windows/message_box_control.h"
#include "platform/windows/user32.h"
#include "platform/windows/window_control.h"
#include "platform/windows/window_geometry.h"
#include "platform/windows/window_input.h"
#include "platform/windows/window_paint_messages.h"
#include "platform/windows/window_picture_control.h"
#include "platform/spooler/winspool.h"
#include "support/test_machine.h"
#include "ui2k/change/hint_placement.h"
#include "ui2k/change/page_change.h"
#include "ui2k/pages/page_messages.h"

namespace tavl {
namespace {

constexpr uint16_t kPaperPage = 1002;
constexpr uint16_t kLayoutPage = 1003;
constexpr uint16_t kSetupPage = 1001;
constexpr uint16_t kPaperSizeCombo = 2041;
constexpr uint16_t kCopiesEdit = 2064;
constexpr uint16_t kCopiesSpin = 2066;
constexpr uint16_t kCollateCheck = 2069;
constexpr uint16_t kNupCheck = 2082;
constexpr uint16_t kNupTypeList = 2084;
constexpr uint16_t kDuplexCheck = 2092;
constexpr uint16_t kMediaTypeCombo = 2003;
constexpr uint16_t kSourceTrayCombo = 2028;
constexpr uint16_t kHintString = 2;  // the first tray's name in the language resource DLL
constexpr uint16_t kPresetNo = 37;

// The deferred alerts the pages were posted.
struct PostedAlert {
    WPARAM controlId;
    LPARAM alert;
};
std::vector<PostedAlert> postedAlerts;

INT_PTR QuietPageProc(HWND, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == ui::kShowDeferredAlert) postedAlerts.push_back({wParam, lParam});
    return message == WM_INITDIALOG;
}

uint16_t OptionValue(const char* name) {
    const OptionValueEntry* entry = FindOptionValueByName(name);
    EXPECT_NE(entry, nullptr) << name;
    return entry ? entry->optionValue : 0;
}

class PageChange : public ::testing::Test {
protected:
    void SetUp() override {
        std::string report;
        ASSERT_TRUE(setup::InstallSamplePrinter(report)) << report;
        ASSERT_TRUE(OpenPrinterW(const_cast<LPWSTR>(setup::kSamplePrinterName), &printer_, nullptr));
        context_ = OpenPrinterContext(printer_, printer_, nullptr, kAccessPropertySheets);
        ASSERT_NE(context_, nullptr);
        ASSERT_NE(context_->modelImage, nullptr);
        machine::ClearMessageBoxes();
        postedAlerts.clear();
        InitPageControls(context_, nullptr);
    }
    void TearDown() override {
        machine::ClearMessageBoxes();
        machine::DestroyThreadWindows();
        if (context_) ClosePrinterContext(context_);
        FlushContextCache(1);
        if (printer_) ClosePrinter(printer_);
    }

    // The page opened from its dialog template, laid out once in full.
    PageRecord* OpenPage(uint16_t pageId) {
        PageRecord* page = FindPage(context_, pageId);
        if (!page) return nullptr;
        // A sheet page is a child window: its sheet stands in as a plain top-level window.
        if (!sheet_) sheet_ = CreateWindowExW(0, u"Static", u"sheet", WS_POPUP, 0, 0, 640, 480, nullptr, nullptr,
                                              nullptr, nullptr);
        page->window = CreateDialogParamW(LoadLanguageResourceDll(context_), MAKEINTRESOURCEW(pageId), sheet_,
                                          QuietPageProc, 0);
        if (!page->window) return nullptr;
        ShowWindow(sheet_, SW_SHOW);
        ShowWindow(page->window, SW_SHOW);
        LayoutPage(context_, page, 1);
        return page;
    }
    ControlRecord* Control(PageRecord* page, uint16_t id) { return FindControl(context_, page, id); }
    LONG_PTR ValueOf(PageRecord* page, uint16_t id) { return GetControlOptionValue(context_, Control(page, id)); }
    void Set(PageRecord* page, uint16_t id, LONG_PTR value) { SetControlOptionValue(context_, Control(page, id), value); }

    test::TestMachine machine_;
    HANDLE printer_ = nullptr;
    PrinterContext* context_ = nullptr;
    HWND sheet_ = nullptr;
};

TEST_F(PageChange, ControlsAreBoundToTheirSettingsAndItemsOnce) {
    PageRecord* paper = FindPage(context_, kPaperPage);
    ASSERT_NE(paper, nullptr);
    ControlRecord* size = Control(paper, kPaperSizeCombo);
    ASSERT_NE(size, nullptr);
    EXPECT_NE(size->setting, nullptr);
    EXPECT_TRUE(GetControlImageItem(context_, size));
    EXPECT_EQ(size->aliasId, size->controlId);
    ControlRecord* spin = Control(paper, kCopiesSpin);
    ASSERT_NE(spin, nullptr);
    EXPECT_EQ(spin->itemNode, Control(paper, kCopiesEdit)->itemNode) << "the spin bar steps the copies item";

    size->setting = nullptr;
    InitPageControls(context_, paper);
    EXPECT_EQ(size->setting, nullptr) << "the binding runs once per context";
}

TEST_F(PageChange, SmallPaperTurnsTwoSidedPrintingOff) {
    PageRecord* paper = OpenPage(kPaperPage);
    PageRecord* layout = FindPage(context_, kLayoutPage);
    ASSERT_TRUE(paper && layout);
    Set(layout, kDuplexCheck, 1);
    EXPECT_EQ(ChangeControlValue(context_, paper, Control(paper, kPaperSizeCombo), OptionValue("IDS_PAPERSIZE_A5")), 0);
    EXPECT_EQ(ValueOf(paper, kPaperSizeCombo), OptionValue("IDS_PAPERSIZE_A5"));
    EXPECT_EQ(ValueOf(layout, kDuplexCheck), 0) << "the paper's rule turns two-sided printing off";
    EXPECT_EQ(context_->workArea->itemDialogOpen, 0) << "choosing a paper opens no dialog";
    EXPECT_TRUE(machine::RecordedMessageBoxes().empty());
}

struct AlertCase {
    const char* name;
    int answer;
    int refused;
    LONG_PTR duplexAfter;
};

TEST_F(PageChange, AnOkCancelAlertKeepsTheChangeOnlyOnOk) {
    const AlertCase cases[] = {{"ok", IDOK, 0, 1}, {"cancel", IDCANCEL, 1, 0}};
    PageRecord* layout = OpenPage(kLayoutPage);
    PageRecord* paper = FindPage(context_, kPaperPage);
    ASSERT_TRUE(layout && paper);
    for (const AlertCase& each : cases) {
        SCOPED_TRACE(each.name);
        Set(paper, kPaperSizeCombo, OptionValue("IDS_PAPERSIZE_A5"));
        Set(layout, kDuplexCheck, 0);
        machine::ClearMessageBoxes();
        machine::ScriptMessageBoxAnswers({each.answer});
        EXPECT_EQ(ChangeControlValue(context_, layout, Control(layout, kDuplexCheck), 1), each.refused);
        EXPECT_EQ(ValueOf(layout, kDuplexCheck), each.duplexAfter);
        const auto boxes = machine::RecordedMessageBoxes();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].flags, MB_OKCANCEL | MB_ICONEXCLAMATION);
        EXPECT_EQ(boxes[0].owner, layout->window);
    }
}

TEST_F(PageChange, AButtonsAlertCheckAnswersTheBoxOnlyWhenARuleFires) {
    PageRecord* layout = OpenPage(kLayoutPage);
    PageRecord* paper = FindPage(context_, kPaperPage);
    ASSERT_TRUE(layout && paper);
    const ImageRecord duplex = GetControlImageItem(context_, Control(layout, kDuplexCheck));
    Set(layout, kDuplexCheck, 1);
    Set(paper, kPaperSizeCombo, OptionValue("IDS_PAPERSIZE_A4"));
    EXPECT_EQ(CheckItemAlert(context_, layout, duplex), 0);
    EXPECT_TRUE(machine::RecordedMessageBoxes().empty());
    Set(paper, kPaperSizeCombo, OptionValue("IDS_PAPERSIZE_B5"));
    machine::ScriptMessageBoxAnswers({IDCANCEL});
    EXPECT_EQ(CheckItemAlert(context_, layout, duplex), IDCANCEL);
    EXPECT_EQ(machine::RecordedMessageBoxes().size(), 1u);
}

TEST_F(PageChange, AQuestionAlertRefusesTheChangeWhateverTheAnswer) {
    PageRecord* setup = OpenPage(kSetupPage);
    ASSERT_NE(setup, nullptr);
    Set(setup, kMediaTypeCombo, OptionValue("IDS_MEDIATYPE_TRANSPARENCY"));
    const LONG_PTR before = ValueOf(setup, kSourceTrayCombo);
    machine::ScriptMessageBoxAnswers({IDYES});
    EXPECT_EQ(ChangeControlValue(context_, setup, Control(setup, kSourceTrayCombo), OptionValue("IDS_SOURCE_MANUAL")), 1);
    EXPECT_EQ(ValueOf(setup, kSourceTrayCombo), before) << "the old value is written back";
    ASSERT_EQ(machine::RecordedMessageBoxes().size(), 1u);
    EXPECT_EQ(machine::RecordedMessageBoxes()[0].flags, MB_YESNO | MB_ICONQUESTION);
}

TEST_F(PageChange, ANumericEditPostsItsInformationAlertAndKeepsTheChange) {
    PageRecord* paper = OpenPage(kPaperPage);
    ASSERT_NE(paper, nullptr);
    ControlRecord* copies = Control(paper, kCopiesEdit);
    Set(paper, kCollateCheck, 0);
    EXPECT_EQ(ChangeControlValue(context_, paper, copies, 150), 0);
    EXPECT_EQ(ValueOf(paper, kCopiesEdit), 150);
    EXPECT_TRUE(machine::RecordedMessageBoxes().empty()) << "the alert waits for the page";
    machine::PumpMessages();
    ASSERT_EQ(postedAlerts.size(), 1u);
    EXPECT_EQ(postedAlerts[0].controlId, kCopiesEdit);
    const ImageRecord alert = AlertFromMessageParam(context_, postedAlerts[0].alert);
    ASSERT_TRUE(alert);
    machine::ScriptMessageBoxAnswers({IDOK});
    EXPECT_EQ(ShowRuleMessage(context_, alert, paper->window), IDOK);
    ASSERT_EQ(machine::RecordedMessageBoxes().size(), 1u);
    EXPECT_EQ(machine::RecordedMessageBoxes()[0].flags, MB_OK | MB_ICONINFORMATION);
    EXPECT_EQ(machine::RecordedMessageBoxes()[0].caption, setup::kSamplePrinterName) << "a message without caption";
    EXPECT_FALSE(AlertFromMessageParam(context_, reinterpret_cast<LPARAM>(&postedAlerts)))
        << "an address outside the model image names no alert";
}

TEST_F(PageChange, TurningPagesPerSheetOffHidesAndGreysItsLayoutList) {
    PageRecord* layout = OpenPage(kLayoutPage);
    ASSERT_NE(layout, nullptr);
    HWND list = GetDlgItem(layout->window, kNupTypeList);
    ASSERT_NE(list, nullptr);
    for (LONG_PTR nup : {0, 1, 0}) {
        SCOPED_TRACE(nup);
        ChangeControlValue(context_, layout, Control(layout, kNupCheck), nup);
        EXPECT_EQ(HasChangedSettingItems(context_), 1);
        LayoutPage(context_, layout, 0);
        EXPECT_EQ(HasChangedSettingItems(context_), 0) << "the layout clears the change marks";
        EXPECT_EQ(IsWindowVisible(list) != FALSE, nup != 0);
        EXPECT_EQ(IsWindowEnabled(list) != FALSE, nup != 0);
    }
}

// A control whose own option the model greys (the envelope option while the paper is small) is
// greyed but stays visible, and gets the marker beside it while it has a reason string.
TEST_F(PageChange, AGreyedControlWithAReasonGetsAMarkerUntilEnabled) {
    PageRecord* setup = OpenPage(kSetupPage);
    PageRecord* paper = FindPage(context_, kPaperPage);
    ASSERT_TRUE(setup && paper);
    ControlRecord* media = Control(setup, kMediaTypeCombo);
    ASSERT_NE(media, nullptr);
    media->window = GetDlgItem(setup->window, kMediaTypeCombo);
    media->controlId = OptionValue("IDS_MEDIATYPE_ENVELOPE");
    media->messageId = kHintString;
    for (const char* size : {"IDS_PAPERSIZE_A5", "IDS_PAPERSIZE_A4", "IDS_PAPERSIZE_B5"}) {
        SCOPED_TRACE(size);
        const bool small = std::string(size) != "IDS_PAPERSIZE_A4";
        Set(paper, kPaperSizeCombo, OptionValue(size));
        LayoutPage(context_, setup, 1);
        EXPECT_TRUE(IsWindowVisible(media->window));
        EXPECT_EQ(IsWindowEnabled(media->window) == FALSE, small);
        EXPECT_EQ(media->state, small ? 1 << kControlHiddenShift : 0);
        HWND marker = GetWindow(media->window, GW_HWNDNEXT);
        const bool hasMarker = marker && GetWindowLongPtrW(marker, GWLP_USERDATA) == reinterpret_cast<LONG_PTR>(media);
        EXPECT_EQ(hasMarker, small);
        if (!hasMarker) continue;
        RECT pageRect{}, control{}, box{};
        GetWindowRect(setup->window, &pageRect);
        GetWindowRect(media->window, &control);
        GetWindowRect(marker, &box);
        EXPECT_EQ(box.right - box.left, 20);
        EXPECT_EQ(box.left, std::max<LONG>(control.left - 20, pageRect.left)) << "left of the control, inside the page";
        // A control lower than the marker (a closed combo box) has the marker end with its bottom.
        EXPECT_EQ(box.top, control.bottom - control.top < 20 ? control.bottom - 20 : control.top);
    }
}

TEST_F(PageChange, ChangingASettingDetachesTheSelectedPresetExceptForItsOwnSettings) {
    PageRecord* layout = OpenPage(kLayoutPage);
    ASSERT_NE(layout, nullptr);
    struct Case {
        const char* name;
        uint16_t setting;
        LONG_PTR value;
        LONG_PTR presetAfter;
    } cases[] = {{"a layout setting", 0, 1, 118}, {"the chapter number", 912, 3, 119}};
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        SetItemOptionValue(context_, kPresetNo, 119);
        ClearItemChangeStates(context_);
        if (each.setting)
            SetItemValue(context_, each.setting, each.value);
        else
            Set(layout, kNupCheck, each.value);
        LayoutPage(context_, layout, 0);
        EXPECT_EQ(GetItemOptionValue(context_, kPresetNo), each.presetAfter);
    }
}

TEST_F(PageChange, AHintIsMadeHiddenWithItsTimerShownAndThenHidden) {
    PageRecord* layout = OpenPage(kLayoutPage);
    ASSERT_NE(layout, nullptr);
    ControlRecord* nup = Control(layout, kNupCheck);
    const PageLayerState& state = context_->workArea->pageLayer;

    nup->hintId = 0;  // the list gives the check box a hint of its own
    ShowHintPopup(context_, nup, layout->window, 10, 10, -1);
    EXPECT_EQ(state.hintWindow, nullptr) << "a control without a hint string shows none";

    nup->hintId = kHintString;
    ShowHintPopup(context_, nup, layout->window, 10, 10, -1);
    HWND hint = state.hintWindow;
    ASSERT_NE(hint, nullptr);
    WCHAR text[32] = {};
    GetWindowTextW(hint, text, 32);
    WCHAR expected[32] = {};
    LoadDriverString(context_, kHintString, expected, 32, ExpandValue::Yes);
    EXPECT_NE(expected[0], 0);
    EXPECT_EQ(std::u16string(text), std::u16string(expected)) << "the control's hint string";
    EXPECT_FALSE(IsWindowVisible(hint)) << "shown by the page's timer";
    EXPECT_EQ(state.hintTimer, kHintTimerId);
    EXPECT_EQ(state.hintControlId, kNupCheck);

    HideHintPopup(context_, nullptr, layout->window);
    EXPECT_EQ(state.hintWindow, hint) << "a hint waiting for its timer stays";

    // The page's timer shows it.
    KillTimer(layout->window, state.hintTimer);
    context_->workArea->pageLayer.hintTimer = 0;
    ShowWindow(hint, SW_SHOWNOACTIVATE);
    PaintHintPopup(context_);
    ShowHintPopup(context_, nup, layout->window, 10, 10, -1);
    EXPECT_EQ(state.hintWindow, hint) << "the same control and key keep the hint";

    HideHintPopup(context_, nullptr, layout->window);
    EXPECT_EQ(state.hintWindow, nullptr);
    EXPECT_FALSE(IsWindow(hint));
}

// The shown hint is painted on its own window: the page's font, black text on a pale yellow face;
// the picture is kept for a look.
TEST_F(PageChange, AShownHintIsPaintedOnItsWindowInThePagesFont) {
    PageRecord* layout = OpenPage(kLayoutPage);
    ASSERT_NE(layout, nullptr);
    ControlRecord* nup = Control(layout, kNupCheck);
    nup->hintId = kHintString;
    ShowHintPopup(context_, nup, layout->window, 10, 10, -1);
    HWND hint = context_->workArea->pageLayer.hintWindow;
    ASSERT_NE(hint, nullptr);
    const LRESULT pageFont = SendMessageW(layout->window, WM_GETFONT, 0, 0);
    EXPECT_EQ(SendMessageW(hint, WM_GETFONT, 0, 0), pageFont);
    ShowWindow(hint, SW_SHOWNOACTIVATE);
    PaintHintPopup(context_);
    RECT client{};
    GetClientRect(hint, &client);
    HDC dc = GetDC(hint);
    ASSERT_NE(dc, nullptr);
    int face = 0, ink = 0;
    for (int y = 0; y < client.bottom; ++y) {
        for (int x = 0; x < client.right; ++x) {
            const COLORREF pixel = GetPixel(dc, x, y);
            if (pixel == RGB(255, 255, 216)) ++face;
            if (GetRValue(pixel) < 128 && GetGValue(pixel) < 128 && GetBValue(pixel) < 128) ++ink;
        }
    }
    EXPECT_EQ(GetPixel(dc, 0, 0), RGB(255, 255, 216));
    EXPECT_GT(face, client.right * client.bottom / 2) << "the face fills the hint";
    EXPECT_GT(ink, 10) << "the text is drawn";
    HDC memory = CreateCompatibleDC(dc);
    HBITMAP picture = CreateCompatibleBitmap(dc, client.right, client.bottom);
    const HGDIOBJ previous = SelectObject(memory, picture);
    BitBlt(memory, 0, 0, client.right, client.bottom, dc, 0, 0, SRCCOPY);
    SelectObject(memory, previous);
    DeleteDC(memory);
    ReleaseDC(hint, dc);
    EXPECT_TRUE(machine::SaveBitmapPicture(picture, std::string(::testing::TempDir()) + "/hint_popup.png"));
    DeleteObject(picture);
    HideHintPopup(context_, nullptr, layout->window);
}

// The colour sample draws the six colour adjustments: moving one of their sliders repaints it.
TEST_F(PageChange, TheColourSampleFollowsItsAdjustmentSliders) {
    constexpr uint16_t kBalancePage = 1015;
    constexpr uint16_t kColourSample = 2241;
    constexpr uint16_t kBrightnessSlider = 2244;
    PageRecord* balance = OpenPage(kBalancePage);
    ASSERT_NE(balance, nullptr);
    HWND sample = GetDlgItem(balance->window, kColourSample);
    ASSERT_NE(sample, nullptr);
    ControlRecord* slider = Control(balance, kBrightnessSlider);
    ASSERT_NE(slider, nullptr);
    for (const LONG_PTR step : {5, -5}) {
        SCOPED_TRACE(step);
        ValidateRect(sample, nullptr);
        ChangeControlValue(context_, balance, slider, ValueOf(balance, kBrightnessSlider) + step);
        LayoutPage(context_, balance, 0);
        EXPECT_NE(GetUpdateRect(sample, nullptr, FALSE), FALSE) << "the sample is drawn again";
    }
}

TEST_F(PageChange, AComboEntryWithoutAnOptionHintShowsItsOwnText) {
    PageRecord* paper = OpenPage(kPaperPage);
    ASSERT_NE(paper, nullptr);
    ControlRecord* size = Control(paper, kPaperSizeCombo);
    HWND combo = GetDlgItem(paper->window, kPaperSizeCombo);
    ASSERT_TRUE(size && combo);
    size->hintId = 0;  // without a hint string of its own, and with entries of the test's own
    SendMessageW(combo, CB_RESETCONTENT, 0, 0);
    for (const char16_t* entry : {u"A4", u"A5"}) {
        const LRESULT at = SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry));
        SendMessageW(combo, CB_SETITEMDATA, static_cast<WPARAM>(at), -1);
    }
    const PageLayerState& state = context_->workArea->pageLayer;
    ShowHintPopup(context_, size, paper->window, 30, 30, -1);
    EXPECT_EQ(state.hintWindow, nullptr) << "no entry selected";
    ShowHintPopup(context_, size, paper->window, 30, 30, 1);
    ASSERT_NE(state.hintWindow, nullptr);
    WCHAR text[8] = {};
    GetWindowTextW(state.hintWindow, text, 8);
    EXPECT_EQ(std::u16string(text), u"A5");
    EXPECT_EQ(state.hintIndex, 1) << "a combo's hint is keyed by its entry";
}

// The screen is 1024 x 768; a hint of 100 x 40 anchored near the bottom-right corner.
TEST(HintPlacement, AHintKeepsClearOfTheTaskBarOnEverySide) {
    test::TestMachine machine;
    struct Case {
        const char* side;
        RECT bar;
        RECT work;
    } cases[] = {
        {"none", {}, {0, 0, 1024, 768}},
        {"bottom", {0, 728, 1024, 768}, {0, 0, 1024, 728}},
        {"top", {0, 0, 1024, 40}, {0, 40, 1024, 768}},
        {"right", {964, 0, 1024, 768}, {0, 0, 964, 768}},
        {"left", {0, 0, 60, 768}, {60, 0, 1024, 768}},
    };
    WNDCLASSEXW trayClass{};
    trayClass.cbSize = sizeof trayClass;
    trayClass.lpfnWndProc = DefWindowProcW;
    trayClass.lpszClassName = u"Shell_TrayWnd";
    ASSERT_NE(RegisterClassExW(&trayClass), 0);
    const SIZE hint{100, 40};
    for (const Case& each : cases) {
        SCOPED_TRACE(each.side);
        HWND bar = nullptr;
        if (each.bar.right > 0) {
            bar = CreateWindowExW(0, u"Shell_TrayWnd", nullptr, WS_POPUP, each.bar.left, each.bar.top,
                                  each.bar.right - each.bar.left, each.bar.bottom - each.bar.top, nullptr, nullptr,
                                  nullptr, nullptr);
            ASSERT_NE(bar, nullptr);
        }
        const RECT work = HintWorkArea();
        EXPECT_EQ(work.left, each.work.left);
        EXPECT_EQ(work.top, each.work.top);
        EXPECT_EQ(work.right, each.work.right);
        EXPECT_EQ(work.bottom, each.work.bottom);
        const POINT at = PlaceHint({1000, 750}, hint, work);
        EXPECT_EQ(at.x, work.right - hint.cx - kHintMarginX);
        EXPECT_EQ(at.y, work.bottom - hint.cy - kHintMarginY);
        const POINT inside = PlaceHint({200, 200}, hint, work);
        EXPECT_EQ(inside.x, 200);
        EXPECT_EQ(inside.y, 200) << "a hint that fits stays at its anchor";
        if (bar) DestroyWindow(bar);
    }
    machine::DestroyThreadWindows();
}

}  // namespace
}  // namespace tavl
