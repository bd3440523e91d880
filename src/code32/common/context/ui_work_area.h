// The property-sheet fields of a context's work area that the page controls share while drawing.
#pragma once

#include <cstdint>

#include "platform/windows/user32.h"
#include "platform/gdi/wingdi.h"

namespace tavl {

constexpr size_t kWorkTextChars = 1025;

struct UiWorkArea {
    HDC paintDc = nullptr;         // the device context of the paint in progress, null otherwise
    COLORREF keyFillColour = 0;    // the colour the picture layer fills a picture's key colour with
    WCHAR workText[kWorkTextChars] = {};  // texts loaded for a message or a drawn row
};

}  // namespace tavl
