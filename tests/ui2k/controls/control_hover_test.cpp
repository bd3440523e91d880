// The mouse over the page controls: the hand cursor over what a click changes and back, statics that
// take the mouse, the paste into a full text edit, the info marker beside a greyed control, and the
// stamp-type list left alone while no stamp is active.
#include <gtest/gtest.h>

#include <vector>

#include "common/settings/setting_access.h"
#include "common/settings/setting_ids.h"
#include "common/settings/setting_item.h"
#include "platform/gdi/wingdi.h"
#include "platform/windows/commctrl.h"
#include "platform/windows/message_box_control.h"
#include "platform/windows/window_keys.h"
#include "platform/windows/window_mouse.h"
#include "platform/windows/window_paint_messages.h"
#include "ui2k/change/greyed_marker.h"
#include "ui2k/controls/control_bindings.h"
#include "ui2k/controls/page_control_ids.h"
#include "ui2k/controls/page_fixture.h"

namespace tavl {
namespace {

using test::kHeaderTextEdit;
using test::kHeaderTextPage;
using test::kLayoutPage;
using test::kSetupPage;

// Sends mouse, paste and paint messages straight to the windows of an opened page and reads the
// effect from the cursor, the paste counter, the recorded message boxes, the drawn pixels or a
// list's row count. The hand cursors and the saved cursor are in the page layer of the context's
// work area, which the controls share, so the order of messages matters: a hit test makes a
// control hot, and the presses and the move away build on that. The marker cases first have
// UpdateGreyedMarker make the marker, then look up its window.
constexpr uint16_t kLayoutList = 2084;   // a picture list: always hot
constexpr uint16_t kFrameLabel = 2030;   // a static
constexpr uint16_t kStampTypeCombo = 2088;
constexpr uint16_t kSourceCombo = 2028;  // has a message id

class ControlHover : public test::OpenPage {
protected:
    // WM_NCHITTEST at the middle of the control (screen coordinates).
    LRESULT HitTest(uint16_t id) {
        RECT rectangle{};
        GetWindowRect(Control(id).window, &rectangle);
        // GetWindowRect already gives screen coordinates, which WM_NCHITTEST expects, so no
        // conversion is needed. A control from 10 to 110 across is hit at 60.
        const LPARAM at = MAKELPARAM((rectangle.left + rectangle.right) / 2, (rectangle.top + rectangle.bottom) / 2);
        return SendMessageW(Control(id).window, WM_NCHITTEST, 0, at);
    }
    // Static, because a window procedure is called without a fixture object.
    static inline int s_pastes = 0;
    static LRESULT CountPastes(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message == WM_PASTE) ++s_pastes;
        return DefWindowProcW(window, message, wParam, lParam);
    }
};

TEST_F(ControlHover, TheHandShowsOverWhatAClickChangesAndStaticsTakeTheMouse) {
    ASSERT_NE(Open(kLayoutPage), nullptr);
    const PageLayerState& layer = context_->workArea->pageLayer;
    ASSERT_NE(layer.handCursor, nullptr);
    // With the cursor cleared, GetCursor can return the hand only if the hit test has set it.
    SetCursor(nullptr);
    HitTest(kLayoutList);
    EXPECT_EQ(GetCursor(), layer.handCursor);
    // A saved cursor is held while the hand is shown; it is null again once the mouse has moved
    // off, as checked below.
    EXPECT_NE(layer.savedCursor, nullptr);
    // A nonzero answer ends the handling of WM_SETCURSOR, so the class cursor doesn't replace the
    // hand.
    EXPECT_EQ(SendMessageW(Control(kLayoutList).window, WM_SETCURSOR, 0, 0), 1) << "the hand stays";
    SendMessageW(Control(kLayoutList).window, WM_LBUTTONDOWN, MK_LBUTTON, 0);
    EXPECT_EQ(GetCursor(), layer.pressedHandCursor);
    SendMessageW(Control(kLayoutList).window, WM_LBUTTONUP, 0, 0);
    EXPECT_EQ(GetCursor(), layer.handCursor);

    // This hit test is also the move off the list: the two checks after it depend on it. A static
    // without SS_NOTIFY would by default answer HTTRANSPARENT and let the mouse through.
    EXPECT_EQ(HitTest(kFrameLabel), HTCLIENT) << "a static takes the mouse";
    EXPECT_EQ(layer.savedCursor, nullptr);
    EXPECT_NE(GetCursor(), layer.handCursor) << "off the hot control the cursor is given back";
}

TEST_F(ControlHover, APasteIntoAFullTextEditIsDropped) {
    ASSERT_NE(Open(kHeaderTextPage), nullptr);
    ControlRecord& edit = Control(kHeaderTextEdit);
    // The low 16 bits hold the size including the terminator, so 4 leaves room for three
    // characters; the upper bits are kept.
    edit.setting->typeWord = (edit.setting->typeWord & ~0xFFFFu) | 4u;  // three characters
    // The control's procedure passes on to this one the messages it lets through, so the counter
    // sees only the pastes that weren't dropped. CountPastes inserts no text, so the edit's length
    // changes only through SetWindowTextW.
    edit.previousWindowProc = reinterpret_cast<LONG_PTR>(&CountPastes);
    SetWindowTextW(edit.window, u"ab");
    SendMessageW(edit.window, WM_PASTE, 0, 0);
    EXPECT_EQ(s_pastes, 1) << "room left: the paste goes on";
    SetWindowTextW(edit.window, u"abc");
    SendMessageW(edit.window, WM_PASTE, 0, 0);
    EXPECT_EQ(s_pastes, 1) << "full: dropped";
}

TEST_F(ControlHover, TheInfoMarkerOfAGreyedControlTellsWhy) {
    ASSERT_NE(Open(kSetupPage), nullptr);
    ControlRecord& source = Control(kSourceCombo);
    ASSERT_NE(source.messageId, 0);
    UpdateGreyedMarker(context_, *page_, source, true);
    HWND marker = FindGreyedMarker(*page_, source);
    ASSERT_NE(marker, nullptr);
    // Drops boxes recorded earlier, so that the count of one below belongs to this click alone.
    machine::ClearMessageBoxes();
    SendMessageW(marker, WM_LBUTTONDOWN, MK_LBUTTON, 0);
    EXPECT_EQ(GetCursor(), context_->workArea->pageLayer.pressedHandCursor);
    SendMessageW(marker, WM_LBUTTONUP, 0, 0);
    const auto boxes = machine::RecordedMessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_FALSE(boxes[0].text.empty());
    // The owner is the greyed control's window, not the marker that was clicked.
    EXPECT_EQ(boxes[0].owner, source.window);
    EXPECT_EQ(boxes[0].flags & MB_ICONINFORMATION, static_cast<UINT>(MB_ICONINFORMATION));
    EXPECT_EQ(SendMessageW(marker, WM_NCPAINT, 0, 0), 0);
}

// The marker that has the keyboard focus shows it with a dotted frame around its picture.
TEST_F(ControlHover, TheFocusedInfoMarkerDrawsItsFocusFrame) {
    ASSERT_NE(Open(kSetupPage), nullptr);
    ControlRecord& source = Control(kSourceCombo);
    UpdateGreyedMarker(context_, *page_, source, true);
    HWND marker = FindGreyedMarker(*page_, source);
    ASSERT_NE(marker, nullptr);
    RECT client{};
    GetClientRect(marker, &client);
    ASSERT_GT(client.right, 4);
    // The frame's top edge, read from the marker's screen after a paint.
    const auto TopEdge = [&] {
        HDC dc = GetDC(marker);
        FillRect(dc, &client, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));  // the erased background
        SendMessageW(marker, WM_PAINT, 0, 0);
        std::vector<COLORREF> row;
        for (int x = 0; x < client.right; ++x) row.push_back(GetPixel(dc, x, 0));
        ReleaseDC(marker, dc);
        return row;
    };
    SetFocus(source.window);
    const std::vector<COLORREF> unfocused = TopEdge();
    SetFocus(marker);
    // Without the focus on the marker, the comparison of the two rows would say nothing about the
    // frame.
    ASSERT_EQ(GetFocus(), marker);
    const std::vector<COLORREF> focused = TopEdge();
    EXPECT_NE(focused, unfocused);
    SetFocus(source.window);
    EXPECT_EQ(TopEdge(), unfocused) << "the frame goes with the focus";
}

TEST_F(ControlHover, TheStampTypeListIsLeftAloneWhileNoStampIsActive) {
    ASSERT_NE(Open(kLayoutPage), nullptr);
    HWND combo = Control(kStampTypeCombo).window;
    SendMessageW(combo, CB_RESETCONTENT, 0, 0);
    // A single row of the test's own shows up both ways of touching the list: clearing it would
    // leave 0 rows, and adding to it more than 1.
    SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u"kept"));
    // Set before the refresh, which has to find the stamp switched off.
    SetItemValue(context_, kSettingWatermarkOn, 0);
    RefreshStampTypeList(context_);
    EXPECT_EQ(SendMessageW(combo, CB_GETCOUNT, 0, 0), 1);
}

}  // namespace
}  // namespace tavl
