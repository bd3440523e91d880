// Test and host controls: what a user does to the standard controls (clicks on buttons are
// BM_CLICK, typing is SetDlgItemTextW). Each sends the notifications Windows sends for that action
// and answers false, doing nothing, for a missing, disabled or unfit control or item. The system's
// own code never calls these.
#pragma once

#include "platform/base/win_types.h"

struct TREEITEM__;
typedef TREEITEM__* HTREEITEM;

namespace tavl::machine {

// Picks item index of a list box (LBN_SELCHANGE with LBS_NOTIFY) or of a combo box's list with the
// mouse (CBN_DROPDOWN, CBN_SELENDOK, CBN_CLOSEUP, CBN_SELCHANGE).
WINAPI_EXPORT bool ChooseListItem(HWND control, int index);
// Moves a scroll bar's thumb or presses its arrows: WM_HSCROLL or WM_VSCROLL (code, thumb position)
// and SB_ENDSCROLL to the parent; the bar itself does not move, as on Windows.
WINAPI_EXPORT bool Scroll(HWND scrollBar, int code, int thumbPosition);
// Drags a track bar's thumb to position (kept inside the range): TB_THUMBPOSITION and TB_ENDTRACK.
WINAPI_EXPORT bool MoveTrackBar(HWND trackBar, int position);
// Presses an up-down control's arrow (delta +1 up, -1 down): UDN_DELTAPOS first (non-zero refuses),
// then SB_THUMBPOSITION with the new position and SB_ENDSCROLL.
WINAPI_EXPORT bool ClickUpDown(HWND upDown, int delta);
// Clicks a tab: TCN_SELCHANGING (non-zero keeps the current tab), then TCN_SELCHANGE.
WINAPI_EXPORT bool SelectTab(HWND tabs, int index);
// Clicks a tree view's item: TVN_SELCHANGINGW (non-zero keeps the selection), then TVN_SELCHANGEDW,
// both with TVC_BYMOUSE.
WINAPI_EXPORT bool SelectTreeItem(HWND tree, HTREEITEM item);
// Moves the keyboard focus to a control as a click or the Tab key would.
WINAPI_EXPORT bool FocusControl(HWND control);

// Modifier keys held during PressKey.
enum KeyModifiers : unsigned {
    kNoModifier = 0,
    kShift = 1,
    kControl = 2,
};
// Presses and releases a key on window (the focus window), with the modifiers held down meanwhile
// (GetKeyState): WM_KEYDOWN, the WM_CHAR the keyboard makes of it (Ctrl with a letter gives its
// control character, as Ctrl+V gives 0x16; letters, digits, space, backspace and Enter their
// character) and WM_KEYUP. False for a missing or disabled window.
WINAPI_EXPORT bool PressKey(HWND window, UINT virtualKey, unsigned modifiers = kNoModifier);

}  // namespace tavl::machine
