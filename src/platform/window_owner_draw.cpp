// The window side of owner-drawn and subclassed controls: system colours, the window procedure call,
// repaint requests, the client rectangle and the beep.
#include <atomic>
#include <iterator>

#include "platform/owner_draw.h"
#include "platform/owner_draw_control.h"
#include "window_table.h"

namespace tavl::platform {
namespace {

struct SysColorRow {
    int index;
    COLORREF colour;
};
// The classic Windows scheme.
constexpr SysColorRow kSysColors[] = {
    {COLOR_WINDOW, RGB(255, 255, 255)},
    {COLOR_MENUTEXT, RGB(0, 0, 0)},
    {COLOR_HIGHLIGHT, RGB(0, 0, 128)},
    {COLOR_HIGHLIGHTTEXT, RGB(255, 255, 255)},
    {COLOR_BTNFACE, RGB(192, 192, 192)},
    {COLOR_BTNSHADOW, RGB(128, 128, 128)},
    {COLOR_GRAYTEXT, RGB(128, 128, 128)},
    {COLOR_BTNHIGHLIGHT, RGB(255, 255, 255)},
    {COLOR_3DDKSHADOW, RGB(0, 0, 0)},
};

std::atomic<unsigned> beeps{0};

}  // namespace
}  // namespace tavl::platform

namespace tavl::machine {
WINAPI_EXPORT unsigned MessageBeepCount() { return platform::beeps.load(); }
}  // namespace tavl::machine

extern "C" {

WINAPI_EXPORT DWORD GetSysColor(int index) {
    for (const auto& row : tavl::platform::kSysColors) {
        if (row.index == index) return row.colour;
    }
    return 0;
}

WINAPI_EXPORT LRESULT CallWindowProcW(WNDPROC procedure, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return procedure ? procedure(window, message, wParam, lParam) : 0;
}

WINAPI_EXPORT BOOL InvalidateRect(HWND window, const RECT*, BOOL) {
    return tavl::platform::WithWindow(window, [](tavl::platform::Window&) { return TRUE; });
}

WINAPI_EXPORT BOOL GetClientRect(HWND window, RECT* rect) {
    if (!rect) return FALSE;
    return tavl::platform::WithWindow(window, [&](tavl::platform::Window& record) {
        *rect = {0, 0, record.rect.right - record.rect.left, record.rect.bottom - record.rect.top};
        return TRUE;
    });
}

WINAPI_EXPORT BOOL MessageBeep(UINT) {
    ++tavl::platform::beeps;
    return TRUE;
}

}  // extern "C"
