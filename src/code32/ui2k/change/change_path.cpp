// The change path: a control's new value, the item's value rules and their alerts, the refusal
// and rollback of a change, the item's actions and the sub-dialogs they name, and the follow-up of
// the saved-preset selection.
#include "common/context/printer_context.h"
#include "common/model_image/model_image_layout.h"
#include "common/model_tables/message_lookup.h"
#include "common/model_tables/page_lookup.h"
#include "common/rules/action_list.h"
#include "common/rules/alert_rules.h"
#include "common/rules/refresh_action.h"
#include "common/settings/setting_access.h"
#include "common/settings/setting_ids.h"
#include "platform/windows/commctrl.h"
#include "platform/windows/user32.h"
#include "ui2k/change/change_needs.h"
#include "ui2k/change/page_change.h"
#include "ui2k/change/page_setting_ids.h"
#include "ui2k/change/rule_alerts.h"
#include "ui2k/pages/page_messages.h"

namespace tavl {
namespace {

namespace ids = page_settings;

constexpr uint16_t kNumericEditKind = 63;
constexpr uint16_t kPresetListControl = 2001;
constexpr LONG_PTR kPrintMethodKeepsAlerts = 56;
constexpr uint16_t kKeptAlertString = 10011;
constexpr uint32_t kNotifyChangeRefused = 42;
constexpr uint32_t kNotifyControlActions = 47;
constexpr uint32_t kSubDialogKind = 4;

// What the feature modules get before a control's actions run.
struct ControlActionsNotice {
    PageRecord* page;
    const void* item;  // the item's bytes in the model image
};

HWND PageWindow(const PageRecord* page) { return page ? page->window : nullptr; }

const void* ItemAddress(ImageRecord item) { return item ? item.Bytes().Data() + item.Offset() : nullptr; }

// The item's first firing value rule; during an apply it runs on a copy of the setting table, so
// that it leaves no state behind.
uint16_t SelectRuleWithoutTrace(PrinterContext* context, ImageRecord item) {
    if (!context->workArea->applyInProgress) return SelectRuleValue(item, context);
    SettingItemTable* copy = CopySettingItemTable(context->settingItems);
    const uint16_t rule = SelectRuleValue(item, context);
    RestoreSettingItemTable(context, copy);
    return rule;
}

// Selects entry n in the page's preset list, when the page has one.
void SelectPresetListEntry(PrinterContext* context, PageRecord* page, LONG_PTR entry) {
    ControlRecord* list = page ? FindControl(context, page, kPresetListControl) : nullptr;
    if (!list) return;
    HWND window = list->window ? list->window : GetDlgItem(PageWindow(page), kPresetListControl);
    if (!window) return;
    const bool combo = list->kind == 43 || list->kind == 48;
    SendMessageW(window, combo ? CB_SETCURSEL : LB_SETCURSEL, static_cast<WPARAM>(entry), 0);
}

// When the rules chose another saved preset: it is applied, selected and the page laid out again.
void FollowPresetChange(PrinterContext* context, PageRecord* page, LONG_PTR presetBefore) {
    const LONG_PTR preset = GetItemOptionValue(context, kSettingPresetNo);
    if (preset == presetBefore) return;
    const LONG_PTR entry = preset - ids::kFirstPreset;
    ApplyPresetByIndex(context, static_cast<int>(entry));
    SetItemOptionValue(context, kSettingPresetNo, entry + ids::kFirstPreset);
    SelectPresetListEntry(context, page, entry);
    LayoutPage(context, page, 1);
}

// With the print method that keeps them, alerts whose message is the kept one (or has no text)
// never refuse a change.
bool AlertKeepsChange(PrinterContext* context, uint16_t messageId) {
    if (GetItemOptionValue(context, kSettingPrnMethod) != kPrintMethodKeepsAlerts) return false;
    const MessageRecord* message = FindMessage(context, messageId);
    return !message || message->stringId == 0 || message->stringId == kKeptAlertString;
}

// An OK/Cancel box answered OK, or a plain information box, accepts the change.
bool AnswerAccepts(ImageRecord alert, int answer) {
    const uint32_t buttons = AlertButtons(alert);
    if (buttons == MB_OKCANCEL) return answer == IDOK;
    return buttons == MB_OK && AlertIcon(alert) == MB_ICONINFORMATION;
}

}  // namespace

int ChangeControlValue(PrinterContext* context, PageRecord* page, ControlRecord* control, LONG_PTR value) {
    return ApplyControlChange(context, page, control, value, 1);
}

int ApplyControlChange(PrinterContext* context, PageRecord* page, ControlRecord* control, LONG_PTR value,
                       int write) {
    if (!context || !context->workArea || !control) return 0;
    HideHintPopup(context, nullptr, PageWindow(page));
    LONG_PTR previous = 0;
    if (write == 1) {
        previous = GetControlOptionValue(context, control);
        SetControlOptionValue(context, control, value);
    }
    const ImageRecord item = GetControlImageItem(context, control);
    if (!item) return 0;
    const LONG_PTR presetBefore = GetItemOptionValue(context, kSettingPresetNo);

    const uint16_t rule = SelectRuleWithoutTrace(context, item);
    if (rule == 0) {
        RunControlActions(context, page, item, control->changeClass);
        FollowPresetChange(context, page, presetBefore);
        return 0;
    }
    const ImageRecord alert = FindAlertRule(item, rule);
    if (!alert) return 0;
    int answer = IDOK;
    if (control->kind == kNumericEditKind)
        PostMessageW(PageWindow(page), ui::kShowDeferredAlert, control->controlId, AlertToMessageParam(alert));
    else
        answer = ShowRuleMessage(context, alert, PageWindow(page));

    if (AlertKeepsChange(context, rule)) {
        RunControlRuleActions(item, rule, static_cast<uint32_t>(answer), context);
        return 0;
    }
    if (AnswerAccepts(alert, answer)) {
        RunControlRuleActions(item, rule, static_cast<uint32_t>(answer), context);
        FollowPresetChange(context, page, presetBefore);
        return 0;
    }
    if (write == 1) SetControlOptionValue(context, control, previous);
    RunControlRuleActions(item, rule, static_cast<uint32_t>(answer), context);
    NotifyFeatureModules(context, kNotifyChangeRefused, nullptr);
    FollowPresetChange(context, page, presetBefore);
    SendFeatureModuleMessage(context, page, control, ui::kCommandRefused, rule, 0);
    return 1;
}

int CheckItemAlert(PrinterContext* context, PageRecord* page, ImageRecord item) {
    if (!context || !context->workArea || !item) return 0;
    const uint16_t rule = SelectRuleValue(item, context);
    const ImageRecord alert = rule ? FindAlertRule(item, rule) : ImageRecord();
    if (!alert) return 0;
    const int answer = ShowRuleMessage(context, alert, PageWindow(page));
    RunControlRuleActions(item, rule, static_cast<uint32_t>(answer), context);
    return answer;
}

int RunControlActions(PrinterContext* context, PageRecord* page, ImageRecord item, int refreshCode) {
    if (!context || !context->workArea || !item) return 0;
    ContextWorkArea& area = *context->workArea;
    if (area.itemDialogOpen && area.itemDialogItem == ItemAddress(item)) return 0;
    ControlActionsNotice notice{page, ItemAddress(item)};
    NotifyFeatureModules(context, kNotifyControlActions, &notice);
    const uint16_t dialogPage = RunItemActions(item, context);
    RunRefreshAction(context, static_cast<uint16_t>(refreshCode));
    if (dialogPage == 0 || !page || !FindPage(context, dialogPage)) return 0;
    area.itemDialogOpen = 1;
    area.itemDialogItem = ItemAddress(item);
    if (RunItemDialog(context, kSubDialogKind, dialogPage, page->window) == IDCANCEL) LayoutPage(context, page, 1);
    return 1;
}

}  // namespace tavl
