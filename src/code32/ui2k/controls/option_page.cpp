// The options module's list of installable options on the device sheet's "Options" page and in the
// initial-settings dialog. Each row of the list is an option of the
// model's option-combination table; a click or a space switches it on or off, which writes the
// option's device settings (the printer-level settings the trays and paper sources follow).
#include <string>

#include "common/availability/control_state.h"
#include "common/context/printer_context.h"
#include "common/model_tables/model_record.h"
#include "common/model_tables/page_table.h"
#include "common/model_tables/small_tables.h"
#include "common/resources/resource_dlls.h"
#include "common/settings/setting_access.h"
#include "platform/dialogs/prsht.h"
#include "platform/windows/commctrl.h"
#include "platform/windows/owner_draw.h"
#include "platform/windows/window_input.h"
#include "platform/windows/window_mouse.h"
#include "ui2k/change/page_change.h"
#include "ui2k/controls/control_kinds.h"
#include "ui2k/controls/controls_needs.h"
#include "ui2k/controls/list_control_access.h"
#include "ui2k/controls/list_drawing.h"
#include "ui2k/controls/option_page.h"

namespace tavl {
namespace {

// The check pictures: {off, on} for an active and for a disabled row.
constexpr uint16_t kOptionCheckPictures[2][2] = {{7001, 7003}, {7002, 7004}};
constexpr uint32_t kOptionPictureKeyed = 1;
// Result bits of ApplyOptionCombinations.
constexpr int kSwitchedFlag = 1 << 1;
constexpr int kRepaintFlag = 1 << 2;

// Without a context or a model record the class is 0.
uint8_t ModelClassOf(const PrinterContext* context) {
    return context && context->modelRecord ? context->modelRecord->modelClass : 0;
}

bool IsOn(PrinterContext* context, const OptionComboRow& row) {
    // Both settings must hold their values for the option to count as on; the second one counts
    // only when its id is not 0.
    if (GetItemValue(context, static_cast<uint16_t>(row.settingId)) != static_cast<LONG_PTR>(row.value)) return false;
    return row.secondSettingId == 0 ||
           GetItemValue(context, static_cast<uint16_t>(row.secondSettingId)) == static_cast<LONG_PTR>(row.secondValue);
}

// While the row's condition holds the option cannot be switched and is drawn disabled.
bool ConditionHolds(PrinterContext* context, const OptionComboRow& row) {
    // A row without a condition is never disabled this way. The comparison uses the setting's
    // option value, whereas IsOn compares the item value.
    return row.disableCondition &&
           GetItemOptionValue(context, static_cast<uint16_t>(row.disableCondition->settingId)) ==
               static_cast<LONG_PTR>(row.disableCondition->value);
}

void ApplyPairs(PrinterContext* context, const SettingValuePair* pairs) {
    // A null list is allowed and does nothing; otherwise setting id 0 ends it.
    for (; pairs && pairs->settingId != 0; ++pairs) {
        SetItemValue(context, static_cast<uint16_t>(pairs->settingId), static_cast<LONG_PTR>(pairs->value));
    }
}

void SwitchOn(PrinterContext* context, const OptionComboRow& row) {
    SetItemValue(context, static_cast<uint16_t>(row.settingId), static_cast<LONG_PTR>(row.value));
    if (row.secondSettingId != 0)
        SetItemValue(context, static_cast<uint16_t>(row.secondSettingId), static_cast<LONG_PTR>(row.secondValue));
    // The list is applied last, so a pair that names one of the row's own settings has the final
    // word.
    ApplyPairs(context, row.onList);
}

}  // namespace

const OptionComboRow* FindOptionComboRow(uint16_t key, uint8_t modelClass) {
    // The table ends at key 0, so 0 can never be found as a key; a null table gives null as well.
    for (const OptionComboRow* row = GetOptionComboTable(modelClass); row && row->key != 0; ++row) {
        if (row->key == key) return row;
    }
    return nullptr;
}

// Keeps the rule that an option that is on has at least one of its required options on, by
// switching one on where none is. The table is walked once in its order, so a row switched on here
// has its own requirements checked in this call only if it comes later in the table. `changed` is
// the row the user has just switched; it is avoided as the remedy where there is a second choice.
int ApplyOptionCombinations(PrinterContext* context, const OptionComboRow* changed) {
    int result = 0;
    const uint8_t modelClass = ModelClassOf(context);
    for (const OptionComboRow* row = GetOptionComboTable(modelClass); row && row->key != 0; ++row) {
        if (!row->requiredKeys || row->requiredKeys[0] == 0 || !IsOn(context, *row)) continue;
        bool anyOn = false;
        // One required option that is on is enough, so the search stops at the first.
        for (const uint16_t* key = row->requiredKeys; *key != 0 && !anyOn; ++key) {
            const OptionComboRow* required = FindOptionComboRow(*key, modelClass);
            anyOn = required && IsOn(context, *required);
        }
        if (anyOn) continue;
        const OptionComboRow* first = FindOptionComboRow(row->requiredKeys[0], modelClass);
        // The first required option is taken unless it is unknown or is the one just switched. If
        // a row requires B or C and the user switches B off, C is switched on, so the user's
        // choice stands. If it requires only B, B is switched on again.
        const OptionComboRow* chosen =
            (!first || first == changed) && row->requiredKeys[1] != 0 ? FindOptionComboRow(row->requiredKeys[1], modelClass)
                                                                      : first;
        if (!chosen) continue;
        SwitchOn(context, *chosen);
        if (chosen->flag) result |= kSwitchedFlag;
        if (chosen->repaintFlag) result |= kRepaintFlag;
    }
    return result;
}

namespace {

// A click or a space on the list: the selected row's option is switched, unless its condition holds.
void SwitchSelectedOption(PrinterContext* context, PageRecord* page, ControlRecord& control) {
    const int selected = SelectedRow(control);
    const LRESULT key =
        selected >= 0 ? SendMessageW(control.window, LB_GETITEMDATA, static_cast<WPARAM>(selected), 0) : 0;
    // The item data is the row's key. LB_GETITEMDATA reports failure as -1, which this test
    // rejects together with 0.
    const OptionComboRow* row = key > 0 ? FindOptionComboRow(static_cast<uint16_t>(key), ModelClassOf(context)) : nullptr;
    if (row && !IsGreyed(control) && !ConditionHolds(context, *row)) {
        if (!IsOn(context, *row)) {
            SwitchOn(context, *row);
        } else {
            // Off is the other value of a 0/1 setting: a row that is on at 1 writes 0, and one
            // that is on at 0 writes 1. The second setting is not written here, since IsOn already
            // fails on the first; further changes come from the off list.
            SetItemValue(context, static_cast<uint16_t>(row->settingId), 1 - static_cast<LONG_PTR>(row->value));
            ApplyPairs(context, row->offList);
        }
        // Runs after the switch, because it judges the requirements by the settings as they now
        // stand.
        const int result = ApplyOptionCombinations(context, row);
        // The whole list is repainted, since a switch can also change the check or the disabled
        // look of other rows.
        if (row->repaintFlag || (result & kRepaintFlag)) InvalidateRect(control.window, nullptr, TRUE);
    }
    // From here on the steps run even when no option was switched, for example when the row's
    // condition holds.
    RunControlActions(context, page, GetControlImageItem(context, &control), control.changeClass);
    if (page && page->window) {
        // PSM_CHANGED goes to the property sheet, the page's parent, and names the page, which
        // lets the sheet enable its Apply button.
        SendMessageW(GetParent(page->window), PSM_CHANGED, reinterpret_cast<WPARAM>(page->window), 0);
    }
    // The layout comes last, so that it follows the new settings and the actions run above.
    LayoutPage(context, page, 0);
}

void DrawOptionRow(PrinterContext* context, const ControlRecord& control, const DRAWITEMSTRUCT& item) {
    // The item data serves twice: as the row's key here and as the id of its text below.
    const OptionComboRow* row = FindOptionComboRow(static_cast<uint16_t>(item.itemData), ModelClassOf(context));
    const bool on = row && IsOn(context, *row);
    const bool disabled = IsGreyed(control) || (row && ConditionHolds(context, *row));
    // The selected state plays no part in the colours; only the focus rectangle marks the current
    // row.
    const COLORREF face = GetSysColor(disabled ? COLOR_BTNFACE : COLOR_WINDOW);
    HBRUSH brush = CreateSolidBrush(face);
    FillRect(item.hDC, &item.rcItem, brush);
    DeleteObject(brush);

    // This is the shared work buffer, not a copy, so the text has to be drawn before anything else
    // writes to it.
    WCHAR* text = context->workArea->ui.workText;
    LoadDriverString(context, static_cast<uint16_t>(item.itemData), text, kWorkTextChars, ExpandValue::Yes);
    SIZE size{};
    GetTextExtentPoint32W(item.hDC, text, static_cast<int>(std::char_traits<WCHAR>::length(text)), &size);
    // DrawRowText fills the row with the background colour, so it must match the face here; the
    // former colour is put back for the next user of the device context.
    const COLORREF savedBackground = SetBkColor(item.hDC, face);
    // The indent is twice the text height and equals the width of the check box area below: a 14
    // pixel text starts at 28, right after the picture.
    DrawRowText(item, text, 2 * size.cy, GetSysColor(disabled ? COLOR_GRAYTEXT : COLOR_WINDOWTEXT));
    SetBkColor(item.hDC, savedBackground);
    const RECT& rect = item.rcItem;
    const RECT box{rect.left, rect.top, rect.left + 2 * size.cy, rect.bottom};
    // The first index is the disabled state, the second the on state: a disabled row that is on
    // shows 7004. The picture follows the text because the opaque text fill covers the whole row.
    DrawPicture(context, item.hDC, &box, 0, 0, kOptionCheckPictures[disabled][on], kOptionPictureKeyed);
}

}  // namespace

int OptionListMessage(PrinterContext* context, PageRecord* page, ControlRecord* control, UINT message,
                      WPARAM wParam, LPARAM lParam) {
    // Only the option list is handled; for another control, or one without a window, the answer is
    // 0.
    if (!control || control->controlId != kOptionListControl || !control->window) return 0;
    switch (message) {
        // The pointer position is not used: the row switched is the one the list has selected.
        case WM_LBUTTONUP: SwitchSelectedOption(context, page, *control); return 0;
        case WM_CHAR:
            if (wParam == ' ') SwitchSelectedOption(context, page, *control);
            return 0;
        case WM_DRAWITEM: {
            const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
            // An empty list that gets the focus sends item -1, for which there is no row to draw.
            if (!item || static_cast<int>(item->itemID) < 0) return 0;
            if (DrawsItem(*item) && item->itemData != 0) DrawOptionRow(context, *control, *item);
            // The focus rectangle comes after the row, whose opaque fill would otherwise wipe it
            // out.
            DrawItemFocus(*item);
            return 1;
        }
        default: return 0;
    }
}

}  // namespace tavl
