// The utility page's buttons as a table of the function codes they start.
#include "ui2k/utility/utility_page.h"

#include <cstdint>

#include "common/model_tables/page_table.h"
#include "common/resources/driver_messages.h"
#include "ui2k/utility/html_manual.h"
#include "ui2k/pages/page_messages.h"
#include "ui2k/utility/utility_launch.h"

namespace tavl {
namespace {

constexpr uint16_t kSetupPage = 1001;
constexpr uint16_t kUtilityPage = 1004;
constexpr uint16_t kManualButton = 2007;  // TPD_IDC_SETUP_BUTTON_HTML_HELP
constexpr uint16_t kMessageNoManual = 10065;

struct UtilityButton {
    uint16_t controlId;
    int code;
};
constexpr UtilityButton kUtilityButtons[] = {
    {2101, 0},  // TPD_IDC_UTILITY_BUTTON_SHOW_STATUS
    {2108, 1},  // TPD_IDC_UTILITY_BUTTON_NOZZLE_CHECK
    {2102, 2},  // TPD_IDC_UTILITY_BUTTON_HEAD_CLEANING
    {2103, 3},  // TPD_IDC_UTILITY_BUTTON_HEAD_REFRESHING
    {2106, 4},  // TPD_IDC_UTILITY_BUTTON_REGULATE_HEAD
    {2107, 5},  // TPD_IDC_UTILITY_BUTTON_REGULATE_REGIST
    {2104, 6},  // TPD_IDC_UTILITY_BUTTON_REGULATE_SCAN
    {2105, 7},  // TPD_IDC_UTILITY_BUTTON_SETTING
    {25523, 8},  // TPD_IDC_UTILITY_BUTTON_SHOW_STATUS_SETUP
};

}  // namespace

LRESULT UtilityModulePageMessage(PrinterContext* context, PageRecord* page, ControlRecord* control, UINT message,
                                 WPARAM wParam, LPARAM, void*) {
    if (message == ui::kCommandRefused) return 1;
    if (!page || !control || message != WM_COMMAND || LOWORD(wParam) != control->controlId) return 0;
    if (page->pageId == kSetupPage && control->controlId == kManualButton) {
        if (!OpenHtmlManual(context)) ShowMessageById(context, page->window, kMessageNoManual, MB_ICONWARNING, MB_OK);
        return 1;
    }
    if (page->pageId != kUtilityPage) return 0;
    for (const UtilityButton& button : kUtilityButtons) {
        if (button.controlId != control->controlId) continue;
        LaunchUtilityFromPage(context, page, button.code, 0, 0);
        return 1;
    }
    return 0;
}

}  // namespace tavl
