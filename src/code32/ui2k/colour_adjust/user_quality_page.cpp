// The colour-adjustment module's page messages: the setup page's user-quality choice and button
// apply the chosen user quality, and the button stores it again after its sheet was accepted.
#include "common/context/printer_context.h"
#include "common/model_tables/page_table.h"
#include "common/rules/refresh_action.h"
#include "common/settings/setting_access.h"
#include "common/settings/setting_ids.h"
#include "common/settings_files/quality_list.h"
#include "ui2k/colour_adjust/colour_adjust_module.h"
#include "ui2k/controls/control_kinds.h"

namespace tavl {
namespace {

constexpr uint16_t kUserQualitySetupPage = 1001;
constexpr uint16_t kUserQualityChoice = 2015;  // the "user defined" button of TPD_RADIOLIST_5
constexpr uint16_t kUserQualityButton = 2017;  // TPD_IDC_SETUP_BUTTON_USER
constexpr LONG_PTR kFirstUserQualityMacro = 32;  // tdmUserPrintMacro of user quality 0
constexpr uint16_t kRefreshAfterUserQuality = 1;

}  // namespace

LRESULT UserQualityPageMessage(PrinterContext* context, PageRecord* page, ControlRecord* control, UINT message,
                               WPARAM wParam, LPARAM lParam) {
    if (!HasWorkArea(context) || !control || message != WM_COMMAND || LOWORD(wParam) != control->controlId) return 0;
    if (control->controlId != kUserQualityChoice && control->controlId != kUserQualityButton) return 0;
    const LONG_PTR quality = GetItemValue(context, kSettingUserPrintMacro) - kFirstUserQualityMacro;
    if (control->controlId == kUserQualityChoice) {
        if (quality >= 0) ApplyQualityByIndex(context, static_cast<int>(quality));
        RunControlCommand(context, page, control, wParam, lParam);
        return 1;
    }
    // Without a user quality the button does nothing.
    if (quality < 0) return 1;
    ApplyQualityByIndex(context, static_cast<int>(quality));
    RunControlCommand(context, page, control, wParam, lParam);
    if (context->workArea->dialogAccepted) {
        RunRefreshAction(context, kRefreshAfterUserQuality);
        SaveQualityByIndex(context, static_cast<int>(quality));
    }
    return 1;
}

LRESULT ColorAdjustPageMessage(PrinterContext* context, PageRecord* page, ControlRecord* control, UINT message,
                               WPARAM wParam, LPARAM lParam, void*) {
    if (!page || (page->pageId != kUserQualitySetupPage && page->pageId != kUserQualityPage)) return 0;
    return UserQualityPageMessage(context, page, control, message, wParam, lParam);
}

}  // namespace tavl
