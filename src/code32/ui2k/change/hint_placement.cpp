// Placing the hint pop-up clear of the task bar and the screen's edges.
#include "ui2k/change/hint_placement.h"

#include <algorithm>

#include "platform/windows/window_geometry.h"

namespace tavl {

RECT HintWorkArea() {
    RECT work{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    HWND tray = FindWindowW(u"Shell_TrayWnd", nullptr);
    RECT bar{};
    if (!tray || !GetWindowRect(tray, &bar)) return work;
    // The side is judged by the bar's centre: a bar docked at the bottom spans the width, so its
    // centre lies in neither the left nor the right half.
    const LONG centreX2 = bar.left + bar.right;  // twice the centre, to stay in integers
    const LONG centreY2 = bar.top + bar.bottom;
    const LONG screenX2 = work.right;
    const LONG screenY2 = work.bottom;
    if (centreX2 > screenX2) work.right = std::min(work.right, bar.left);
    if (centreX2 < screenX2) work.left = std::max(work.left, bar.right);
    if (centreY2 < screenY2) work.top = std::max(work.top, bar.bottom);
    if (centreY2 > screenY2) work.bottom = std::min(work.bottom, bar.top);
    return work;
}

POINT PlaceHint(POINT anchor, SIZE size, const RECT& workArea) {
    POINT at = anchor;
    if (at.x + size.cx + kHintMarginX > workArea.right)
        at.x = std::max(workArea.right - size.cx - kHintMarginX, workArea.left + kHintMarginX);
    if (at.y + size.cy + kHintMarginY > workArea.bottom)
        at.y = std::max(workArea.bottom - size.cy - kHintMarginY, workArea.top + kHintMarginY);
    return at;
}

}  // namespace tavl
