// Owner-drawn push buttons (kind 21) and utility buttons with a title and a description (kind 24):
// a click runs the item's alert check and then its actions; the face shows the caption and the
// pictures of the item's options.
#include <string>

#include "common/availability/control_state.h"
#include "common/context/printer_context.h"
#include "common/model_tables/page_table.h"
#include "common/resources/resource_dlls.h"
#include "platform/windows/owner_draw.h"
#include "platform/windows/window_input.h"
#include "platform/windows/window_paint_messages.h"
#include "ui2k/change/page_change.h"
#include "ui2k/controls/button_captions.h"
#include "ui2k/controls/control_kinds.h"
#include "ui2k/controls/controls_needs.h"
#include "ui2k/controls/list_control_access.h"

namespace tavl {
namespace {

constexpr uint32_t kButtonPictureFlags = 1;
constexpr uint32_t kUtilityPictureFlags = 0x51;
constexpr int kUtilityTextInset = 8;
constexpr int kUtilityTitleGap = 7;
constexpr int kUtilityRuleGap = 4;
constexpr int kBevelWidth = 2;  // the button face's two-pixel bevel
constexpr UINT kWordBreak = 0x0010;  // DT_WORDBREAK

std::u16string DriverString(PrinterContext* context, uint16_t id) {
    WCHAR text[kWorkTextChars] = {};
    if (id != 0) LoadDriverString(context, id, text, kWorkTextChars, ExpandValue::Yes);
    return text;
}

int TextHeight(HDC dc, const std::u16string& text, const RECT& box) {
    RECT measured = box;
    return DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &measured, kWordBreak | DT_CALCRECT);
}

// The title, the description below it and, with the rule flag, a line between them; a disabled
// button shows them embossed in grey.
void DrawUtilityTexts(PrinterContext* context, const UtilityButtonData& data,
                      HDC dc, RECT box, bool enabled) {
    const std::u16string title = DriverString(context, data.titleStringId);
    const std::u16string description = DriverString(context, data.descriptionStringId);
    const int titleHeight = TextHeight(dc, title, box);
    const auto draw = [&](RECT at, COLORREF colour) {
        SetTextColor(dc, colour);
        DrawTextW(dc, title.c_str(), static_cast<int>(title.size()), &at, kWordBreak);
        at.top += titleHeight + kUtilityTitleGap;
        DrawTextW(dc, description.c_str(), static_cast<int>(description.size()), &at, kWordBreak);
    };
    if (!enabled) {
        const RECT shadow{box.left + 1, box.top + 1, box.right + 1, box.bottom + 1};
        draw(shadow, RGB(255, 255, 255));
    }
    draw(box, enabled ? GetSysColor(COLOR_MENUTEXT) : GetSysColor(COLOR_GRAYTEXT));
    if (data.ruleFlag) {
        HPEN pen = CreatePen(PS_SOLID, 1, enabled ? GetSysColor(COLOR_MENUTEXT) : GetSysColor(COLOR_GRAYTEXT));
        HGDIOBJ old = SelectObject(dc, pen);
        const int y = box.top + titleHeight + kUtilityTitleGap - kUtilityRuleGap;
        MoveToEx(dc, box.left, y, nullptr);
        LineTo(dc, box.right, y);
        SelectObject(dc, old);
        DeleteObject(pen);
    }
}

void DrawPushButton(PrinterContext* context, ControlRecord& control, const DRAWITEMSTRUCT& item, bool pressed,
                    bool focused) {
    SelectButtonCaption(context, &control);
    const int captionWidth =
        DrawButtonFace(context, control.window, item.hDC, &item.rcItem, kButtonFaceBevel, pressed, focused);
    ClearButtonCaption(context);
    const RECT& face = item.rcItem;
    const int width = face.right - face.left;
    const int height = face.bottom - face.top;
    const int x = captionWidth > 0 ? width / 2 - captionWidth / 2 - height : width / 2 - height / 2;
    for (uint16_t option : EnabledOptions(context, GetListItem(context, control)))
        DrawPicture(context, item.hDC, &face, x, 2, option, kButtonPictureFlags);
}

void DrawUtilityButton(PrinterContext* context, ControlRecord& control, const UtilityButtonData& data,
                       const DRAWITEMSTRUCT& item, bool pressed, bool focused) {
    DrawButtonFace(context, nullptr, item.hDC, &item.rcItem, kButtonFaceBevel, pressed, focused);
    const HGDIOBJ font = reinterpret_cast<HGDIOBJ>(SendMessageW(control.window, WM_GETFONT, 0, 0));
    const HGDIOBJ oldFont = font ? SelectObject(item.hDC, font) : nullptr;
    SetBkMode(item.hDC, TRANSPARENT);
    const int height = item.rcItem.bottom - item.rcItem.top;
    RECT box = item.rcItem;
    box.left += height;
    box.top += kUtilityTextInset;
    box.right -= kUtilityTextInset;
    box.bottom -= kUtilityTextInset;
    DrawUtilityTexts(context, data, item.hDC, box, IsWindowEnabled(control.window) != FALSE);
    if (oldFont) SelectObject(item.hDC, oldFont);
    // The pictures are centred on (left + height / 2, vertical middle), in the square left of the
    // texts inside the bevel: a picture larger than that square is cut to it.
    const RECT square{item.rcItem.left + kBevelWidth, item.rcItem.top + kBevelWidth, item.rcItem.left + height,
                      item.rcItem.bottom - kBevelWidth};
    const int x = height / 2 - kBevelWidth;
    const int y = height / 2 - kBevelWidth;
    for (uint16_t option : EnabledOptions(context, GetListItem(context, control)))
        DrawPicture(context, item.hDC, &square, x, y, option, kUtilityPictureFlags);
}

}  // namespace

LRESULT ButtonControlProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return GetWindowLongPtrW(window, GWLP_USERDATA) ? ControlSubclassProc(window, message, wParam, lParam) : 0;
}

int InitPushButton(PrinterContext* context, PageRecord*, ControlRecord* control) {
    if (!control || !control->window) return 1;
    SelectButtonCaption(context, control);
    if (const uint16_t caption = GetButtonCaptionId(context); caption != 0 && caption != kNoButtonCaption) {
        const std::u16string text = DriverString(context, caption);
        SetWindowTextW(control->window, text.c_str());
    }
    ClearButtonCaption(context);
    return 1;
}

int InitUtilityButton(PrinterContext* context, PageRecord*, ControlRecord* control) {
    const auto* data = static_cast<const UtilityButtonData*>(GetKindData(control, kKindDataUtilityButton));
    if (!data || !control->window) return 0;
    const std::u16string text =
        DriverString(context, data->titleStringId) + u" " + DriverString(context, data->descriptionStringId);
    SetWindowTextW(control->window, text.c_str());
    return 0;
}

int RunButtonItem(PrinterContext* context, PageRecord* page, ControlRecord* control, WPARAM, LPARAM) {
    if (!control) return 1;
    const ImageRecord item = GetControlImageItem(context, control);
    if (item && CheckItemAlert(context, page, item) == 0) RunControlActions(context, page, item, control->changeClass);
    return 1;
}

int ButtonMessage(PrinterContext* context, PageRecord*, ControlRecord* control, UINT message, WPARAM,
                  LPARAM lParam) {
    if (!control || !control->window) return 0;
    if (message == WM_MEASUREITEM) {
        auto* measure = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
        RECT client{};
        GetClientRect(control->window, &client);
        if (!measure) return 0;
        measure->itemWidth = static_cast<UINT>(client.right - client.left);
        measure->itemHeight = static_cast<UINT>(client.bottom - client.top);
        return 1;
    }
    if (message != WM_DRAWITEM) return 0;
    const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
    if (!item || !(item->itemAction & (ODA_DRAWENTIRE | ODA_SELECT | ODA_FOCUS))) return 0;
    const bool focused = (item->itemAction & ODA_FOCUS) || (item->itemState & ODS_FOCUS);
    const bool pressed = (item->itemState & ODS_SELECTED) != 0;
    if (const auto* data = static_cast<const UtilityButtonData*>(GetKindData(control, kKindDataUtilityButton)))
        DrawUtilityButton(context, *control, *data, *item, pressed, focused);
    else
        DrawPushButton(context, *control, *item, pressed, focused);
    return 1;
}

}  // namespace tavl
