// Window rectangles and coordinate conversions: GetWindowRect, GetClientRect, MoveWindow,
// ScreenToClient, ClientToScreen, MulDiv and the scripted pointer of GetCursorPos.
#include "platform/window_geometry.h"

#include <cstdint>
#include <cstdlib>
#include <limits>
#include <mutex>

#include "platform/kernel32.h"
#include "platform/winhelp_control.h"
#include "window_table.h"

namespace tavl::platform {
namespace {

// The screen position of the window's top-left corner: its own offset plus every ancestor's. Lock
// held; false for an unknown window.
bool ScreenOrigin(WindowTable& table, HWND handle, POINT* origin) {
    *origin = {};
    Window* record = table.Find(handle);
    if (!record) return false;
    for (int depth = 0; record && depth < 4096; ++depth) {
        origin->x += record->rect.left;
        origin->y += record->rect.top;
        record = record->parent ? table.Find(record->parent) : nullptr;
    }
    return true;
}

bool ShiftPoint(HWND window, POINT* point, int sign) {
    if (!point) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    WindowTable& table = WindowTable::Instance();
    auto guard = table.Lock();
    POINT origin{};
    if (!ScreenOrigin(table, window, &origin)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return false;
    }
    point->x += sign * origin.x;
    point->y += sign * origin.y;
    return true;
}

struct Pointer {
    std::mutex lock;
    POINT position{};
};
Pointer& ThePointer() {
    static Pointer pointer;
    return pointer;
}

}  // namespace
}  // namespace tavl::platform

using namespace tavl::platform;

extern "C" {

BOOL GetWindowRect(HWND window, RECT* rect) {
    if (!rect) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    WindowTable& table = WindowTable::Instance();
    auto guard = table.Lock();
    POINT origin{};
    Window* record = table.Find(window);
    if (!record || !ScreenOrigin(table, window, &origin)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    *rect = {origin.x, origin.y, origin.x + (record->rect.right - record->rect.left),
             origin.y + (record->rect.bottom - record->rect.top)};
    return TRUE;
}

BOOL GetClientRect(HWND window, RECT* rect) {
    if (!rect) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return WithWindow(window, [&](Window& record) {
        *rect = {0, 0, record.rect.right - record.rect.left, record.rect.bottom - record.rect.top};
        return TRUE;
    });
}

BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL) {
    return WithWindow(window, [&](Window& record) {
        record.rect = {x, y, x + width, y + height};
        return TRUE;
    });
}

BOOL ScreenToClient(HWND window, POINT* point) { return ShiftPoint(window, point, -1) ? TRUE : FALSE; }

BOOL ClientToScreen(HWND window, POINT* point) { return ShiftPoint(window, point, 1) ? TRUE : FALSE; }

int MulDiv(int number, int numerator, int denominator) {
    if (denominator == 0) return -1;
    const int64_t product = static_cast<int64_t>(number) * numerator;
    const int64_t magnitude = (std::llabs(product) + std::llabs(static_cast<int64_t>(denominator)) / 2) /
                              std::llabs(static_cast<int64_t>(denominator));
    const int64_t result = (product < 0) != (denominator < 0) ? -magnitude : magnitude;
    if (result > std::numeric_limits<int>::max() || result < std::numeric_limits<int>::min()) return -1;
    return static_cast<int>(result);
}

BOOL GetCursorPos(POINT* point) {
    if (!point) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    Pointer& pointer = ThePointer();
    std::lock_guard<std::mutex> guard(pointer.lock);
    *point = pointer.position;
    return TRUE;
}

}  // extern "C"

namespace tavl::machine {

void SetCursorPosition(POINT point) {
    Pointer& pointer = ThePointer();
    std::lock_guard<std::mutex> guard(pointer.lock);
    pointer.position = point;
}

}  // namespace tavl::machine
