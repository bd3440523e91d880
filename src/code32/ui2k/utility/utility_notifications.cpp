// tavlui's utility module answering the notifications of the common code and the pages.
#include "ui2k/utility/utility_notifications.h"

#include <iterator>

#include "common/availability/control_state.h"
#include "common/bidi/bidi_query.h"
#include "common/bidi/device_config_state.h"
#include "common/context/printer_context.h"
#include "common/devmode/dm_state_flags.h"
#include "common/feature_modules/utility_notifications.h"
#include "common/ini/ini_access.h"
#include "common/install/printer_install.h"
#include "common/model_tables/page_table.h"
#include "common/module_ini/model_name.h"
#include "common/preset_install/item_dialog_runner.h"
#include "common/resources/driver_messages.h"
#include "common/resources/languages.h"
#include "common/settings/setting_access.h"
#include "common/settings/setting_ids.h"
#include "common/settings_store/setting_persistence.h"
#include "common/system/printer_paths.h"
#include "platform/base/wide_string.h"
#include "platform/dialogs/prsht.h"
#include "ui2k/change/page_change.h"
#include "ui2k/pages/page_messages.h"
#include "ui2k/utility/gamma_choice.h"
#include "ui2k/utility/html_manual.h"
#include "ui2k/utility/utility_state.h"

namespace tavl {
namespace utility_answers {
namespace {

constexpr uint32_t kNotifyPageDeviceQuery = 17;
constexpr uint32_t kNotifyQueryStarts = 21;
constexpr uint32_t kNotifyQuerySucceeded = 22;
constexpr uint32_t kNotifyListAllResolutions = 30;
constexpr uint32_t kNotifyResolutionReply = 32;
constexpr uint32_t kNotifyListAllBins = 33;
constexpr uint32_t kNotifyMerged = 52;
constexpr uint32_t kNotifyDerived = 53;
constexpr uint32_t kNotifyDriverVersionText = 57;
constexpr uint32_t kNotifyGammaOverride = 65;

constexpr uint16_t kManualButton = 2007;        // TPD_IDC_SETUP_BUTTON_HTML_HELP
constexpr uint16_t kPrintBoxTrigger = 2613;     // TPD_IDC_VERSION_STATIC_PRINTBOX_TRIGGER
constexpr uint16_t kHiddenFunctionsPage = 2000;  // TPD_IDD_DIALOG_HIDDEN_FUNC
constexpr uint32_t kModalDialogKind = 4;
constexpr uint16_t kSettingPrintBoxMode = 1086;  // wdmHiddenModePrintBox
constexpr uint16_t kSettingHddOption = 10070;    // tdmOutputOptionTypeHDD
constexpr uint16_t kSettingManualFeedOption = 10021;  // tdmSourceOptionTypeManual
constexpr LONG_PTR kManualFeedSource = 4;        // DMBIN_MANUAL
constexpr uint16_t kMessageManualFeedHint = 10064;
constexpr uint16_t kDisabledByModule = 0x0004;
constexpr WCHAR kPrintBoxSection[] = u"PrintBox";
constexpr WCHAR kPrintBoxKey[] = u"Mode";

// Notification 17's parameter as the device-configuration state sends it: the window (a 32-bit
// value, 0 from every sheet) and the answer.
struct PageDeviceQuery {
    uint32_t value;
    uint32_t answer;
};
// Notification 21's parameter: non-zero asks for the tray details.
struct TrayDetailsRequest {
    uint32_t answer;
};

void ClearGammaFlags(void* privateData) {
    if (UtilityModuleState* state = UtilityStateOf(privateData)) *state = {};
}

// 3: the manual button is disabled for a user who cannot register the manual when none is found.
int AnswerManualButtonState(PrinterContext* context, void* parameter) {
    auto* query = static_cast<ControlHiddenQuery*>(parameter);
    if (!query || !query->control || query->control->controlId != kManualButton) return 0;
    ControlRecord* control = query->control;
    control->state = static_cast<uint16_t>(control->state & ~kDisabledByModule);
    if (!GetAdministratorFlag(context)) {
        const WCHAR* language = GetLanguageCode(static_cast<uint32_t>(GetItemValue(context, kSettingDspLanguageId)));
        std::u16string path;
        if (GetManualPath(GetModelName(context), language ? language : u"us", &path) != ERROR_SUCCESS) {
            control->state |= kDisabledByModule;
        }
    }
    query->answer = 1;
    return 1;
}

void WritePrintBoxMode(PrinterContext* context) {
    const WCHAR* ini = GetSettingsIniPath(context);
    if (!ini || !ini[0]) return;
    WCHAR text[16];
    FormatWide(text, std::size(text), u"%d", static_cast<int>(GetItemValue(context, kSettingPrintBoxMode)));
    WriteIniString(kPrintBoxSection, kPrintBoxKey, text, ini);
}

// 14: while hidden functions are allowed, the print-box trigger toggles the print-box mode and any
// other flagged control opens the hidden-functions dialog.
int AnswerSecretClick(PrinterContext* context, void* parameter) {
    auto* notification = static_cast<ui::PageNotification*>(parameter);
    if (!notification || !notification->control || GetItemValue(context, kSettingCallSrc) != 1) return 0;
    PageRecord* page = notification->page;
    HWND pageWindow = page ? page->window : nullptr;
    if (notification->control->controlId == kPrintBoxTrigger) {
        SetItemValue(context, kSettingPrintBoxMode, GetItemValue(context, kSettingPrintBoxMode) ? 0 : 1);
        WritePrintBoxMode(context);
        if (page) LayoutPage(context, page, 0);
        return 1;
    }
    RunItemDialog(context, kModalDialogKind, kHiddenFunctionsPage, pageWindow);
    if (context->workArea->dialogAccepted && pageWindow) {
        HWND sheet = GetParent(pageWindow);
        const LRESULT current = SendMessageW(sheet, PSM_GETCURRENTPAGEHWND, 0, 0);
        SendMessageW(sheet, PSM_CHANGED, static_cast<WPARAM>(current), 0);
    }
    return 1;
}

// 17: before the page asks the device, the device's gamma values are kept while the user never
// chose a gamma; the answer is the query's.
int AnswerPageDeviceQuery(PrinterContext* context, void* parameter) {
    const INT choice = ReadGammaChoice(context);
    if ((IsBidiUnavailable(context) || choice == kGammaChoiceAbsent) && choice != 1 &&
        QueryPrinterGamma(context, nullptr, false) == 1) {
        WriteDeviceGammaValues(context);
    }
    const int result = RefreshDeviceConfigFromPage(context, nullptr);
    if (parameter) static_cast<PageDeviceQuery*>(parameter)->answer = static_cast<uint32_t>(result);
    return 1;
}

// 18: the print-box mode from the settings INI; no gamma choice survives a load.
int AnswerSettingsLoaded(PrinterContext* context, void* privateData) {
    const WCHAR* ini = GetSettingsIniPath(context);
    SetItemValue(context, kSettingPrintBoxMode, ini && ini[0] ? ReadIniInt(kPrintBoxSection, kPrintBoxKey, 0, ini) : 0);
    ClearGammaFlags(privateData);
    return 1;
}

// 28: the gamma choice follows the device query, else the user's gamma dialog; a manual feed
// without print method gets its hint.
int AnswerDocumentApplied(PrinterContext* context, void* privateData) {
    const UtilityModuleState* state = UtilityStateOf(privateData);
    if (!IsBidiUnavailable(context)) {
        WriteGammaChoice(context, false);
    } else if (state && state->gammaSetByUser) {
        WriteGammaChoice(context, true);
    }
    if (GetItemValue(context, kSettingDefaultSource) == kManualFeedSource &&
        GetItemValue(context, kSettingPrnMethod) == 0) {
        ShowMessageById(context, context->workArea->ownerWindow, kMessageManualFeedHint, MB_ICONINFORMATION, MB_OK);
    }
    return 1;
}

}  // namespace

int SheetUtilityNotification(PrinterContext* context, uint32_t code, void* parameter, void* privateData) {
    if (!HasWorkArea(context)) return 0;
    switch (code) {
        case kNotifyControlHidden:
            return AnswerManualButtonState(context, parameter);
        case ui::kNotifyControlSecretClick:
            return AnswerSecretClick(context, parameter);
        case kNotifyPageDeviceQuery:
            return AnswerPageDeviceQuery(context, parameter);
        case kNotifyLoaded:
            return AnswerSettingsLoaded(context, privateData);
        case kNotifyQueryStarts:
            if (parameter) static_cast<TrayDetailsRequest*>(parameter)->answer = 0;
            return 1;
        case kNotifyQuerySucceeded:
            SetItemValue(context, kSettingHddOption, 1);
            SetItemValue(context, kSettingManualFeedOption, 1);
            return 1;
        case ui::kNotifyDocumentApplied:
            return AnswerDocumentApplied(context, privateData);
        case kNotifyInstallDone:
            WriteGammaChoice(context, false);
            ClearGammaFlags(privateData);
            return 1;
        case kNotifyConnectionInstalled:
            if (auto* notification = static_cast<ConnectionInstallNotification*>(parameter);
                notification && notification->eventKind == kInstallConnection) {
                notification->answer = 1;
            }
            return 1;
        case kNotifySaveItem:
        case kNotifyLoadItem:
        case kNotifyListAllResolutions:
        case kNotifyResolutionReply:
        case kNotifyListAllBins:
        case kNotifyMerged:
        case kNotifyDerived:
        case kNotifyDriverVersionText:
        case kNotifyGammaOverride:
            // Answered as the libraries without pages answer them; the field-name passes (4 and 5)
            // skip every setting, so no setting is kept in the settings INI under its field name.
            return RendererUtilityNotification(context, code, parameter, privateData);
        default:
            return UtilityNotification(context, code, parameter, privateData);
    }
}

}  // namespace utility_answers

int SheetUtilityNotification(PrinterContext* context, uint32_t code, void* parameter, void* privateData) {
    return utility_answers::SheetUtilityNotification(context, code, parameter, privateData);
}

}  // namespace tavl
