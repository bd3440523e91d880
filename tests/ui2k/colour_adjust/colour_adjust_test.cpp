// The colour-adjustment module driven as a user drives it: the user print-quality sheet edits the
// colour settings of the object the model's actions choose, the setup page's user-quality choice
// applies the chosen user quality, and its button stores the quality again once the quality sheet
// it opens was accepted.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "common/context/context_cache.h"
#include "common/context/printer_context.h"
#include "common/context/printer_context_open.h"
#include "common/devmode/devmode_layout.h"
#include "common/feature_modules/feature_module.h"
#include "common/feature_modules/feature_module_dispatch.h"
#include "common/feature_modules/feature_module_table.h"
#include "common/files/settings_folders.h"
#include "common/model_image/model_image_cache.h"
#include "common/model_tables/page_lookup.h"
#include "common/preset_install/item_dialog_runner.h"
#include "common/rules/refresh_action.h"
#include "common/settings/setting_access.h"
#include "common/settings/setting_ids.h"
#include "common/settings/setting_item.h"
#include "common/settings_files/quality_list.h"
#include "machine_setup.h"
#include "printer_initialize.h"
#include "platform/base/kernel32.h"
#include "platform/dialogs/prsht.h"
#include "platform/spooler/devmode.h"
#include "platform/spooler/winddiui.h"
#include "platform/spooler/winspool.h"
#include "platform/windows/commctrl.h"
#include "platform/windows/user_input_control.h"
#include "platform/windows/window_control.h"
#include "support/test_machine.h"
#include "ui2k/colour_adjust/colour_adjust_module.h"
#include "ui2k/subdialogs/item_dialog.h"
#include "ui2k/feature_module_fixture.h"

namespace tavl {
namespace {

constexpr uint32_t kModalDialog = 4;
constexpr int kUserQualityChoice = 2015;
constexpr int kUserQualityButton = 2017;
constexpr int kBrightnessEdit = 2243;  // on the colour balance page
constexpr int kBalanceTab = 1;
constexpr uint16_t kSettingBrightness = 138;    // tdmBrightness
constexpr uint16_t kSettingQualityChoice = 178;  // TPD_RADIOLIST_5
constexpr uint16_t kSettingAdjustMode = 128;
constexpr uint16_t kSettingAdjustObject = 129;
constexpr uint16_t kSettingModeChoice = 1331;
constexpr LONG_PTR kFirstUserQuality = 32;
constexpr LONG_PTR kQualityFileBrightness = 10;  // user quality 0 of the sample printer

constexpr FeatureModule kNone = test::kNoFeatureModule;
constexpr FeatureModule kModules[] = {
    kNone, kNone,
    {.privateDataSize = sizeof(ColourAdjustState), .privateData = nullptr, .OnAction = ColorAdjustAction, .OnPageMessage = ColorAdjustPageMessage, .OnNotification = nullptr},
    kNone, kNone, kNone,
};
constexpr FeatureModuleRows kTable{kModules, kFeatureModuleCount};

class ColourAdjust : public testing::Test {
protected:
    void SetUp() override {
        std::string report;
        ASSERT_TRUE(setup::InstallSamplePrinter(report)) << report;
        ASSERT_TRUE(OpenPrinterW(Name(), &printer_, nullptr));
        // Initialised as the spooler does it, which installs the printer's user quality.
        ASSERT_TRUE(setup::InitializePrinter(setup::kSamplePrinterName, report)) << report;
        ASSERT_NO_FATAL_FAILURE(AdaptModel());
        InstallFeatureModuleTable(&kTable);
        context_ = OpenPrinterContext(printer_, printer_, nullptr, kAccessPropertySheets);
        ASSERT_NE(context_, nullptr);
        ui::InstallItemDialogs();
        machine::ClearDialogActions();
    }
    void TearDown() override {
        InstallItemDialogRunner(nullptr);
        machine::ClearDialogActions();
        machine::DestroyThreadWindows();
        if (context_) ClosePrinterContext(context_);
        FlushContextCache(1);
        InstallFeatureModuleTable(nullptr);
        FreeModelImageCache();  // later tests of the process compile the sample as it is
        if (printer_) ClosePrinter(printer_);
    }
    // Changes the installed model description before the context is opened; the sample as it is here.
    virtual void AdaptModel() {}
    static LPWSTR Name() { return const_cast<LPWSTR>(setup::kSamplePrinterName); }
    static HWND CurrentPage(HWND sheet) {
        return reinterpret_cast<HWND>(SendMessageW(sheet, PSM_GETCURRENTPAGEHWND, 0, 0));
    }
    static void Press(HWND sheet, int button) { SendMessageW(GetDlgItem(sheet, button), BM_CLICK, 0, 0); }
    // Runs a page of the quality sheet as a page's button runs it; the actions are what the user
    // does there.
    void InSheet(uint16_t pageId, std::vector<machine::DialogAction> actions) {
        machine::ScriptDialogActions(std::move(actions));
        RunItemDialog(context_, kModalDialog, pageId, nullptr);
        machine::ClearDialogActions();
    }
    // The printing preferences of an application whose device mode asks for user quality `macro`
    // - 32 and brightness -5; the actions are what the user does in the sheet and in the sheets it
    // opens. The setting values of the device mode the application gets back on OK.
    struct SheetResult {
        int answer;
        LONG_PTR brightness;
        LONG_PTR qualityChoice;
    };
    SheetResult InPrintingPreferences(LONG_PTR macro, std::vector<machine::DialogAction> actions) {
        SetItemValue(context_, kSettingUserPrintMacro, macro);
        SetItemValue(context_, kSettingBrightness, -5);
        std::vector<BYTE> input(context_->devMode->bytes, context_->devMode->bytes + GetFullDevModeSize());
        std::vector<BYTE> output(GetFullDevModeSize(), 0);
        machine::ScriptDialogActions(std::move(actions));
        SheetResult result{};
        result.answer = static_cast<int>(DocumentPropertiesW(nullptr, printer_, Name(), reinterpret_cast<DEVMODEW*>(output.data()),
                                                             reinterpret_cast<DEVMODEW*>(input.data()),
                                                             DM_IN_BUFFER | DM_IN_PROMPT | DM_OUT_BUFFER));
        machine::ClearDialogActions();
        std::copy(output.begin(), output.end(), context_->devMode->bytes);
        result.brightness = GetItemValue(context_, kSettingBrightness);
        result.qualityChoice = GetItemOptionValue(context_, kSettingQualityChoice);
        return result;
    }
    // The brightness typed into the colour balance page of the open quality sheet.
    static void TypeBrightness(HWND qualitySheet, const char16_t* text) {
        ASSERT_TRUE(machine::SelectTab(GetDlgItem(qualitySheet, IDC_PROPSHEET_TABCONTROL), kBalanceTab));
        SetDlgItemTextW(CurrentPage(qualitySheet), kBrightnessEdit, text);
    }
    // What user quality 0 holds, read back through its file.
    LONG_PTR StoredQualityBrightness() {
        const LONG_PTR before = GetItemValue(context_, kSettingBrightness);
        SetItemValue(context_, kSettingBrightness, 0);
        EXPECT_TRUE(ApplyQualityByIndex(context_, 0));
        const LONG_PTR stored = GetItemValue(context_, kSettingBrightness);
        SetItemValue(context_, kSettingBrightness, before);
        return stored;
    }
    uint16_t BoundSetting(uint16_t pageId, uint16_t controlId) {
        const ControlRecord* control = FindControl(context_, FindPage(context_, pageId), controlId);
        return control && control->setting ? control->setting->settingId : 0;
    }

    test::TestMachine machine_;
    HANDLE printer_ = nullptr;
    PrinterContext* context_ = nullptr;
};

// The button, offered once "User defined" is chosen, applies the chosen user quality and opens the
// quality sheet; what was changed there is stored as that quality only when the sheet was accepted.
TEST_F(ColourAdjust, UserQualityButtonStoresTheQualityOnlyAfterItsSheetWasAccepted) {
    struct Case {
        int qualitySheetButton;
        LONG_PTR stored;
    };
    for (const Case& c : {Case{IDCANCEL, kQualityFileBrightness}, Case{IDOK, 25}}) {
        SCOPED_TRACE(c.qualitySheetButton);
        bool sheetOpened = false;
        const SheetResult result = InPrintingPreferences(kFirstUserQuality, {
            [&](HWND sheet) {
                Press(CurrentPage(sheet), kUserQualityChoice);
                machine::PumpMessages();  // the page shows the button offered
                Press(CurrentPage(sheet), kUserQualityButton);
                Press(sheet, IDOK);
            },
            [&](HWND qualitySheet) {
                sheetOpened = true;
                TypeBrightness(qualitySheet, u"25");
                Press(qualitySheet, c.qualitySheetButton);
            }});
        ASSERT_EQ(result.answer, IDOK);
        EXPECT_TRUE(sheetOpened);
        EXPECT_EQ(result.brightness, c.stored) << "the quality applied, then what its sheet kept";
        EXPECT_EQ(StoredQualityBrightness(), c.stored);
    }
}

// The user-quality choice applies the chosen quality first. A device mode naming none of the
// model's user qualities (31) is given the model's first one, so the choice applies that one and the
// button opens the quality sheet.
TEST_F(ColourAdjust, UserQualityChoiceAppliesTheQualityWhenThereIsOne) {
    struct Case {
        LONG_PTR macro;
        bool pressButton;
    };
    for (const Case& c : {Case{kFirstUserQuality, false}, Case{kFirstUserQuality - 1, true}}) {
        SCOPED_TRACE(c.macro);
        bool sheetOpened = false;
        const SheetResult result = InPrintingPreferences(c.macro, {
            [&](HWND sheet) {
                Press(CurrentPage(sheet), kUserQualityChoice);
                machine::PumpMessages();
                if (c.pressButton) Press(CurrentPage(sheet), kUserQualityButton);
                Press(sheet, IDOK);
            },
            [&](HWND qualitySheet) {
                sheetOpened = true;
                Press(qualitySheet, IDCANCEL);
            }});
        ASSERT_EQ(result.answer, IDOK);
        EXPECT_EQ(result.brightness, kQualityFileBrightness);
        EXPECT_EQ(result.qualityChoice, kUserQualityChoice);
        EXPECT_EQ(sheetOpened, c.pressButton);
    }
}

// A model that names no user quality (no TPD_UserPrintMacro item) leaves the device mode's 31 as it
// is: without a user quality the choice is only taken, and the button does nothing.
class ColourAdjustWithoutUserQualities : public ColourAdjust {
protected:
    void AdaptModel() override {
        DWORD needed = 0;
        GetPrinterDriverW(printer_, nullptr, 2, nullptr, 0, &needed);
        std::string buffer(needed, '\0');
        ASSERT_TRUE(GetPrinterDriverW(printer_, nullptr, 2, reinterpret_cast<LPBYTE>(buffer.data()), needed, &needed));
        const std::u16string description = reinterpret_cast<const DRIVER_INFO_2W*>(buffer.data())->pDataFile;
        std::string text = machine_.ReadHostFile(description);
        const size_t start = text.find("*OpenUI *TPD_UserPrintMacro:");
        const std::string close = "*CloseUI: *TPD_UserPrintMacro\r\n";
        const size_t end = text.find(close, start);
        ASSERT_NE(start, std::string::npos);
        ASSERT_NE(end, std::string::npos);
        text.erase(start, end + close.size() - start);
        ASSERT_TRUE(machine_.WriteHostFile(description, text));
        DeleteFileW((description.substr(0, description.rfind(u'.')) + u".TIB").c_str());
        FreeModelImageCache();
    }
};

TEST_F(ColourAdjustWithoutUserQualities, TheChoiceIsOnlyTakenAndTheButtonDoesNothing) {
    bool sheetOpened = false;
    const SheetResult result = InPrintingPreferences(kFirstUserQuality - 1, {
        [&](HWND sheet) {
            Press(CurrentPage(sheet), kUserQualityChoice);
            machine::PumpMessages();
            Press(CurrentPage(sheet), kUserQualityButton);
            Press(sheet, IDOK);
        },
        [&](HWND qualitySheet) {
            sheetOpened = true;
            Press(qualitySheet, IDCANCEL);
        }});
    ASSERT_EQ(result.answer, IDOK);
    EXPECT_EQ(result.brightness, -5) << "no quality applied";
    EXPECT_EQ(result.qualityChoice, kUserQualityChoice) << "the choice itself is taken";
    EXPECT_FALSE(sheetOpened);
}

// Each object's actions make the balance page's brightness edit and the sample picture show and
// change that object's own settings.
TEST_F(ColourAdjust, ObjectActionsBindTheSheetToThatObjectsSettings) {
    struct Case {
        uint16_t action;
        uint16_t brightness;
        uint16_t sampleBlue;
    };
    const Case cases[] = {{101, 886, 901}, {102, 887, 902}, {103, 888, 903}, {107, 138, 143}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        for (uint16_t id : {138, 886, 887, 888}) SetItemValue(context_, id, 0);
        InSheet(kColourBalancePage, {[&](HWND sheet) {
            RunRefreshAction(context_, c.action);  // as the model's action list asks for it
            TypeBrightness(sheet, u"7");
            Press(sheet, IDOK);
        }});
        for (uint16_t id : {138, 886, 887, 888}) EXPECT_EQ(GetItemValue(context_, id), id == c.brightness ? 7 : 0) << id;
        const ControlRecord* sample = FindControl(context_, FindPage(context_, kColourBalancePage), 2241);
        ASSERT_NE(sample, nullptr);
        const auto* data = static_cast<const ColourSampleData*>(sample->kindData);
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(data->adjustments[0], c.brightness);
        EXPECT_EQ(data->adjustments[5], c.sampleBlue);
    }
}

// Action 109 binds the object setting 129 names and then the intent choice by the matching method;
// an object outside 0-2 binds only the intent, and without adjustment mode the intent stays.
TEST_F(ColourAdjust, ChosenObjectAndIntentFollowTheirSettings) {
    struct Case {
        LONG_PTR mode;
        LONG_PTR icmType;
        LONG_PTR object;
        uint16_t brightness;
        uint16_t intent;
    };
    // In order: each row starts from the bindings the row before left.
    const Case cases[] = {
        {1, 2, 2, 888, 876}, {1, 0, 1, 887, 132}, {1, 1, 0, 886, 874},
        {0, 1, 1, 887, 874},  // no adjustment mode: the intent keeps its binding
        {1, 1, 7, 887, 874},  // no such object: nothing is bound
        {1, 3, 2, 888, 874},  // no such matching method: the intent keeps its binding
    };
    SetItemValue(context_, kSettingModeChoice, 3);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mode << " " << c.icmType << " " << c.object);
        SetItemValue(context_, kSettingAdjustMode, c.mode);
        SetItemValue(context_, kSettingIcmType, c.icmType);
        SetItemValue(context_, kSettingAdjustObject, c.object);
        RunRefreshAction(context_, 109);
        EXPECT_EQ(BoundSetting(kColourBalancePage, kBrightnessEdit), c.brightness);
        EXPECT_EQ(BoundSetting(kColourBalancePage, 2244), c.brightness) << "the slider beside it";
        EXPECT_EQ(BoundSetting(kUserQualityPage, 2229), c.intent);
        EXPECT_EQ(GetItemValue(context_, kSettingModeChoice), -1) << "the mode choice shows no mode";
        SetItemValue(context_, kSettingModeChoice, 3);
    }
}

}  // namespace
}  // namespace tavl
