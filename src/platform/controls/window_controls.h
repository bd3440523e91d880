// Window procedures of the standard control classes and of the dialog class, and what a user does
// to them (the test controls of user_input_control.h call these).
#pragma once

#include "platform/windows/user32.h"

namespace tavl::platform {

// "Button": push buttons, check boxes (two- and three-state), radio buttons and group boxes.
LRESULT ButtonProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// "Edit": text, selection, limit, password character and typing (window_edit_control.cpp).
LRESULT EditProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// "Static": its text.
LRESULT StaticProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// "ListBox" and "ComboBox" (window_list_controls.cpp).
LRESULT ListBoxProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT ComboBoxProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// "ScrollBar", "msctls_trackbar32", "msctls_updown32" (window_range_controls.cpp).
LRESULT ScrollBarProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT TrackBarProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT UpDownProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// "SysTabControl32" (window_tab_control.cpp).
LRESULT TabControlProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// "SysTreeView32" (window_tree_view.cpp).
LRESULT TreeViewProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// A scroll bar's own modal tracking of a press at the client point (window_scroll_tracking.cpp), and
// the dragged thumb's position it keeps for SBM_GETSCROLLINFO.
void TrackScrollBar(HWND scrollBar, LPARAM point);
void SetScrollTracking(HWND scrollBar, bool tracking, int position);

// Sends WM_COMMAND (control id, notification code, control) to the control's parent.
void NotifyParent(HWND control, WORD code);

// A user's actions; false for a missing, disabled or unfit control (nothing happens then).
bool ChooseListItemAsUser(HWND control, int index);
bool ScrollAsUser(HWND scrollBar, int code, int thumbPosition);
bool MoveTrackBarAsUser(HWND trackBar, int position);
bool ClickUpDownAsUser(HWND upDown, int delta);
bool SelectTabAsUser(HWND tabs, int index);

}  // namespace tavl::platform
