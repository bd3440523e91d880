// The mouse side of the shared control procedure: the hand cursor over hot pictures and lists, the
// press and release that step a picture's option (or the radio button or check box it is linked
// to), the paper picture's hot spots, the slider buttons refused at the ends of the range, and the
// repeat buttons' loop.
#include "common/availability/control_state.h"
#include "common/context/printer_context.h"
#include "common/model_image/model_image_layout.h"
#include "common/model_tables/model_record.h"
#include "common/model_tables/page_lookup.h"
#include "common/model_tables/page_table.h"
#include "common/model_tables/picture_layout_table.h"
#include "common/rules/rules_option_state.h"
#include "common/settings/setting_access.h"
#include "platform/dialogs/prsht.h"
#include "platform/windows/owner_draw.h"
#include "platform/windows/window_input.h"
#include "platform/windows/window_keys.h"
#include "platform/windows/window_mouse.h"
#include "platform/windows/window_placement.h"
#include "platform/windows/window_queue.h"
#include "ui2k/change/page_change.h"
#include "ui2k/controls/control_hit_test.h"
#include "ui2k/controls/control_input.h"
#include "ui2k/controls/control_kinds.h"
#include "ui2k/controls/list_control_access.h"
#include "ui2k/controls/slider_controls.h"

namespace tavl {
namespace {

// Turns mouse input on a page's controls into cursor changes, hints and new setting values.
// HoverControl works out whether the pointer is over something a click changes and swaps in the
// hand, keeping the former cursor in the page layer; PressControl and ReleaseControl then switch
// between the open and pressed hand. A release on a picture follows its link to another control
// and runs that control's OnActivate. Repeat buttons work through kRepeatMessage: a press posts it
// with the starting message, a release posts it with 0, and RunRepeatLoop ends when it meets one
// in the queue.
constexpr uint16_t kPaperPicture = 0;
constexpr uint16_t kSourceCombo = 2028;
constexpr uint16_t kOptionList = 2123;
// IsHot refuses these ids although they have a linked control. ReleaseControl does not consult the
// list.
constexpr uint16_t kNotHotLinked[] = {2026, 2027, 2182};
constexpr UINT_PTR kRepeatTimer = 2;
constexpr UINT kRepeatPeriod = 100;
constexpr int kRepeatDelayTicks = 3;
constexpr int kHintDrop = 4;
// Waits without any message before a modal loop gives up (about a minute of 50 ms sleeps).
constexpr int kMaxIdleWaits = 1200;

// The hot mark of the picture layout row under the mouse (0: none), shared by all pictures.
int g_hotMark = 0;

uint8_t HotspotModelClass(const PrinterContext* context) {
    return context->modelRecord ? context->modelRecord->modelClass : 0;
}

// Moves the masked field down to bit 0 so it can be compared as a small number: state 0x10 with
// mask 0x30 gives 1. A zero mask gives 0 and ends the loop at once.
int StateBits(uint16_t state, uint16_t mask) {
    int bits = state & mask;
    while (mask && !(mask & 1)) {
        mask >>= 1;
        bits >>= 1;
    }
    return bits;
}

PageLayerState& Layer(PrinterContext* context) { return context->workArea->pageLayer; }

void RepaintPageWindow(const PageRecord* page) { PostMessageW(page->window, WM_PAINT, 0, 0); }

POINT ScreenPoint(HWND window, LPARAM clientPoint) {
    // These macros keep the sign, which matters when a captured mouse is left of or above the
    // window and its coordinates are negative.
    POINT point{GET_X_LPARAM(clientPoint), GET_Y_LPARAM(clientPoint)};
    ClientToScreen(window, &point);
    return point;
}

bool InsideInclusive(HWND window, POINT screen) {
    RECT rectangle{};
    GetWindowRect(window, &rectangle);
    // The right and bottom edges count as inside, unlike the usual Win32 rectangle: a window from
    // 100 to 200 also accepts 200.
    return screen.x >= rectangle.left && screen.x <= rectangle.right && screen.y >= rectangle.top &&
           screen.y <= rectangle.bottom;
}

// The control a link names: the control with that id; else, among the controls whose option key is
// the link, the one after the control of the current value (wrapping within its page) when asked.
ControlRecord* FindLinkedControl(PrinterContext* context, const ControlRecord& control, bool nextChoice) {
    if (control.linkedControl == 0) return nullptr;
    // A control with that very id wins; only when there is none is the link read as an option key.
    if (ControlRecord* direct = FindControl(context, nullptr, control.linkedControl)) return direct;
    if (!context->pages || !context->pages->rows) return nullptr;
    for (int16_t p = 0; p < context->pages->count; ++p) {
        PageRecord& page = context->pages->rows[p];
        ControlRecord* first = nullptr;
        ControlRecord* current = nullptr;
        for (ControlRecord& each : ControlsOf(page)) {
            if (each.optionKey != control.linkedControl) continue;
            if (!first) first = &each;
            // Without nextChoice the first control of the group is returned even if it is hidden
            // or greyed, so the caller checks its state.
            if (!nextChoice) return first;
            // Tested before the current control is noted, so that control can't be returned as its
            // own successor. With choices A, B and C and B current, C is returned; if C is greyed,
            // the search wraps to A.
            if (current && !IsControlHidden(each) && !IsControlGreyed(each)) return &each;
            if (!current && each.controlId == GetControlOptionValue(context, &each)) current = &each;
        }
        // The first page holding a member of the group decides; later pages are not searched.
        if (first) {
            // Wrap to the first usable choice of the page.
            for (ControlRecord& each : ControlsOf(page)) {
                if (each.optionKey == control.linkedControl && !IsControlHidden(each) && !IsControlGreyed(each))
                    return &each;
            }
            // No choice of the group is usable. ReleaseControl checks the state again and drops
            // the click.
            return first;
        }
    }
    return nullptr;
}

// The paper picture's hot spots set the paper source (and the page's control with id 0).
void ClickPaperPicture(PrinterContext* context, PageRecord* page, ControlRecord* control, LPARAM lParam) {
    const POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    const ControlRecord* source = FindControl(context, page, kSourceCombo);
    RECT hit{};
    if (source && !IsControlGreyed(*source)) {
        if (const PictureHotspot* row = HitTestPictureHotspots(context, &hit, point, GetSourceHotspotTable(HotspotModelClass(context)))) {
            // Going through the combo lets its own command handler store the value, just as if the
            // user had picked the item.
            SelectComboItemByData(context, page, kSourceCombo, row->conditionValue);
            RepaintPageWindow(page);
            // PSM_CHANGED tells the property sheet that this page has unsaved changes, which
            // enables its Apply button.
            SendMessageW(GetParent(page->window), PSM_CHANGED, reinterpret_cast<WPARAM>(page->window), 0);
        }
    }
    // Checked whether or not a source spot was hit, so one click can set both values where the two
    // tables overlap.
    const ControlRecord* auxiliary = FindControl(context, page, kPaperPicture);
    if (auxiliary && !IsControlGreyed(*auxiliary)) {
        if (const PictureHotspot* row = HitTestPictureHotspots(context, &hit, point, GetAuxHotspotTable(HotspotModelClass(context)))) {
            SelectComboItemByData(context, page, kPaperPicture, row->conditionValue);
            RepaintPageWindow(page);
            SendMessageW(GetParent(page->window), PSM_CHANGED, reinterpret_cast<WPARAM>(page->window), 0);
        }
    }
    (void)control;
}

// Whether the mouse is over a part of the control that a click changes.
bool IsHot(PrinterContext* context, PageRecord* page, ControlRecord* control, POINT client, RECT* hotSpot) {
    if (IsControlHidden(*control) || IsControlGreyed(*control)) return false;
    switch (control->kind) {
    case kKindPictureList:
        return control->controlId != kOptionList;
    case kKindPresetList:
        return true;
    case kKindPicture:
    case kKindIconPicture:
        break;
    default:
        return false;
    }
    if (control->kind == kKindPicture && control->controlId == kPaperPicture) {
        // Cleared on each pass so that a hint from a spot the mouse has left does not linger; it
        // is set again only on a hit.
        control->hintId = 0;
        const ControlRecord* source = FindControl(context, page, kSourceCombo);
        const PictureHotspot* row = nullptr;
        if (source && !IsControlGreyed(*source))
            row = HitTestPictureHotspots(context, hotSpot, client, GetSourceHotspotTable(HotspotModelClass(context)));
        if (!row && !IsControlGreyed(*control))
            row = HitTestPictureHotspots(context, hotSpot, client, GetAuxHotspotTable(HotspotModelClass(context)));
        if (row) control->hintId = row->conditionValue;
        return row != nullptr;
    }
    const ImageRecord item = GetListItem(context, *control);
    // Apart from the paper picture, a picture without a link is not hot, though ReleaseControl can
    // still activate it.
    if (!item || control->linkedControl == 0) return false;
    for (uint16_t id : kNotHotLinked) {
        if (control->controlId == id) return false;
    }
    for (uint16_t option : EnabledOptions(context, item)) {
        if (IsOptionHidden(item, option, context)) continue;
        const PictureLayoutRow* table = GetPictureLayoutTable();
        // A row with picture id 0 ends the layout table, so no real picture may use that id.
        for (const PictureLayoutRow* row = table; row->pictureId != 0; ++row) {
            if (row->pictureId != option) continue;
            // Left and top edges count, right and bottom do not: x 10 with width 20 covers 10 to
            // 29, so adjoining pictures don't both match.
            if (client.x >= row->x && client.x < row->x + row->width && client.y >= row->y && client.y < row->y + row->height)
                g_hotMark = static_cast<int>(row - table);
        }
    }
    if (g_hotMark == 0) return false;
    if (control->kind == kKindPicture) {
        const ControlRecord* linked = FindLinkedControl(context, *control, false);
        if (linked && (StateBits(linked->state, kControlWindowHiddenBits) == 1 || StateBits(linked->state, kControlWindowGreyedBits) == 1))
            return false;
    }
    return true;
}

}  // namespace

bool IsRepeatButton(const ControlRecord& control) {
    return control.kind == kKindPushButton && GetKindData(&control, kKindDataRepeatTargets) != nullptr;
}
bool IsControlHidden(const ControlRecord& control) { return (control.state & kControlWindowHiddenBits) != 0; }
bool IsControlGreyed(const ControlRecord& control) { return (control.state & kControlWindowGreyedBits) != 0; }

bool PressControl(PrinterContext* context, PageRecord* page, ControlRecord* control, UINT message, WPARAM wParam,
                  LPARAM lParam, LRESULT* result) {
    *result = 0;
    PageLayerState& layer = Layer(context);
    if (layer.handCursor && GetCursor() == layer.handCursor) SetCursor(layer.pressedHandCursor);
    if (IsRepeatButton(*control)) {
        // The loop is modal, so it is started by a posted message; returning false lets the button
        // handle its own press first. The message number travels in wParam and tells RunRepeatLoop
        // whether the keyboard or the mouse began it.
        PostMessageW(control->window, kRepeatMessage, message, 0);
        return false;
    }
    if (control->kind != kKindSlider || IsControlHidden(*control) || IsControlGreyed(*control)) return false;
    int32_t low = 0, high = 0;
    if (!control->setting || !NumericRangeOf(context, *control, &low, &high)) return false;
    const int x = GET_X_LPARAM(lParam);
    RECT client{};
    GetClientRect(control->window, &client);
    const int arrow = GetArrowWidth();
    const LONG_PTR value = ReadItemOptionValue(context, control->setting);
    // A press on an arrow that can't move the value is swallowed. With a client width of 200 and
    // arrows of 16, these are x below 16 at the minimum and x from 184 at the maximum.
    if ((x < arrow && value <= low) || (x >= client.right - arrow && value >= high)) return true;
    HideHintPopup(context, nullptr, page->window);
    HWND pressed = ShowPressedSliderButton(context, page, control, x);
    *result = CallWindowProcW(reinterpret_cast<WNDPROC>(control->previousWindowProc), control->window, message,
                              wParam, lParam);
    if (pressed) DestroyWindow(pressed);
    return true;
}

bool ReleaseControl(PrinterContext* context, PageRecord* page, ControlRecord* control, UINT message, WPARAM wParam,
                    LPARAM lParam, LRESULT* result) {
    *result = 0;
    PageLayerState& layer = Layer(context);
    // Posted for whatever control is released, without checking for a repeat button; this is what
    // stops a running repeat loop.
    PostMessageW(control->window, kRepeatMessage, 0, 0);
    if (layer.pressedHandCursor && GetCursor() == layer.pressedHandCursor) SetCursor(layer.handCursor);
    if (control->kind == kKindCheckList) {
        RunControlMessage(context, page, control, message, wParam, lParam);
        return false;
    }
    if (control->kind == kKindSlider && (IsControlHidden(*control) || IsControlGreyed(*control))) return true;
    const bool picture = control->kind == kKindPicture || control->kind == kKindIconPicture;
    // For other kinds a saved cursor is the sign that HoverControl has put up the hand; without it
    // the release is left to the control.
    if (!picture && !layer.savedCursor) return false;
    // Letting go outside the control cancels the click, as with an ordinary button.
    if (message != WM_LBUTTONUP || !InsideInclusive(control->window, ScreenPoint(control->window, lParam))) return false;
    if (control->kind == kKindPicture && control->controlId == kPaperPicture) {
        ClickPaperPicture(context, page, control, lParam);
        return true;
    }
    ControlRecord* chosen = control;
    if (control->linkedControl != 0) {
        chosen = FindLinkedControl(context, *control, true);
        if (!chosen || IsControlHidden(*chosen) || IsControlGreyed(*chosen)) return false;
    }
    const ControlKind* kind = FindControlKind(chosen->kind);
    // In the kind table only pictures, check boxes and radio buttons have OnActivate, so a hot
    // list stops here and handles the release itself.
    if (!kind || !kind->OnActivate) return false;
    // The link may lead to a control on another page, and the handler must get the page that owns
    // it.
    PageRecord* chosenPage = FindPageByWindow(context, GetParent(chosen->window));
    // Zero means the value did not change, so neither focus nor painting is touched.
    if (kind->OnActivate(context, chosenPage ? chosenPage : page, chosen, message, wParam, lParam) == 0) return false;
    if (chosen->window) SetFocus(chosen->window);
    RepaintPageWindow(page);
    return true;
}

// The position is in screen coordinates and the results are hit-test codes, as for WM_NCHITTEST.
// False leaves the answer to the control's own procedure.
bool HoverControl(PrinterContext* context, PageRecord* page, ControlRecord* control, LPARAM lParam, LRESULT* result) {
    const POINT screen{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    // 1. Another window of the page lies over this control there: a child that is none of the
    // page's controls (an info marker), or a control later in the page's list.
    for (HWND child = GetWindow(page->window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (child == control->window || !IsWindowVisible(child) || FindControlByWindow(context, page, child)) continue;
        if (InsideInclusive(child, screen)) return false;
    }
    bool after = false;
    for (ControlRecord& each : ControlsOf(*page)) {
        if (&each == control) {
            after = true;
            continue;
        }
        // The tab control is passed over, so it never counts as covering another control.
        if (!after || !each.window || each.kind == kKindTabControl || IsControlHidden(each)) continue;
        if (InsideInclusive(each.window, screen) && IsWindowVisible(each.window)) return false;
    }
    POINT client = screen;
    ScreenToClient(control->window, &client);
    RECT hotSpot{};
    const bool hot = IsHot(context, page, control, client, &hotSpot);
    // 4. The hand shows over what a click changes.
    PageLayerState& layer = Layer(context);
    const HCURSOR shown = GetCursor();
    if (hot) {
        if (layer.handCursor && shown != layer.handCursor && shown != layer.pressedHandCursor) {
            // Saved only when the hand first appears; saving again while it shows would lose the
            // cursor to go back to.
            layer.savedCursor = SetCursor(layer.handCursor);
            // SetCursor returns null when no cursor was shown, but null here means the hand is not
            // up. The hand itself stands for that case, and the restore below turns it back into
            // null.
            if (!layer.savedCursor) layer.savedCursor = layer.handCursor;
        }
    } else if (layer.savedCursor) {
        SetCursor(layer.savedCursor == layer.handCursor ? nullptr : layer.savedCursor);
        layer.savedCursor = nullptr;
    }
    // 5. Where the hint goes.
    POINT hint{};
    RECT window{};
    GetWindowRect(control->window, &window);
    if (hot && control->kind == kKindPicture && control->controlId == kPaperPicture) {
        hint = {hotSpot.right, hotSpot.top};
        ClientToScreen(control->window, &hint);
    } else if (control->kind == kKindPresetList) {
        hint = screen;
        const SIZE cell = FindOwnerDrawItemSize(control->controlId);
        // On the first row the hint snaps to the middle of the cell: with the window at 100, cells
        // 40 wide and the mouse at 195, 95 / 40 gives cell 2, so x is 100 + 80 + 20 = 200. Lower
        // rows keep the mouse position.
        if (cell.cx > 0 && cell.cy > 0 && screen.y < window.top + cell.cy)
            hint.x = window.left + (screen.x - window.left) / cell.cx * cell.cx + cell.cx / 2;
    } else {
        hint = {window.left, window.bottom + kHintDrop};
    }
    ScreenToClient(page->window, &hint);
    ShowHintPopup(context, control, page->window, hint.x, hint.y, -1);
    // 6. Statics take the mouse; a slider refuses its buttons at the ends of the range.
    if (control->kind >= kKindValueText && control->kind <= kKindGroupValueText) {
        *result = HTCLIENT;
        // A plain static answers HTTRANSPARENT, which would send its clicks to the window behind
        // it.
        return true;
    }
    int32_t low = 0, high = 0;
    if (control->kind == kKindSlider && control->setting && NumericRangeOf(context, *control, &low, &high)) {
        RECT bar{};
        GetClientRect(control->window, &bar);
        const int arrow = GetArrowWidth();
        const LONG_PTR value = ReadItemOptionValue(context, control->setting);
        // The same limits as in PressControl, so the arrow that is refused under the pointer is
        // also refused when pressed.
        if ((client.x < arrow && value <= low) || (client.x >= bar.right - arrow && value >= high)) {
            *result = HTERROR;
            return true;
        }
    }
    return false;
}

void RunRepeatLoop(PrinterContext* context, PageRecord* page, ControlRecord* control, WPARAM startedBy) {
    HWND button = control->window;
    const bool byKeyboard = LOWORD(startedBy) == WM_KEYDOWN;
    // The first step happens at once, so a short click still changes the value by one step.
    StepRepeatTargets(context, page, control);
    RepaintPageWindow(page);
    SetTimer(button, kRepeatTimer, kRepeatPeriod, nullptr);
    int delay = kRepeatDelayTicks;
    bool over = true;
    // Capture brings the release here even when the mouse has left the button. A keyboard start
    // has none, so the capture test below is skipped for it.
    if (!byKeyboard) SetCapture(button);
    for (int idle = 0; idle < kMaxIdleWaits;) {
        // Messages dispatched below may destroy the button or take the capture away, so both are
        // checked on each pass.
        if (!IsWindow(button) || (!byKeyboard && GetCapture() != button)) break;
        MSG message{};
        if (!PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (!WaitMessage()) break;
            ++idle;
            continue;
        }
        // Only waits in a row count towards the limit; with the timer running, its ticks keep
        // resetting this.
        idle = 0;
        if (message.message == WM_QUIT) {
            // PM_REMOVE has taken WM_QUIT off the queue, so it is posted again for the outer
            // message loop to see.
            PostQuitMessage(static_cast<int>(message.wParam));
            break;
        }
        if (message.hwnd == button && message.message == kRepeatMessage) break;
        if (message.message == WM_MOUSEMOVE && !byKeyboard) {
            POINT at{};
            GetCursorPos(&at);
            ScreenToClient(page->window, &at);
            // Leaving the button only pauses the stepping; coming back resumes it without a new
            // delay.
            over = FindControlAtPoint(context, page, at) == control;
        } else if (message.hwnd == button && message.message == WM_TIMER && message.wParam == kRepeatTimer) {
            // The ticks at about 100, 200 and 300 ms only use up the delay, so repeating starts at
            // about 400 ms and goes on every 100 ms.
            if (delay > 0) {
                --delay;
            } else if (over) {
                StepRepeatTargets(context, page, control);
                RepaintPageWindow(page);
            }
        }
        TranslateMessage(&message);
        // Everything else is still delivered, including the paint messages posted after each step,
        // so the page shows the value while the button is held.
        DispatchMessageW(&message);
    }
    // Clean-up applies only to a button that still exists, and the capture is released only if it
    // is still this button's.
    if (IsWindow(button)) {
        KillTimer(button, kRepeatTimer);
        if (GetCapture() == button) ReleaseCapture();
    }
}

}  // namespace tavl
