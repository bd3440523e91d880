// The window side of owner-drawn and subclassed controls: system colours, the window procedure call,
// repaint requests, the client rectangle and the beep.
#include <atomic>
#include <iterator>

#include "platform/windows/owner_draw.h"
#include "platform/windows/owner_draw_control.h"
#include "windows/window_table.h"

namespace tavl::platform {
namespace {

struct SysColorRow {
    int index;
    COLORREF colour;
};
// The classic Windows scheme.
std::atomic<unsigned> beeps{0};

}  // namespace
}  // namespace tavl::platform

namespace tavl::machine {
WINAPI_EXPORT unsigned MessageBeepCount() { return platform::beeps.load(); }
}  // namespace tavl::machine

extern "C" {

WINAPI_EXPORT LRESULT CallWindowProcW(WNDPROC procedure, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return procedure ? procedure(window, message, wParam, lParam) : 0;
}

WINAPI_EXPORT BOOL MessageBeep(UINT) {
    ++tavl::platform::beeps;
    return TRUE;
}

}  // extern "C"
