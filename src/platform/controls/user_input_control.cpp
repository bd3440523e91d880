// The test controls of user_input_control.h, each a user's action on a standard control.
#include "platform/windows/user_input_control.h"

#include "platform/windows/owner_draw.h"
#include "platform/windows/window_input.h"
#include "platform/windows/window_keys.h"
#include "controls/window_controls.h"
#include "windows/window_keyboard.h"

namespace {

// The character the keyboard makes of a key with the modifiers held; 0 for none.
WPARAM CharacterOf(UINT key, unsigned modifiers) {
    const bool letter = key >= 'A' && key <= 'Z';
    // Control wins over Shift: Ctrl+C gives 'C' - 'A' + 1 = 3, the control character an edit
    // control takes as copy, while Control with a key other than a letter gives no character.
    if (modifiers & tavl::machine::kControl) return letter ? key - 'A' + 1 : 0;
    // A letter's virtual key code is its upper-case character, so only the unshifted case needs
    // converting.
    if (letter) return (modifiers & tavl::machine::kShift) ? key : key - 'A' + 'a';
    if ((key >= '0' && key <= '9') || key == VK_SPACE || key == VK_BACK || key == VK_RETURN) return key;
    return 0;
}

}  // namespace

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
    // Asked back rather than assumed, since a focus handler may have moved the focus on.
    return GetFocus() == control;
}

bool PressKey(HWND window, UINT virtualKey, unsigned modifiers) {
    if (!IsWindow(window) || !IsWindowEnabled(window)) return false;
    const bool shift = (modifiers & kShift) != 0, control = (modifiers & kControl) != 0;
    // Held before the messages go out, because handlers such as the edit control's read Shift and
    // Control through GetKeyState during WM_KEYDOWN.
    platform::SetKeyHeld(VK_SHIFT, shift);
    platform::SetKeyHeld(VK_CONTROL, control);
    SendMessageW(window, WM_KEYDOWN, virtualKey, 1);
    const WPARAM character = CharacterOf(virtualKey, modifiers);
    // The WM_KEYDOWN handler may have destroyed the window, so it is checked again before each
    // further message.
    if (character && IsWindow(window)) SendMessageW(window, WM_CHAR, character, 1);
    // Repeat count 1 with bits 30 and 31 set: the key was down and is now released.
    if (IsWindow(window)) SendMessageW(window, WM_KEYUP, virtualKey, static_cast<LPARAM>(0xC0000001u));
    platform::SetKeyHeld(VK_SHIFT, false);
    platform::SetKeyHeld(VK_CONTROL, false);
    return true;
}

}  // namespace tavl::machine
