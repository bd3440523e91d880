// MoveWindow, MulDiv and the scripted pointer of GetCursorPos.
#include "platform/windows/window_placement.h"

#include <cstdint>
#include <cstdlib>
#include <limits>
#include <mutex>

#include "platform/base/kernel32.h"
#include "platform/windows/pointer_control.h"
#include "windows/window_table.h"

namespace tavl::platform {
namespace {

// Places windows, scales integers and keeps one pointer position for the whole process.
// SetCursorPosition writes that position and GetCursorPos reads it under the same lock, so a
// reader gets x and y from the same write. The position is (0, 0) until the first write.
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

BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL) {
    return WithWindow(window, [&](Window& record) {
        // Only left and top matter here: ResizeWindowRecord derives right and bottom from them, so
        // they must be set first. With closedHeight 24, a move to (10, 20) sized 100 by 200 gives
        // {10, 20, 110, 44} and droppedHeight 200.
        record.rect = {x, y, x, y};
        ResizeWindowRecord(record, width, height);
        return TRUE;
    });
}

int MulDiv(int number, int numerator, int denominator) {
    if (denominator == 0) return -1;
    const int64_t product = static_cast<int64_t>(number) * numerator;
    const int64_t divisor = std::llabs(static_cast<int64_t>(denominator));
    // Adding half the divisor to the magnitude rounds halves away from zero: 7 * 1 / 2 gives (7 +
    // 1) / 2 = 4, and -7 gives -4 once the sign is put back.
    const int64_t magnitude = (std::llabs(product) + divisor / 2) / divisor;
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
