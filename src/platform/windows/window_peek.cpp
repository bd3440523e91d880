// PeekMessageW over the calling thread's queue of posted messages.
#include "platform/windows/window_queue.h"

#include "windows/window_table.h"

using namespace tavl::platform;

extern "C" BOOL PeekMessageW(MSG* message, HWND window, UINT filterMin, UINT filterMax, UINT remove) {
    if (!message) return FALSE;
    const bool anyMessage = filterMin == 0 && filterMax == 0;
    WindowTable& table = WindowTable::Instance();
    auto guard = table.Lock();
    std::deque<PostedMessage>& queue = table.Queue(GetCurrentThreadId());
    for (auto it = queue.begin(); it != queue.end(); ++it) {
        if (window && it->window != window) continue;
        if (!anyMessage && (it->message < filterMin || it->message > filterMax)) continue;
        *message = {it->window, it->message, it->wParam, it->lParam, 0, {}};
        if (remove & PM_REMOVE) queue.erase(it);
        return TRUE;
    }
    return FALSE;
}
