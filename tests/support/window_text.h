// The text of a window of the headless window system, as a test compares it.
#pragma once

#include <string>

#include "platform/windows/user32.h"

namespace tavl::test {

inline std::u16string WindowText(HWND window) {
    WCHAR text[128] = {};
    GetWindowTextW(window, text, 128);
    return text;
}

}  // namespace tavl::test
