// Window geometry, the update flag, scroll-bar arrows, the screen and FindWindowW.
#include "platform/windows/window_geometry.h"

#include <algorithm>

#include "platform/base/kernel32.h"
#include "platform/base/wide_string.h"
#include "platform/gdi/wingdi.h"
#include "windows/window_table.h"

namespace tavl::platform {
namespace {

constexpr int kScreenWidth = 1024;
constexpr int kScreenHeight = 768;
constexpr int kScrollArrowSize = 17;  // the width of a scroll bar's arrow buttons

struct SystemColourRow {
    int index;
    COLORREF colour;
};
// Colours without a row here come back from GetSysColor as 0, which is also the value of black.
constexpr SystemColourRow kSystemColours[] = {
    {COLOR_WINDOW, RGB(255, 255, 255)},       {COLOR_MENUTEXT, RGB(0, 0, 0)},
    {COLOR_WINDOWTEXT, RGB(0, 0, 0)},         {COLOR_HIGHLIGHT, RGB(0, 120, 215)},
    {COLOR_HIGHLIGHTTEXT, RGB(255, 255, 255)}, {COLOR_BTNFACE, RGB(240, 240, 240)},
    {COLOR_BTNSHADOW, RGB(160, 160, 160)},    {COLOR_GRAYTEXT, RGB(109, 109, 109)},
    {COLOR_BTNHIGHLIGHT, RGB(255, 255, 255)}, {COLOR_3DDKSHADOW, RGB(105, 105, 105)},
};

// The screen position of the window's client origin; lock held.
POINT ScreenOrigin(WindowTable& table, const Window& window) {
    // Each rectangle is relative to its parent, so the ancestors' corners add up: a window at (5,
    // 7) in a top-level window at (100, 50) starts at (105, 57) on the screen.
    POINT origin{window.rect.left, window.rect.top};
    for (Window* parent = table.Find(window.parent); parent; parent = table.Find(parent->parent)) {
        origin.x += parent->rect.left;
        origin.y += parent->rect.top;
    }
    return origin;
}

// Moves the window within its parent's children: after insertAfter, first or last; lock held.
void PlaceAmongSiblings(WindowTable& table, Window& window, HWND insertAfter) {
    Window* parent = table.Find(window.parent);
    // Without a parent record there is no child list to reorder, so a top-level window keeps its
    // place.
    if (!parent) return;
    std::vector<HWND>& siblings = parent->children;
    // Taken out first so that the handle is never listed twice. The iterator below must be
    // obtained afterwards, as erasing invalidates earlier ones.
    std::erase(siblings, window.handle);
    // The front of the list is the top of the z-order, so this default already serves HWND_TOP.
    auto at = siblings.begin();
    if (insertAfter == HWND_BOTTOM) {
        at = siblings.end();
    } else if (insertAfter != HWND_TOP) {
        at = std::find(siblings.begin(), siblings.end(), insertAfter);
        // Steps past the anchor, because insert places before its position. Moving C behind A in
        // {A, B, C}: erasing leaves {A, B}, the position becomes B, and the result is {A, C, B}.
        // end() must not be advanced, hence the check.
        if (at != siblings.end()) ++at;
    }
    siblings.insert(at, window.handle);
}

// A null name matches every class. A pointer value below 0x10000 is a class atom and must not be
// read as a string; anything else is compared as a name, ignoring case.
bool ClassMatches(const Window& window, LPCWSTR className) {
    if (className == nullptr) return true;
    const auto atom = reinterpret_cast<uintptr_t>(className);
    if (atom < 0x10000) return window.windowClass->atom == atom;
    return WideEqualsNoCase(window.windowClass->name, className);
}

}  // namespace
}  // namespace tavl::platform

using namespace tavl::platform;

extern "C" {

// Metrics not listed here give 0.
int GetSystemMetrics(int index) {
    if (index == SM_CXSCREEN) return kScreenWidth;
    if (index == SM_CYSCREEN) return kScreenHeight;
    if (index == SM_CXVSCROLL || index == SM_CXHSCROLL) return kScrollArrowSize;
    if (index == SM_CYHSCROLL || index == SM_CYVSCROLL) return kScrollArrowSize;
    return 0;
}

DWORD GetSysColor(int index) {
    for (const SystemColourRow& row : kSystemColours) {
        if (row.index == index) return row.colour;
    }
    return 0;
}

// The screen origin plus the record's own size: {10, 20, 110, 70} in a top-level parent at (100,
// 100) gives {110, 120, 210, 170}.
BOOL GetWindowRect(HWND window, RECT* rect) {
    if (!rect) return FALSE;
    return WithWindow(window, [&](Window& record) {
        const POINT origin = ScreenOrigin(WindowTable::Instance(), record);
        *rect = {origin.x, origin.y, origin.x + record.rect.right - record.rect.left,
                 origin.y + record.rect.bottom - record.rect.top};
        return TRUE;
    });
}

// The client area is the full window size with its corner at (0, 0); no border or caption is taken
// off. The clipping and screen conversions rely on the same rule.
BOOL GetClientRect(HWND window, RECT* rect) {
    if (!rect) return FALSE;
    return WithWindow(window, [&](Window& record) {
        *rect = {0, 0, record.rect.right - record.rect.left, record.rect.bottom - record.rect.top};
        return TRUE;
    });
}

BOOL ClientToScreen(HWND window, POINT* point) {
    if (!point) return FALSE;
    return WithWindow(window, [&](Window& record) {
        const POINT origin = ScreenOrigin(WindowTable::Instance(), record);
        point->x += origin.x;
        point->y += origin.y;
        return TRUE;
    });
}

// The exact inverse of ClientToScreen, subtracting the same origin.
BOOL ScreenToClient(HWND window, POINT* point) {
    if (!point) return FALSE;
    return WithWindow(window, [&](Window& record) {
        const POINT origin = ScreenOrigin(WindowTable::Instance(), record);
        point->x -= origin.x;
        point->y -= origin.y;
        return TRUE;
    });
}

BOOL SetWindowPos(HWND window, HWND insertAfter, int x, int y, int width, int height, UINT flags) {
    return WithWindow(window, [&](Window& record) {
        RECT& rect = record.rect;
        // The resize comes before the move, which reads its width and height back from the record.
        if (!(flags & SWP_NOSIZE)) ResizeWindowRecord(record, width, height);
        if (!(flags & SWP_NOMOVE)) {
            const LONG w = rect.right - rect.left;
            const LONG h = rect.bottom - rect.top;
            // Keeps the current size: {10, 10, 60, 40} moved to (100, 100) with SWP_NOSIZE becomes
            // {100, 100, 150, 130}.
            rect = {x, y, x + w, y + h};
        }
        if (!(flags & SWP_NOZORDER)) PlaceAmongSiblings(WindowTable::Instance(), record, insertAfter);
        return TRUE;
    });
}

// The update state is one flag for the whole window, so the rectangle is not looked at. No paint
// message is sent from here.
BOOL InvalidateRect(HWND window, const RECT*, BOOL) {
    return WithWindow(window, [](Window& record) {
        record.updatePending = true;
        return TRUE;
    });
}

BOOL ValidateRect(HWND window, const RECT*) {
    return WithWindow(window, [](Window& record) {
        record.updatePending = false;
        return TRUE;
    });
}

// Reports the whole client area or an empty rectangle, depending on the flag. Asking does not
// clear the flag, and rect may be null when only the answer matters.
BOOL GetUpdateRect(HWND window, RECT* rect, BOOL) {
    return WithWindow(window, [&](Window& record) {
        if (rect) {
            *rect = record.updatePending
                        ? RECT{0, 0, record.rect.right - record.rect.left, record.rect.bottom - record.rect.top}
                        : RECT{};
        }
        return record.updatePending ? TRUE : FALSE;
    });
}

// Only scroll-bar controls (SB_CTL) are handled. The arrow flags are just stored, for
// ScrollBarArrows to return.
BOOL EnableScrollBar(HWND window, UINT bar, UINT arrows) {
    if (bar != SB_CTL) return FALSE;
    return WithWindow(window, [&](Window& record) {
        record.scrollArrows = arrows;
        return TRUE;
    });
}

// Searches only the calling thread's top-level windows and returns the first match. A null class
// or title matches anything; a title must be equal in case too, unlike a class name.
HWND FindWindowW(LPCWSTR className, LPCWSTR windowName) {
    WindowTable& table = WindowTable::Instance();
    auto guard = table.Lock();
    for (HWND candidate : table.TopLevelWindows(GetCurrentThreadId())) {
        Window* record = table.Find(candidate);
        if (!record || !ClassMatches(*record, className)) continue;
        if (windowName && record->text != std::u16string_view(windowName)) continue;
        return candidate;
    }
    return nullptr;
}

}  // extern "C"

namespace tavl::machine {

UINT ScrollBarArrows(HWND window) {
    return WithWindow(window, [](Window& record) { return record.scrollArrows; });
}

}  // namespace tavl::machine
