// The preset icon list (kind 50): one row per preset entry, its text the entry's key; choosing a row
// applies the preset, and each row is drawn as a miniature preview of its preset with the name below.
#include <iterator>
#include <string>

#include "common/availability/control_state.h"
#include "common/context/printer_context.h"
#include "common/model_tables/page_lookup.h"
#include "common/model_tables/page_table.h"
#include "common/resources/resource_dlls.h"
#include "common/settings/setting_access.h"
#include "common/settings_files/devmode_stack.h"
#include "common/settings_files/preset_keep.h"
#include "common/settings_files/preset_list.h"
#include "platform/windows/commctrl.h"
#include "platform/windows/window_input.h"
#include "ui2k/controls/controls_needs.h"
#include "ui2k/controls/list_control_access.h"
#include "ui2k/controls/list_controls.h"
#include "ui2k/controls/list_drawing.h"

namespace tavl {
namespace {

constexpr size_t kKeyChars = 64;
// While one of these is set, the fallback preset runs the list's actions again.
constexpr uint16_t kFallbackActionSettings[] = {362, 363};
// Settings a selected row's preview keeps at their current values.
constexpr uint16_t kPreviewKeptSettings[] = {13, 29, 53, 15};
// The name band below the preview: the text height and this much more.
constexpr int kNameBandPadding = 4;
constexpr int kPresetNamePart = 1;

struct PresetKey {
    WCHAR text[kKeyChars] = {};
};

PresetKey RowKey(const ControlRecord& control, int row) {
    PresetKey key;
    const LRESULT length = SendMessageW(control.window, LB_GETTEXTLEN, static_cast<WPARAM>(row), 0);
    if (length >= 0 && static_cast<size_t>(length) < kKeyChars)
        SendMessageW(control.window, LB_GETTEXT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(key.text));
    return key;
}

bool FallbackRunsActions(PrinterContext* context) {
    for (uint16_t id : kFallbackActionSettings) {
        if (GetItemValue(context, id) != 0) return true;
    }
    return false;
}

// A refused preset: the device mode as before, a beep, and the preset of row 0 instead.
void FallBackToFirstRow(PrinterContext* context, PageRecord* page, ControlRecord& control) {
    PopDevMode(context, true);
    MessageBeep(0xFFFFFFFF);
    ApplyPreset(context, RowKey(control, 0).text);
    WriteItemOptionValue(context, control.setting, RowData(control, 0));
    if (FallbackRunsActions(context)) RunControlActions(context, page, GetControlImageItem(context, &control), control.changeClass);
    SelectRowOfValue(control, ReadItemOptionValue(context, control.setting), KeepWhenMissing::No);
}

// Applies the row's preset for its preview; a selected row being redrawn keeps the current values of
// a few settings.
void ApplyRowPreset(PrinterContext* context, PageRecord* page, ControlRecord& control, const DRAWITEMSTRUCT& item) {
    LONG_PTR kept[std::size(kPreviewKeptSettings)] = {};
    for (size_t i = 0; i < std::size(kPreviewKeptSettings); ++i)
        kept[i] = GetItemOptionValue(context, kPreviewKeptSettings[i]);
    ApplyPreset(context, RowKey(control, static_cast<int>(item.itemID)).text);
    if ((item.itemState & ODS_SELECTED) && item.itemAction != ODA_SELECT) {
        for (size_t i = 0; i < std::size(kPreviewKeptSettings); ++i)
            SetItemOptionValue(context, kPreviewKeptSettings[i], kept[i]);
    }
    RunControlActions(context, page, GetControlImageItem(context, &control), control.changeClass);
}

void DrawPresetRow(PrinterContext* context, PageRecord* page, ControlRecord& control, const DRAWITEMSTRUCT& item) {
    UiWorkArea& ui = context->workArea->ui;
    const COLORREF savedKeyFill = ui.keyFillColour;
    COLORREF textColour = RGB(0, 0, 0);
    if (IsGreyed(control)) {
        ui.keyFillColour = GetSysColor(COLOR_BTNFACE);
        textColour = GetSysColor(COLOR_GRAYTEXT);
    } else if (item.itemState & ODS_SELECTED) {
        ui.keyFillColour = GetSysColor(COLOR_HIGHLIGHT);
        textColour = GetSysColor(COLOR_HIGHLIGHTTEXT);
    } else {
        ui.keyFillColour = RGB(255, 255, 255);
    }
    ReadPresetListEntry(context, &control, static_cast<int>(item.itemID), kPresetNamePart, ui.workText,
                        kWorkTextChars);
    HBRUSH brush = CreateSolidBrush(ui.keyFillColour);
    FillRect(item.hDC, &item.rcItem, brush);
    DeleteObject(brush);

    SIZE size{};
    GetTextExtentPoint32W(item.hDC, ui.workText, static_cast<int>(std::char_traits<WCHAR>::length(ui.workText)), &size);
    RECT band = item.rcItem;
    band.top = band.bottom - (size.cy + kNameBandPadding);
    // A row lower than its name's band shows the name from the row's top: drawn above the row, the
    // name would be cut by the list's edge or by the row above.
    if (band.top < item.rcItem.top) band.top = item.rcItem.top;
    SetTextColor(item.hDC, textColour);
    SetBkMode(item.hDC, TRANSPARENT);
    DrawTextW(item.hDC, ui.workText, -1, &band, DT_END_ELLIPSIS | DT_NOPREFIX | DT_CENTER);
    RECT preview = item.rcItem;
    preview.bottom = band.top;
    if (ControlRecord* linked = FindControl(context, nullptr, control.linkedControl))
        PaintPictureControl(context, page, linked, item.hDC, &preview);
    ui.keyFillColour = savedKeyFill;
}

}  // namespace

int FillPresetList(PrinterContext* context, PageRecord* page, ControlRecord* control) {
    if (!control || !control->setting) return 0;
    SendMessageW(control->window, LB_RESETCONTENT, 0, 0);
    const int count = GetPresetCount(context);
    WCHAR* text = context->workArea->ui.workText;
    for (uint16_t option : EnabledOptions(context, GetListItem(context, *control))) {
        if (SendMessageW(control->window, LB_GETCOUNT, 0, 0) >= count) break;
        LoadDriverString(context, option, text, kWorkTextChars, ExpandValue::Yes);
        const LRESULT row = SendMessageW(control->window, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
        if (row >= 0) SendMessageW(control->window, LB_SETITEMDATA, static_cast<WPARAM>(row), option);
    }
    SelectListValue(context, page, control);
    return 0;
}

int PresetSelectionChanged(PrinterContext* context, PageRecord* page, ControlRecord* control, WPARAM wParam,
                           LPARAM) {
    if (!control || !control->setting || HIWORD(wParam) != LBN_SELCHANGE) return 0;
    const int row = SelectedRow(*control);
    if (row < 0) return 0;
    const LONG_PTR chosen = RowData(*control, row);
    KeepPresetItems(context, nullptr, kPresetKeepFreeAll);
    PushDevMode(context);
    ApplyPreset(context, RowKey(*control, row).text);
    if (ApplyControlChange(context, page, control, chosen, 0) != 0) {
        FallBackToFirstRow(context, page, *control);
    } else {
        WriteItemOptionValue(context, control->setting, chosen);
        PopDevMode(context, false);
    }
    LayoutPage(context, page, 1);
    return 1;
}

int PresetListMessage(PrinterContext* context, PageRecord* page, ControlRecord* control, UINT message, WPARAM,
                      LPARAM lParam) {
    if (!control || !control->setting || message != WM_DRAWITEM) return 0;
    const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
    if (!item || static_cast<int>(item->itemID) < 0) return 0;
    if (DrawsItem(*item)) {
        PushDevMode(context);
        ApplyRowPreset(context, page, *control, *item);
        if (item->itemData != 0) DrawPresetRow(context, page, *control, *item);
        PopDevMode(context, true);
    }
    DrawItemFocus(*item);
    return 1;
}

}  // namespace tavl
