// How each window class is drawn in a window picture.
#pragma once

#include <string>

#include "platform/gdi/wingdi.h"

namespace tavl::platform {

// What a painter knows of the window it draws.
struct PictureWindow {
    HWND handle = nullptr;
    std::u16string className;
    std::u16string text;
    DWORD style = 0;
    WPARAM checkState = 0;
};

// Draws the window itself (not its children) into area, which covers the device context's bitmap.
void PaintPictureWindow(HDC dc, const RECT& area, const PictureWindow& window);

}  // namespace tavl::platform
