// The utility module as the sheets reach it: its notifications sent through the feature-module
// dispatch (the gamma choice, the print-box mode, the device-query answers, the manual button), and
// its page messages for the print method, the gamma and initial-settings dialogs, the timer dialog
// and the preview frames; each result read back from the settings and the settings INI.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/availability/control_state.h"
#include "common/bidi/bidi_query.h"
#include "common/context/printer_context.h"
#include "common/devmode/dm_state_flags.h"
#include "common/feature_modules/feature_module.h"
#include "common/feature_modules/feature_module_dispatch.h"
#include "common/feature_modules/feature_module_table.h"
#include "common/fixtures/sample_context_fixture.h"
#include "common/ini/ini_access.h"
#include "common/install/printer_install.h"
#include "common/model_tables/page_lookup.h"
#include "common/module_ini/model_name.h"
#include "common/resources/resource_dlls.h"
#include "common/settings/setting_access.h"
#include "common/settings/setting_ids.h"
#include "common/settings_store/setting_persistence.h"
#include "common/system/printer_identity.h"
#include "common/system/printer_paths.h"
#include "platform/base/wide_string.h"
#include "platform/security/advapi32.h"
#include "platform/gdi/wingdi.h"
#include "platform/windows/commctrl.h"
#include "platform/windows/message_box_control.h"
#include "platform/windows/window_control.h"
#include "platform/windows/window_paint_messages.h"
#include "common/preset_install/item_dialog_runner.h"
#include "ui2k/pages/page_messages.h"
#include "ui2k/subdialogs/item_dialog.h"
#include "ui2k/utility/utility_action.h"
#include "ui2k/utility/utility_notifications.h"
#include "ui2k/utility/utility_page.h"
#include "ui2k/utility/utility_state.h"
#include "ui2k/feature_module_fixture.h"

namespace tavl {
namespace {

constexpr FeatureModule kModules[] = {
    test::kNoFeatureModule,
    test::kNoFeatureModule,
    test::kNoFeatureModule,
    test::kNoFeatureModule,
    test::kNoFeatureModule,
    {.privateDataSize = sizeof(UtilityModuleState), .privateData = nullptr, .OnAction = UtilityAction, .OnPageMessage = UtilityModulePageMessage, .OnNotification = SheetUtilityNotification},
};
constexpr FeatureModuleRows kTable{kModules, kFeatureModuleCount};

constexpr uint16_t kSettingPrintBoxMode = 1086;

class UtilityModule : public test::SampleContext {
protected:
    void SetUp() override {
        test::SampleContext::SetUp();
        test::UseFeatureModules(context_, kTable);
        ui::InstallItemDialogs();
        machine::ClearMessageBoxes();
        machine::ClearDialogActions();
    }
    void TearDown() override {
        machine::ClearMessageBoxes();
        machine::ClearDialogActions();
        machine::DestroyThreadWindows();
        InstallItemDialogRunner(nullptr);
        UnloadFeatureModules(context_);
        InstallFeatureModuleTable(nullptr);
        test::SampleContext::TearDown();
    }
    UtilityModuleState& State() {
        return *static_cast<UtilityModuleState*>(context_->workArea->featureModules->rows[kUtilityModule].privateData);
    }
    std::u16string IniValue(const WCHAR* section, const WCHAR* key) {
        WCHAR text[64] = {};
        ReadIniString(section, key, u"<absent>", text, 64, GetSettingsIniPath(context_));
        return text;
    }
    std::u16string SetGamma() { return IniValue(GetPrinterName(context_), u"SetGamma"); }
    std::u16string DriverString(uint16_t id) {
        WCHAR text[512] = {};
        LoadDriverString(context_, id, text, 512, ExpandValue::No);
        return text;
    }
    // The texts of the message boxes shown since the last look.
    std::vector<std::u16string> ShownMessages() {
        std::vector<std::u16string> texts;
        for (const machine::MessageBoxRecord& box : machine::RecordedMessageBoxes()) texts.push_back(box.text);
        machine::ClearMessageBoxes();
        return texts;
    }
    LRESULT Command(uint16_t pageId, uint16_t controlId, WORD notification = BN_CLICKED) {
        PageRecord* page = FindPage(context_, pageId);
        ControlRecord* control = FindControl(context_, page, controlId);
        EXPECT_NE(control, nullptr) << controlId;
        return SendFeatureModuleMessage(context_, page, control, WM_COMMAND, MAKEWPARAM(controlId, notification),
                                        control ? reinterpret_cast<LPARAM>(control->window) : 0);
    }
};

// The codes the common code and the pages send, each answered as the sheets need it.
TEST_F(UtilityModule, NotificationsAnswerTheirSenders) {
    // 21: a query starts without asking the trays' details.
    uint32_t trayDetails = 7;
    NotifyFeatureModules(context_, 21, &trayDetails);
    EXPECT_EQ(trayDetails, 0u);
    // 22: a query that succeeded finds the hard disk and the manual feed.
    SetItemValue(context_, 10070, 0);
    SetItemValue(context_, 10021, 0);
    NotifyFeatureModules(context_, 22, nullptr);
    EXPECT_EQ(GetItemValue(context_, 10070), 1);
    EXPECT_EQ(GetItemValue(context_, 10021), 1);
    // 49: only a new connection has the model database written.
    struct Case {
        uint32_t kind;
        uint32_t answer;
    };
    for (const Case& c : {Case{kInstallConnection, 1}, Case{kInstallFull, 0}, Case{kInstallFirstDefault, 0}}) {
        SCOPED_TRACE(c.kind);
        ConnectionInstallNotification notification{c.kind, 0};
        NotifyFeatureModules(context_, kNotifyConnectionInstalled, &notification);
        EXPECT_EQ(notification.answer, c.answer);
    }
    // 48: an install forgets the user's gamma choice.
    State() = {1, 1};
    WriteIniString(GetPrinterName(context_), u"SetGamma", u"1", GetSettingsIniPath(context_));
    NotifyFeatureModules(context_, kNotifyInstallDone, nullptr);
    EXPECT_EQ(SetGamma(), u"0");
    EXPECT_EQ(State().gammaDialogAccepted, 0u);
    EXPECT_EQ(State().gammaSetByUser, 0u);
    // 18: a load takes the print-box mode and forgets the gamma dialogs.
    WriteIniString(u"PrintBox", u"Mode", u"1", GetSettingsIniPath(context_));
    State() = {1, 1};
    SetItemValue(context_, kSettingPrintBoxMode, 0);
    uint32_t loaded = 0;
    NotifyFeatureModules(context_, kNotifyLoaded, &loaded);
    EXPECT_EQ(GetItemValue(context_, kSettingPrintBoxMode), 1);
    EXPECT_EQ(State().gammaSetByUser, 0u);
}

// Before a page asks the device, the device's gamma values are kept in the settings INI while the
// user never chose a gamma; a chosen gamma keeps them out. The gamma is asked while none was chosen.
TEST_F(UtilityModule, PageDeviceQueryKeepsTheDevicesGammaUntilTheUserChoseOne) {
    const bool answered = QueryPrinterGamma(context_, nullptr, false) == 1;
    struct Case {
        const char16_t* setGamma;  // null: absent
        bool written;
        uint32_t askGamma;
    };
    for (const Case& c : {Case{nullptr, answered, 1}, Case{u"1", false, 0}}) {
        SCOPED_TRACE(c.setGamma ? "chosen" : "absent");
        WriteIniString(GetPrinterName(context_), u"SetGamma", c.setGamma, GetSettingsIniPath(context_));
        WriteIniString(GetPrinterName(context_), u"GammaC", nullptr, GetSettingsIniPath(context_));
        struct {
            uint32_t value;
            uint32_t answer;
        } query{0, 7};
        NotifyFeatureModules(context_, 17, &query);
        EXPECT_NE(query.answer, 7u) << "the answer is the query's";
        EXPECT_EQ(IniValue(GetPrinterName(context_), u"GammaC") != u"<absent>", c.written);
        uint32_t askGamma = 0;
        NotifyFeatureModules(context_, 65, &askGamma);
        EXPECT_EQ(askGamma, c.askGamma);
    }
}

// The secret click toggles the print-box mode only while hidden functions are allowed, and keeps the
// mode in the settings INI; on another flagged control it opens the hidden-functions dialog.
TEST_F(UtilityModule, SecretClickTogglesThePrintBoxModeOnlyWhenAllowed) {
    PageRecord* page = FindPage(context_, 1040);
    ASSERT_NE(page, nullptr);
    ControlRecord* trigger = FindControl(context_, page, 2613);
    ASSERT_NE(trigger, nullptr);
    ui::PageNotification click{page, trigger, 0};
    SetItemValue(context_, kSettingPrintBoxMode, 0);
    SetItemValue(context_, kSettingCallSrc, 0);
    NotifyFeatureModules(context_, ui::kNotifyControlSecretClick, &click);
    EXPECT_EQ(GetItemValue(context_, kSettingPrintBoxMode), 0) << "hidden functions not allowed";
    SetItemValue(context_, kSettingCallSrc, 1);
    NotifyFeatureModules(context_, ui::kNotifyControlSecretClick, &click);
    EXPECT_EQ(GetItemValue(context_, kSettingPrintBoxMode), 1);
    EXPECT_EQ(IniValue(u"PrintBox", u"Mode"), u"1");
    NotifyFeatureModules(context_, ui::kNotifyControlSecretClick, &click);
    EXPECT_EQ(GetItemValue(context_, kSettingPrintBoxMode), 0);
    EXPECT_EQ(IniValue(u"PrintBox", u"Mode"), u"0");
    // Any other flagged control opens the hidden-functions dialog.
    bool hiddenFunctionsShown = false;
    machine::ScriptDialogActions({[&](HWND dialog) {
        hiddenFunctionsShown = true;
        SendMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
    }});
    ui::PageNotification other{page, FindControl(context_, page, 2612), 0};
    ASSERT_NE(other.control, nullptr);
    NotifyFeatureModules(context_, ui::kNotifyControlSecretClick, &other);
    EXPECT_TRUE(hiddenFunctionsShown);
    EXPECT_EQ(GetItemValue(context_, kSettingPrintBoxMode), 0);
}

// The manual button is disabled for a user who is no administrator while no manual is registered.
TEST_F(UtilityModule, ManualButtonIsDisabledWithoutARegisteredManual) {
    PageRecord* page = FindPage(context_, 1001);
    ControlRecord* button = FindControl(context_, page, 2007);
    ASSERT_NE(button, nullptr);
    ControlHiddenQuery query{button, page, 0};
    NotifyFeatureModules(context_, kNotifyControlHidden, &query);
    EXPECT_EQ(query.answer, 1u);
    if (GetAdministratorFlag(context_)) {
        EXPECT_EQ(button->state & 0x4, 0) << "an administrator may register the manual";
        return;
    }
    EXPECT_EQ(button->state & 0x4, 0x4);
    // Registered: enabled.
    HKEY key = nullptr;
    const std::u16string name = u"Software\\" + std::u16string(GetModelName(context_)) + u"us";
    ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, name.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    const std::u16string base = u"C:\\Manual";
    RegSetValueExW(key, u"BasePath", 0, REG_SZ, reinterpret_cast<const BYTE*>(base.c_str()),
                   static_cast<DWORD>((base.size() + 1) * sizeof(WCHAR)));
    RegSetValueExW(key, u"ManualPath", 0, REG_SZ, reinterpret_cast<const BYTE*>(u"guide"), 6 * sizeof(WCHAR));
    RegCloseKey(key);
    query.answer = 0;
    NotifyFeatureModules(context_, kNotifyControlHidden, &query);
    EXPECT_EQ(button->state & 0x4, 0);
}

// A document page applied keeps the gamma choice of the user's dialogs while the device cannot be
// asked, and hints at the print method when the manual feed is chosen.
TEST_F(UtilityModule, DocumentAppliedKeepsTheGammaChoiceAndHintsAtManualFeed) {
    SetItemValue(context_, kSettingDefaultSource, 1);
    State() = {1, 1};
    NotifyFeatureModules(context_, ui::kNotifyDocumentApplied, nullptr);
    const std::u16string stored = SetGamma();
    EXPECT_TRUE(stored == u"0" || stored == u"1");
    EXPECT_TRUE(ShownMessages().empty());
    SetItemValue(context_, kSettingDefaultSource, 4);
    SetItemValue(context_, kSettingPrnMethod, 0);
    NotifyFeatureModules(context_, ui::kNotifyDocumentApplied, nullptr);
    EXPECT_EQ(ShownMessages(), std::vector<std::u16string>{DriverString(10064)});
}

// Without an accepted gamma dialog nothing makes the gamma the user's choice: the gamma button and
// the initial settings (whose dialogs the sample model's buttons do not open) leave both flags clear.
TEST_F(UtilityModule, GammaChoiceNeedsAcceptedDialogs) {
    State() = {1, 0};
    EXPECT_EQ(Command(1011, 2164), 1);
    EXPECT_EQ(State().gammaDialogAccepted, 0u);
    State() = {1, 0};
    EXPECT_EQ(Command(1001, 2004), 1);
    EXPECT_EQ(State().gammaDialogAccepted, 0u) << "the initial settings were not accepted";
    EXPECT_EQ(State().gammaSetByUser, 0u);
}

// A sample or overlay print warns when layout functions are on, before the method's command runs
// (an overlay print that then falls back for want of an overlay file has warned all the same); an
// overlay print without an overlay file falls back to the plain method, a sample print keeps it.
TEST_F(UtilityModule, PrintMethodWarnsAndFallsBackWithoutOverlay) {
    PageRecord* page = FindPage(context_, 1001);
    ControlRecord* choice = FindControl(context_, page, 2006);
    ASSERT_NE(choice, nullptr);
    HWND combo = CreateWindowExW(0, u"COMBOBOX", u"", WS_POPUP | CBS_DROPDOWNLIST, 0, 0, 100, 100, nullptr, nullptr,
                                 nullptr, nullptr);
    ASSERT_NE(combo, nullptr);
    for (LONG_PTR data : {0, 54, 432}) {
        const LRESULT row = SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u"method"));
        SendMessageW(combo, CB_SETITEMDATA, static_cast<WPARAM>(row), data);
    }
    choice->window = combo;
    struct Case {
        int row;
        LONG_PTR copies;
        std::vector<uint16_t> messages;
    };
    for (const Case& c : {Case{1, 2, {10009}}, Case{2, 2, {10059}}, Case{1, 1, {}}, Case{0, 3, {}}}) {
        SCOPED_TRACE(c.row * 10 + c.copies);
        SetItemValue(context_, kSettingCopies, c.copies);
        SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(c.row), 0);
        EXPECT_EQ(Command(1001, 2006, CBN_SELCHANGE), 1);
        std::vector<std::u16string> expected;
        for (uint16_t id : c.messages) expected.push_back(DriverString(id));
        EXPECT_EQ(ShownMessages(), expected);
    }
    SetItemOptionValue(context_, kSettingPrnMethod, 432);
    SendMessageW(combo, CB_SETCURSEL, 0, 0);
    Command(1001, 2006, CBN_SELCHANGE);
    EXPECT_EQ(GetItemValue(context_, kSettingPrnMethod), 0) << "no overlay file, no dialog accepted";
    SetItemOptionValue(context_, kSettingPrnMethod, 54);
    Command(1001, 2006, CBN_SELCHANGE);
    EXPECT_EQ(GetItemOptionValue(context_, kSettingPrnMethod), 54);
    choice->window = nullptr;
    DestroyWindow(combo);
}

// A regional output paper that the job is not fitted to becomes "same as source" with full scale.
TEST_F(UtilityModule, RegionalOutputPaperFallsBackToTheSourceWithFullScale) {
    SetItemValue(context_, kSettingOutPaperSize, 1026);
    SetItemValue(context_, kSettingFuncSelectScale, 0);
    SetItemValue(context_, kSettingScaleH, 50);
    SetItemValue(context_, kSettingScaleV, 70);
    machine::ScriptDialogActions({[](HWND dialog) { SendMessageW(dialog, WM_COMMAND, IDCANCEL, 0); }});
    EXPECT_EQ(Command(1001, 2004), 1);
    EXPECT_EQ(GetItemValue(context_, kSettingOutPaperSize), 1024);
    EXPECT_EQ(GetItemValue(context_, kSettingScaleH), 100);
    EXPECT_EQ(GetItemValue(context_, kSettingScaleV), 100);
}

// The preview pictures are never erased, the preview frame gets a white border two pixels wide; the
// timer dialog of a driver of type 1 takes its own title.
TEST_F(UtilityModule, PreviewFramesAndTimerTitle) {
    PageRecord* setup = FindPage(context_, 1001);
    for (uint16_t id : {2026, 2027}) {
        ControlRecord* picture = FindControl(context_, setup, id);
        ASSERT_NE(picture, nullptr) << id;
        EXPECT_EQ(SendFeatureModuleMessage(context_, setup, picture, WM_ERASEBKGND, 0, 0), 1) << id;
    }
    ControlRecord* frame = FindControl(context_, setup, 2030);
    ASSERT_NE(frame, nullptr);
    frame->window = CreateWindowExW(0, u"STATIC", u"", WS_POPUP | WS_VISIBLE, 0, 0, 20, 20, nullptr, nullptr, nullptr,
                                    nullptr);
    ASSERT_NE(frame->window, nullptr);
    HDC dc = GetDC(frame->window);
    RECT all{0, 0, 20, 20};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    EXPECT_EQ(SendFeatureModuleMessage(context_, setup, frame, WM_PAINT, 0, 0), 0) << "the painting goes on";
    struct Pixel {
        int x, y;
        COLORREF colour;
    };
    for (const Pixel& p : {Pixel{0, 0, RGB(255, 255, 255)}, Pixel{1, 1, RGB(255, 255, 255)},
                           Pixel{19, 10, RGB(255, 255, 255)}, Pixel{18, 18, RGB(255, 255, 255)},
                           Pixel{2, 2, RGB(0, 0, 0)}, Pixel{10, 10, RGB(0, 0, 0)}, Pixel{17, 17, RGB(0, 0, 0)}}) {
        SCOPED_TRACE(p.x * 100 + p.y);
        EXPECT_EQ(GetPixel(dc, p.x, p.y), p.colour);
    }
    ReleaseDC(frame->window, dc);
    DestroyWindow(frame->window);
    frame->window = nullptr;
    PageRecord* timer = FindPage(context_, 1025);
    ASSERT_NE(timer, nullptr);
    timer->window = CreateWindowExW(0, u"STATIC", u"Timer", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    SetItemValue(context_, kSettingDriverType, 1);
    SendFeatureModuleMessage(context_, timer, nullptr, WM_INITDIALOG, 0, 0);
    WCHAR title[256] = {};
    GetWindowTextW(timer->window, title, 256);
    EXPECT_EQ(std::u16string(title), u"Print Timer");
    EXPECT_EQ(DriverString(27352), u"Print Timer");
    DestroyWindow(timer->window);
    timer->window = nullptr;
}

}  // namespace
}  // namespace tavl
