// Window procedures of the standard control classes and of the dialog class.
#pragma once

#include "platform/user32.h"

namespace tavl::platform {

// "Button": push buttons, check boxes (two- and three-state), radio buttons and group boxes.
LRESULT ButtonProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// "Edit": its text; a single-line edit tells its parent EN_CHANGE when the text is set.
LRESULT EditProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// "Static": its text.
LRESULT StaticProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Sends WM_COMMAND (control id, notification code, control) to the control's parent.
void NotifyParent(HWND control, WORD code);

}  // namespace tavl::platform
