// The list kinds' filling, the selection of the current value and the change of the chosen option.
#include "ui2k/controls/list_controls.h"

#include "common/context/printer_context.h"
#include "common/model_tables/page_table.h"
#include "common/resources/resource_dlls.h"
#include "common/settings/setting_access.h"
#include "common/settings/setting_item.h"
#include "platform/windows/commctrl.h"
#include "ui2k/controls/control_kinds.h"
#include "ui2k/controls/controls_needs.h"
#include "ui2k/controls/list_control_access.h"

namespace tavl {
namespace {

// The setting's changed bits.
constexpr uint16_t kSettingChangedBits = 0x3;

// Picture and check lists draw their rows themselves: their rows carry no text.
bool RowsHaveTexts(const ControlRecord& control) {
    return control.kind != kKindPictureList && control.kind != kKindCheckList;
}

// Empties the control and adds a row per enabled option, its item data the option value.
void FillRows(PrinterContext* context, const ControlRecord& control) {
    const ListMessages& messages = MessagesOf(control);
    SendMessageW(control.window, messages.reset, 0, 0);
    WCHAR* text = context->workArea->ui.workText;
    for (uint16_t option : EnabledOptions(context, GetListItem(context, control))) {
        text[0] = 0;
        if (RowsHaveTexts(control)) LoadDriverString(context, option, text, kWorkTextChars, ExpandValue::Yes);
        const LRESULT row = SendMessageW(control.window, messages.add, 0, reinterpret_cast<LPARAM>(text));
        if (row >= 0) SendMessageW(control.window, messages.setData, static_cast<WPARAM>(row), option);
    }
}

// The combo's current value: s16 and u16 settings are compared as the 16-bit option values.
LONG_PTR ComboValue(PrinterContext* context, const ControlRecord& control) {
    LONG_PTR value = ReadItemOptionValue(context, control.setting);
    const uint8_t type = GetTypeWordValueType(control.setting->typeWord);
    if (type == kValueS16 || type == kValueU16) value &= 0xFFFF;
    return value;
}

// Puts the old value's row back after a refused choice.
int RefuseChoice(PrinterContext* context, const ControlRecord& control, LONG_PTR oldValue) {
    ShowRefusal(context, control);
    SelectRowOfValue(control, oldValue, KeepWhenMissing::No);
    return 1;
}

}  // namespace

int FillListControl(PrinterContext* context, PageRecord* page, ControlRecord* control) {
    if (!control || !control->setting) return 0;
    FillRows(context, *control);
    // A plain list box shows its value at the next refresh.
    if (control->kind != kKindListBox) SelectListValue(context, page, control);
    return 0;
}

int FillComboControl(PrinterContext* context, PageRecord* page, ControlRecord* control) {
    if (!control || !control->setting) return 0;
    FillRows(context, *control);
    SelectComboValue(context, page, control);
    return 0;
}

void SelectListValue(PrinterContext* context, PageRecord*, ControlRecord* control) {
    if (!control || !control->setting) return;
    SelectRowOfValue(*control, ReadItemOptionValue(context, control->setting), KeepWhenMissing::No);
}

void SelectComboValue(PrinterContext* context, PageRecord*, ControlRecord* control) {
    if (!control || !control->setting) return;
    SelectRowOfValue(*control, ComboValue(context, *control), KeepWhenMissing::No);
}

void SelectPictureComboValue(PrinterContext* context, PageRecord*, ControlRecord* control) {
    if (!control || !control->setting || !(control->setting->state & kSettingChangedBits)) return;
    SelectRowOfValue(*control, ComboValue(context, *control), KeepWhenMissing::Yes);
}

int ListSelectionChanged(PrinterContext* context, PageRecord* page, ControlRecord* control, WPARAM wParam,
                         LPARAM) {
    if (!control || !control->setting || HIWORD(wParam) != LBN_SELCHANGE) return 0;
    const int row = SelectedRow(*control);
    if (row < 0) return 0;
    const LONG_PTR oldValue = GetControlOptionValue(context, control);
    const LONG_PTR newValue = RowData(*control, row);
    if (newValue == oldValue) return 0;
    if (RefusesHiddenOption(context, *control, newValue)) return RefuseChoice(context, *control, oldValue);
    ChangeControlValue(context, page, control, newValue);
    return 1;
}

int ComboSelectionChanged(PrinterContext* context, PageRecord* page, ControlRecord* control, WPARAM wParam,
                          LPARAM) {
    if (!control || !control->setting || HIWORD(wParam) != CBN_SELCHANGE) return 0;
    if (!page || context->currentPageId != page->pageId) return 0;
    const LONG_PTR oldValue = GetControlOptionValue(context, control);
    const int row = SelectedRow(*control);
    if (row < 0) return 0;
    const LONG_PTR newValue = RowData(*control, row);
    if (RefusesHiddenOption(context, *control, newValue)) return RefuseChoice(context, *control, oldValue);
    // The current value chosen again runs its rules and actions again, without a write.
    if (newValue == oldValue)
        ApplyControlChange(context, page, control, newValue, 0);
    else
        ChangeControlValue(context, page, control, newValue);
    return 1;
}

}  // namespace tavl
