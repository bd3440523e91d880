// Vertical faces: a face whose name begins with "@" is the vertical-writing form of the face named
// after it. Its double-byte characters (those of two bytes in code page 932: the full-width kana,
// ideographs, signs and letters) are turned a quarter counter-clockwise within their cells, so that
// a line written at escapement 2700, turned to run down the page, shows them upright; every other
// character keeps its horizontal glyph (it lies on its side down the page). The line itself runs
// along the escapement like any other. The ideographic comma and full stop and their full-width
// Latin forms sit at the top right of their cells in vertical writing. The engine's glyphs of such a
// face and the job viewer's printer faces both set their characters by this one rule.
#pragma once

#include <string_view>

#include "platform/base/win_types.h"

namespace tavl::engine {

// Whether the face name names a vertical face ("@" and at least one character after it).
WINAPI_EXPORT bool IsVerticalFaceName(std::u16string_view faceName);

// How a vertical face sets one character. A turned character is turned a quarter counter-clockwise
// about the middle of its cell: half an em along the baseline from the pen, half way between the
// face's ascent and descent. Before the turn it is moved by (shiftRight, shiftUp) ems in its own
// upright frame.
struct VerticalSetting {
    bool turned = false;
    double shiftRight = 0;
    double shiftUp = 0;
};
WINAPI_EXPORT VerticalSetting VerticalSettingOf(char32_t character);

}  // namespace tavl::engine
