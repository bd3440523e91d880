// The test controls of user_input_control.h, each a user's action on a standard control.
#include "platform/windows/user_input_control.h"

#include "platform/windows/window_input.h"
#include "controls/window_controls.h"

namespace tavl::machine {

bool ChooseListItem(HWND control, int index) { return platform::ChooseListItemAsUser(control, index); }
bool Scroll(HWND scrollBar, int code, int thumbPosition) {
    return platform::ScrollAsUser(scrollBar, code, thumbPosition);
}
bool MoveTrackBar(HWND trackBar, int position) { return platform::MoveTrackBarAsUser(trackBar, position); }
bool ClickUpDown(HWND upDown, int delta) { return platform::ClickUpDownAsUser(upDown, delta); }
bool SelectTab(HWND tabs, int index) { return platform::SelectTabAsUser(tabs, index); }
bool FocusControl(HWND control) {
    if (!IsWindow(control) || !IsWindowEnabled(control)) return false;
    SetFocus(control);
    return GetFocus() == control;
}

}  // namespace tavl::machine
