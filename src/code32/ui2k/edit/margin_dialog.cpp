// The margin and header/footer dialog: its font choice, margin fields and Default button.
#include "common/model_tables/page_lookup.h"
#include "common/model_tables/page_table.h"
#include "platform/windows/commctrl.h"
#include "ui2k/change/page_change.h"
#include "ui2k/controls/control_kinds.h"
#include "ui2k/edit/edit_module.h"
#include "ui2k/edit/font_choices.h"

namespace tavl::edit_margin_dialog {
namespace {

constexpr uint16_t kHeaderFooterFont = 2463;
constexpr uint16_t kMarginDefault = 2509;
constexpr uint16_t kSettingHeaderFooterFont = 115;
// The settings of the shift and binding margins (tdmShiftMarginX, tdmShiftMarginY, tdmMarginOdd,
// tdmMarginEven): the dialog's numeric fields are the controls its page table binds to them.
constexpr uint16_t kMarginSettings[] = {96, 97, 98, 99};

bool IsMarginField(const ControlRecord& control) {
    if (!control.setting) return false;
    for (uint16_t id : kMarginSettings) {
        if (id == control.setting->settingId) return true;
    }
    return false;
}

}  // namespace
}  // namespace tavl::edit_margin_dialog

namespace tavl {

LRESULT MarginDialogMessage(PrinterContext* context, PageRecord* page, ControlRecord* control, UINT message,
                            WPARAM wParam, LPARAM lParam) {
    using namespace tavl::edit_margin_dialog;
    if (!context || !page || !control) return 0;
    if (control->controlId == kHeaderFooterFont) {
        return FontControlMessage(context, page, control, message, kSettingHeaderFooterFont);
    }
    if (message != WM_COMMAND) return 0;
    if (IsMarginField(*control)) {
        if (HIWORD(wParam) != EN_KILLFOCUS && HIWORD(wParam) != EN_CHANGE) return 0;
        RunControlCommand(context, page, control, wParam, lParam);
        LayoutPage(context, page, 1);
        return 1;
    }
    if (control->controlId == kMarginDefault) {
        RunControlCommand(context, page, control, wParam, lParam);
        ResetFontChoice(context, page, control, wParam, lParam, kSettingHeaderFooterFont, kHeaderFooterFont);
        return 1;
    }
    return 0;
}

}  // namespace tavl
