// SendMessageW, PostMessageW and the delivery of each thread's posted messages.
#include "platform/base/kernel32.h"
#include "platform/windows/window_control.h"
#include "windows/window_table.h"

namespace tavl::platform {

bool DeliverPostedMessage() {
    WindowTable& table = WindowTable::Instance();
    PostedMessage posted{};
    {
        auto guard = table.Lock();
        std::deque<PostedMessage>& queue = table.Queue(GetCurrentThreadId());
        if (queue.empty()) {
            guard.unlock();
            return FireDueTimer();
        }
        posted = queue.front();
        queue.pop_front();
    }
    // A message without a window has nobody to receive it here: there is no message loop that
    // could read it, so it is taken out and dropped.
    if (posted.window) CallWindowProcedure(posted.window, posted.message, posted.wParam, posted.lParam);
    return true;
}

}  // namespace tavl::platform

namespace tavl::machine {

size_t PumpMessages() {
    size_t delivered = 0;
    while (tavl::platform::DeliverPostedMessage()) ++delivered;
    return delivered;
}

}  // namespace tavl::machine

extern "C" {

LRESULT SendMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return tavl::platform::CallWindowProcedure(window, message, wParam, lParam);
}

BOOL PostMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    using namespace tavl::platform;
    auto post = [&](DWORD thread) {
        WindowTable::Instance().Queue(thread).push_back({window, message, wParam, lParam});
        return TRUE;
    };
    if (window) return WithWindow(window, [&](Window& record) { return post(record.thread); });
    WindowTable& table = WindowTable::Instance();
    auto guard = table.Lock();
    return post(GetCurrentThreadId());
}

}  // extern "C"
