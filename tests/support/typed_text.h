// Typing into an edit of the headless window system as a user types: key by key, then on.
#pragma once

#include <gtest/gtest.h>

#include <string_view>

#include "platform/windows/user32.h"
#include "platform/windows/user_input_control.h"
#include "platform/windows/window_control.h"

namespace tavl::test {

// Selects the edit's text and types the characters key by key, then moves the focus to next and
// lets the page react.
inline void TypeInto(HWND edit, std::u16string_view text, HWND next) {
    ASSERT_TRUE(machine::FocusControl(edit));
    SendMessageW(edit, EM_SETSEL, 0, -1);
    for (char16_t c : text) SendMessageW(edit, WM_CHAR, c, 0);
    SetFocus(next);
    machine::PumpMessages();
}

}  // namespace tavl::test
