// Spin bars (kinds 23 and 81), the horizontal scroll bar (82), the self-painted slider with minus and
// plus buttons (84) and the track bar (85): each binds a numeric setting to a scroll position (for a
// unit-converted spin bar, the value in the display unit).
#include <algorithm>

#include "common/availability/control_state.h"
#include "common/context/printer_context.h"
#include "common/feature_modules/feature_module_dispatch.h"
#include "common/model_image/model_image_layout.h"
#include "common/model_tables/page_lookup.h"
#include "common/model_tables/page_table.h"
#include "common/settings/display_units.h"
#include "common/settings/setting_access.h"
#include "platform/dialogs/prsht.h"
#include "platform/windows/commctrl.h"
#include "platform/windows/owner_draw.h"
#include "platform/windows/window_geometry.h"
#include "platform/windows/window_input.h"
#include "platform/windows/window_paint_messages.h"
#include "ui2k/change/page_change.h"
#include "ui2k/controls/control_input.h"
#include "ui2k/controls/control_kinds.h"
#include "ui2k/controls/controls_needs.h"
#include "ui2k/controls/slider_controls.h"
#include "ui2k/pictures/picture_resources.h"

namespace tavl {
namespace {

// Keeps numeric settings in step with scroll bars and track bars. The Init functions take a range
// from the model, or a fallback, and give it to the control; the Show functions copy the setting
// into the position; the message handlers turn a user's move into a new value. The range has to be
// in place first, since the scroll handlers and the slider's painter read it back from the window.
// Spin bars may count in display units, and the feature modules are told of their range and of a
// converted bar's new value. The slider's buttons, track and thumb are painted over the scroll
// bar's window.
constexpr uint32_t kSpinDisplayNotice = 43;
constexpr uint32_t kSpinRangeNotice = 46;
constexpr int kSpinRangeWithoutNode = 100;
constexpr int kScrollMaximumWithoutNode = 200;
constexpr int kLineStep = 1;
constexpr int kPageStep = 10;  // also the spin bars' page step, which the model does not give
constexpr int kMinusInsetLeft = 3;
constexpr int kMinusInsetRight = 4;
constexpr int kPlusInset = 4;
constexpr int kPressedInset = 4;

// Handed to the feature modules by address. A module that sets supplied to 1 replaces the range
// with its own; with another value the range stays as it was. The maximum stands before the
// minimum, so an initialiser has to name them in that order.
struct SpinRangeNotice {
    ControlRecord* control;
    int32_t maximum;
    int32_t minimum;
    int32_t supplied;
};
// Tells the modules the new position while it is still in display units. Nothing is read back from
// it after the notice.
struct SpinValueNotice {
    ControlRecord* control;
    int32_t value;
};

bool Converted(const ControlRecord& control) { return (control.flags & kControlUnitConverted) != 0; }

int ScrollPosition(HWND bar) { return static_cast<int>(SendMessageW(bar, SBM_GETPOS, 0, 0)); }
// The window writes through the two pointers, so callers set both to 0 beforehand in case it does
// not answer.
void ScrollRange(HWND bar, int* minimum, int* maximum) {
    SendMessageW(bar, SBM_GETRANGE, reinterpret_cast<WPARAM>(minimum), reinterpret_cast<LPARAM>(maximum));
}

// The spin bar's range: the model's, in display units for a length, or one a module supplies.
void SpinRange(PrinterContext* context, ControlRecord* control, int32_t* minimum, int32_t* maximum) {
    *minimum = -kSpinRangeWithoutNode;
    *maximum = kSpinRangeWithoutNode;
    // The answers are not looked at: when NumericRangeOf fails it leaves both values alone, and
    // the range stays at -100 to 100.
    if (Converted(*control)) GetControlValueRange(context, control, minimum, maximum);
    else NumericRangeOf(context, *control, minimum, maximum);
}

// Has the name of the Windows function, which is why the call inside needs its leading colons. The
// right and bottom edges are not painted.
void FillRect(HDC dc, int left, int top, int right, int bottom, COLORREF colour) {
    HBRUSH brush = CreateSolidBrush(colour);
    const RECT area{left, top, right, bottom};
    ::FillRect(dc, &area, brush);
    DeleteObject(brush);
}

// A minus bar across the button, and for a plus button the upright bar too.
void DrawSign(HDC dc, const RECT& button, bool plus, COLORREF colour, int leftInset, int rightInset) {
    const int middle = (button.top + button.bottom) / 2;
    // On a button of 17 by 17 with insets 3 and 4 the middle is 8, so the bar covers x 3 to 12 and
    // y 7 to 8, two pixels thick.
    FillRect(dc, button.left + leftInset, middle - 1, button.right - rightInset, middle + 1, colour);
    if (plus) {
        const int centre = (button.left + button.right) / 2;
        // On the same button the upright bar covers x 7 to 8 and y 4 to 12, crossing the first one
        // in its centre.
        FillRect(dc, centre - 1, button.top + kPlusInset, centre + 1, button.bottom - kPlusInset, colour);
    }
}

}  // namespace

// The painter and the test for a pressed button both take the width from here, so that the buttons
// seen and the areas that react to the mouse agree. The thumb is given the same width.
int GetArrowWidth() { return GetSystemMetrics(SM_CXHSCROLL); }

// On false both outputs keep what the caller put in them, so a caller can fill in a fallback range
// first and ignore the answer.
bool NumericRangeOf(const PrinterContext* context, const ControlRecord& control, int32_t* minimum, int32_t* maximum) {
    const ImageRecord item = GetControlImageItem(context, &control);
    // The kind is tested before the value block is read, because the minimum and maximum are
    // looked up at the offsets of a numeric block.
    if (!item || (item.U16(image::item::kKind) & image::kind::kBlockMask) != image::kind::kNumeric) return false;
    const ImageRecord block = item.Link(image::item::kValueBlock);
    if (!block) return false;
    *minimum = static_cast<int32_t>(block.U32(image::numeric_block::kMinimum));
    *maximum = static_cast<int32_t>(block.U32(image::numeric_block::kMaximum));
    return true;
}

// ---- Spin bars ----------------------------------------------------------------------------------

int InitSpinBar(PrinterContext* context, PageRecord* page, ControlRecord* control) {
    if (!context || !control || !control->setting || !control->window) return 0;
    int32_t minimum = 0, maximum = 0;
    SpinRange(context, control, &minimum, &maximum);
    SpinRangeNotice notice{control, maximum, minimum, 0};
    // The modules receive the range already worked out, in display units for a converted bar, and
    // may replace it before the window gets it.
    NotifyFeatureModules(context, kSpinRangeNotice, &notice);
    if (notice.supplied == 1) {
        minimum = notice.minimum;
        maximum = notice.maximum;
    }
    // Sent before the refresh, so that the position is shown against the new range.
    SendMessageW(control->window, SBM_SETRANGE, static_cast<WPARAM>(minimum), maximum);
    RefreshControl(context, page, control);
    return 0;
}

void ShowSpinPosition(PrinterContext* context, PageRecord*, ControlRecord* control) {
    if (!context || !control || !control->setting || !control->window) return;
    auto value = static_cast<int32_t>(ReadItemOptionValue(context, control->setting));
    if (Converted(*control)) {
        int32_t minimum = 0, maximum = 0, shownMinimum = 0, shownMaximum = 0;
        ScrollRange(control->window, &shownMinimum, &shownMaximum);
        // A converted bar's limits depend on the display unit, so they are worked out again at
        // each showing and sent only when they differ from those the window holds. This comes
        // before the position, which is in the same unit.
        if (GetControlValueRange(context, control, &minimum, &maximum) &&
            (minimum != shownMinimum || maximum != shownMaximum))
            SendMessageW(control->window, SBM_SETRANGE, static_cast<WPARAM>(minimum), maximum);
        value = GetItemInDisplayUnits(context, 0, value);
    }
    SendMessageW(control->window, SBM_SETPOS, static_cast<WPARAM>(value), TRUE);
}

int SpinBarMessage(PrinterContext* context, PageRecord* page, ControlRecord* control, UINT message, WPARAM wParam,
                   LPARAM lParam) {
    if (message != WM_VSCROLL || !control || !control->setting || !control->window) return 0;
    // The parent gets WM_VSCROLL for each of its bars; the handle in lParam tells them apart.
    if (reinterpret_cast<HWND>(lParam) != control->window || IsControlGreyed(*control)) return 0;
    int position = ScrollPosition(control->window);
    switch (LOWORD(wParam)) {
    case SB_LINEUP: position += kLineStep; break;  // the up arrow raises the value
    case SB_LINEDOWN: position -= kLineStep; break;
    case SB_PAGEUP: position += kPageStep; break;
    case SB_PAGEDOWN: position -= kPageStep; break;
    case SB_THUMBPOSITION:
    // The position arrives as 16 bits. The cast to SHORT keeps its sign: 0xFFFB becomes -5, not
    // 65531.
    case SB_THUMBTRACK: position = static_cast<SHORT>(HIWORD(wParam)); break;
    // Other codes, such as SB_ENDSCROLL, leave the position alone but still pass through the write
    // and the notices below.
    default: break;
    }
    int minimum = 0, maximum = 0;
    ScrollRange(control->window, &minimum, &maximum);
    // std::clamp needs its lower bound first, so the ends are put in order in case the range runs
    // downwards. In a range of -100 to 100, a page step from 98 gives 108 and is held at 100.
    position = std::clamp(position, std::min(minimum, maximum), std::max(minimum, maximum));
    int32_t value = position;
    if (Converted(*control)) {
        // The notice goes out before the conversion, so the modules see the number the user sees
        // rather than the stored one.
        SpinValueNotice notice{control, value};
        NotifyFeatureModules(context, kSpinDisplayNotice, &notice);
        value = SetItemFromDisplayUnits(context, 0, value);
    }
    WriteItemOptionValue(context, control->setting, value);
    // The window gets the position and not the stored value, because its range is in display
    // units. A scroll bar does not move by itself when an arrow is clicked, so without this the
    // next click would start from the old position.
    SendMessageW(control->window, SBM_SETPOS, static_cast<WPARAM>(position), TRUE);
    if (control->linkedControl != 0) {
        // Posted rather than sent, so that the linked field handles it after this handler has
        // stored the value.
        if (ControlRecord* edit = FindControl(context, page, control->linkedControl); edit && edit->window)
            PostMessageW(edit->window, WM_PAINT, 0, 0);
    }
    // Tells the property sheet that the page has unsaved changes, which enables its Apply button.
    if (page && page->window)
        SendMessageW(GetParent(page->window), PSM_CHANGED, reinterpret_cast<WPARAM>(page->window), 0);
    return 1;
}

// ---- Scroll bar and slider ------------------------------------------------------------------------

int InitScrollBar(PrinterContext* context, PageRecord*, ControlRecord* control) {
    // Answers 1 even when there is nothing to set up, unlike InitSpinBar, which answers 0
    // throughout.
    if (!context || !control || !control->setting || !control->window) return 1;
    int32_t minimum = 0, maximum = kScrollMaximumWithoutNode;
    NumericRangeOf(context, *control, &minimum, &maximum);
    // SIF_RANGE limits the call to the two ends; the zeros for page and position are ignored, and
    // the position is left to ShowScrollPosition.
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_RANGE, minimum, maximum, 0, 0, 0};
    SendMessageW(control->window, SBM_SETSCROLLINFO, TRUE, reinterpret_cast<LPARAM>(&info));
    SendMessageW(control->window, SBM_ENABLE_ARROWS, ESB_ENABLE_BOTH, 0);
    return 1;
}

void ShowScrollPosition(PrinterContext* context, PageRecord*, ControlRecord* control) {
    if (!context || !control || !control->setting || !control->window) return;
    SendMessageW(control->window, SBM_SETPOS, static_cast<WPARAM>(ReadItemOptionValue(context, control->setting)), TRUE);
}

void ShowSliderPosition(PrinterContext* context, PageRecord* page, ControlRecord* control) {
    ShowScrollPosition(context, page, control);
    // Setting the position makes Windows redraw the bar in its own look, so the slider is painted
    // again afterwards.
    if (control && control->setting && control->window) PaintSliderBar(context, page, control);
}

int HandleSliderMessage(PrinterContext* context, PageRecord* page, ControlRecord* control, UINT message,
                        WPARAM wParam, LPARAM lParam) {
    if (!context || !control || !control->setting || !control->window) return 0;
    const auto* steps = static_cast<const SliderStepData*>(GetKindData(control, kKindDataSliderSteps));
    const bool pictured = steps && steps->trackPicture != 0;
    if (message == WM_CTLCOLORSCROLLBAR) {
        // Only a slider with a track picture answers the colour request; a plain scroll bar keeps
        // its usual background.
        if (control->kind != kKindSlider || !pictured || reinterpret_cast<HWND>(lParam) != control->window) return 0;
        SetWindowLongPtrW(page->window, DWLP_MSGRESULT, reinterpret_cast<LONG_PTR>(GetStockObject(NULL_BRUSH)));
        return 1;
    }
    if (message == WM_LBUTTONDOWN) {
        // The shared procedure shows the pressed button around the bar's own tracking.
        return 0;
    }
    if (message != WM_HSCROLL || reinterpret_cast<HWND>(lParam) != control->window || IsControlGreyed(*control)) return 0;
    // The control's own step sizes count only together with a track picture. Without one the bar
    // moves by 1 and 10, even if a step record exists.
    const int line = pictured ? steps->lineStep : kLineStep;
    const int pageStep = pictured ? steps->pageStep : kPageStep;
    int position = ScrollPosition(control->window);
    switch (LOWORD(wParam)) {
    case SB_LINELEFT: position -= line; break;
    case SB_LINERIGHT: position += line; break;
    case SB_PAGELEFT: position -= pageStep; break;
    case SB_PAGERIGHT: position += pageStep; break;
    case SB_LEFT: position -= 1; break;
    case SB_RIGHT: position += 1; break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: position = static_cast<SHORT>(HIWORD(wParam)); break;
    default: break;
    }
    int minimum = 0, maximum = 0;
    ScrollRange(control->window, &minimum, &maximum);
    // Held to the range as for the spin bars, with the ends put in order first.
    position = std::clamp(position, std::min(minimum, maximum), std::max(minimum, maximum));
    // The value goes through ChangeControlValue instead of being written directly, and the layout
    // comes after it, so that the page is laid out from the changed value.
    ChangeControlValue(context, page, control, position);
    LayoutPage(context, page, 0);
    return 1;
}

// Covers the button under x, given in the bar's client coordinates, with a small popup that looks
// pressed. The answer is null when x lies between the buttons or the window cannot be created. The
// popup is not destroyed here, so that falls to the caller.
HWND ShowPressedSliderButton(PrinterContext* context, PageRecord*, ControlRecord* control, int x) {
    RECT client{};
    GetClientRect(control->window, &client);
    const int arrow = GetArrowWidth();
    // With a client width of 200 and arrows of 17, x from 18 to 182 is the track; 17 still counts
    // as minus and 183 already as plus.
    if (x > arrow && x < client.right - arrow) return nullptr;
    const bool plus = x >= client.right - arrow;
    RECT bar{};
    // A popup is placed in screen coordinates, so the bar's window rectangle is used here and not
    // its client area.
    GetWindowRect(control->window, &bar);
    PageRecord* current = FindPage(context, context->currentPageId);
    // An owned popup stays above its owner, so the page's window is preferred, with the bar's
    // parent when no current page has a window.
    HWND owner = current && current->window ? current->window : GetParent(control->window);
    const int left = plus ? bar.right - arrow : bar.left;
    HWND pressed = CreateWindowExW(0, u"STATIC", u"", WS_POPUP, left, bar.top, arrow, bar.bottom - bar.top, owner,
                                   nullptr, nullptr, nullptr);
    if (!pressed) return nullptr;
    // Shown without being activated, so that the keyboard focus stays where it was.
    ShowWindow(pressed, SW_SHOWNOACTIVATE);
    if (HDC dc = GetControlDC(context, pressed)) {
        const RECT face{0, 0, arrow, bar.bottom - bar.top};
        DrawButtonFace(context, nullptr, dc, &face, kButtonFaceBevel, true, true);
        // The left inset is 4 here and 3 on the unpressed button, so on a 17 pixel button the bar
        // starts one pixel further right, at x 4.
        DrawSign(dc, face, plus, RGB(0, 0, 0), kPressedInset, kPressedInset);
        ReleaseControlDC(context, pressed, dc);
    }
    return pressed;
}

void PaintSliderBar(PrinterContext* context, PageRecord*, ControlRecord* control) {
    if (!context || !control || !control->window) return;
    const bool focused = GetFocus() == control->window;
    HDC dc = GetControlDC(context, control->window);
    if (!dc) return;
    int minimum = 0, maximum = 0;
    ScrollRange(control->window, &minimum, &maximum);
    const int range = maximum - minimum;
    // The thumb's place is divided by the range, so a range of 0 paints nothing; the device
    // context is still released below.
    if (range != 0) {
        RECT client{};
        GetClientRect(control->window, &client);
        const int arrow = GetArrowWidth();
        const int width = client.right - client.left;
        // Counted from the minimum, so that a range below zero works too: position 0 in -50 to 50
        // is offset 50.
        const int offset = ScrollPosition(control->window) - minimum;
        const RECT minus{client.left, client.top, client.left + arrow, client.bottom};
        const RECT plus{client.right - arrow, client.top, client.right, client.bottom};
        const RECT track{minus.right, client.top, plus.left, client.bottom};
        // The thumb travels over the width less both buttons and itself. With width 200, arrows of
        // 20 and a range of 0 to 200, offset 50 gives 20 + 140 * 50 / 200 = 55, and offset 200
        // gives 160, so the thumb ends at 180 where the plus button begins. The product is taken
        // in 64 bits so that a large range cannot overflow it.
        const int thumbLeft =
            client.left + arrow + static_cast<int>(static_cast<long long>(width - 3 * arrow) * offset / range);
        const RECT thumb{thumbLeft, client.top, thumbLeft + arrow, client.bottom};
        const auto* steps = static_cast<const SliderStepData*>(GetKindData(control, kKindDataSliderSteps));
        if (steps && steps->trackPicture != 0) {
            // The picture at its natural size into the buffer, which stretches it over the track.
            // The buffer holds the whole picture even where the track is the smaller of the two.
            RECT buffer = track;
            // Loaded only to learn its size and deleted at once; the drawing below goes by the
            // picture's id.
            if (HBITMAP picture = LoadPictureBitmap(context, steps->trackPicture)) {
                BITMAP size{};
                if (GetObjectW(picture, sizeof size, &size)) {
                    // With a track from 20 to 180 and a picture 300 wide the buffer reaches to
                    // 320; a picture narrower than the track leaves it at 180.
                    buffer.right = std::max<LONG>(buffer.right, track.left + size.bmWidth);
                    buffer.bottom = std::max<LONG>(buffer.bottom, track.top + size.bmHeight);
                }
                DeleteObject(picture);
            }
            BeginPictureBuffer(context);
            DrawPicture(context, dc, &buffer, 0, 0, steps->trackPicture, kPictureNaturalSize);
            // The track reaches the window here, before the thumb is drawn; flushed later, it
            // would cover the thumb.
            FlushPictureBuffer(context, control->window, &track);
        }
        // A greyed slider's signs are grey, in the shadow colour Windows draws an inactive control's
        // arrows in, as its label and field beside it are greyed.
        const COLORREF sign = GetSysColor(IsWindowEnabled(control->window) ? COLOR_MENUTEXT : COLOR_BTNSHADOW);
        DrawButtonFace(context, nullptr, dc, &minus, kButtonFaceBevel, false, false);
        DrawSign(dc, minus, false, sign, kMinusInsetLeft, kMinusInsetRight);
        DrawButtonFace(context, nullptr, dc, &plus, kButtonFaceBevel, false, false);
        DrawSign(dc, plus, true, sign, kMinusInsetLeft, kMinusInsetRight);
        // Drawn last because it lies on the track. Its changed face is what shows that the slider
        // has the focus.
        DrawButtonFace(context, nullptr, dc, &thumb, kButtonFaceBevel, focused, focused);
    }
    ReleaseControlDC(context, control->window, dc);
}

// ---- Track bar ------------------------------------------------------------------------------------

int InitTrackBar(PrinterContext* context, PageRecord*, ControlRecord* control) {
    if (!context || !control || !control->setting || !control->window) return 1;
    int32_t minimum = 0, maximum = kScrollMaximumWithoutNode;
    NumericRangeOf(context, *control, &minimum, &maximum);
    // The message packs both ends into 16-bit halves, the minimum in the low one: 0 to 200 is sent
    // as 0x00C80000. Redrawing is left to the next message, which sets the position.
    SendMessageW(control->window, TBM_SETRANGE, FALSE,
                 static_cast<LPARAM>(MAKELONG(static_cast<WORD>(minimum), static_cast<WORD>(maximum))));
    SendMessageW(control->window, TBM_SETPOS, TRUE, ReadItemOptionValue(context, control->setting));
    return 1;
}

void ShowTrackPosition(PrinterContext* context, PageRecord*, ControlRecord* control) {
    if (!context || !control || !control->setting || !control->window) return;
    SendMessageW(control->window, TBM_SETPOS, TRUE, ReadItemOptionValue(context, control->setting));
}

int TrackBarMessage(PrinterContext* context, PageRecord*, ControlRecord* control, UINT message, WPARAM,
                    LPARAM lParam) {
    if (message != WM_HSCROLL || !control || !control->setting || reinterpret_cast<HWND>(lParam) != control->window)
        return 0;
    // A track bar moves its thumb itself and keeps it within its range, so the position is simply
    // asked for, whatever the scroll code, and needs no steps or clamping.
    WriteItemOptionValue(context, control->setting, SendMessageW(control->window, TBM_GETPOS, 0, 0));
    return 1;
}

}  // namespace tavl
