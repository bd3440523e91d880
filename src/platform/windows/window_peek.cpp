// PeekMessageW over the calling thread's queue of posted messages.
#include "platform/windows/window_queue.h"

#include <algorithm>

#include "platform/base/kernel32.h"
#include "platform/windows/window_input.h"
#include "windows/window_table.h"

using namespace tavl::platform;

// Posted messages come before timers: a due timer is considered only when nothing in the queue
// matches. Without PM_REMOVE the message stays queued.
extern "C" BOOL PeekMessageW(MSG* message, HWND window, UINT filterMin, UINT filterMax, UINT remove) {
    if (!message) return FALSE;
    // Two zeros mean no filter rather than a range holding only message 0.
    const bool anyMessage = filterMin == 0 && filterMax == 0;
    WindowTable& table = WindowTable::Instance();
    auto guard = table.Lock();
    std::deque<PostedMessage>& queue = table.Queue(GetCurrentThreadId());
    for (auto it = queue.begin(); it != queue.end(); ++it) {
        if (window && it->window != window) continue;
        if (!anyMessage && (it->message < filterMin || it->message > filterMax)) continue;
        *message = {it->window, it->message, it->wParam, it->lParam, 0, {}};
        // Erasing invalidates the iterator, which is harmless only because the function returns
        // right after.
        if (remove & PM_REMOVE) queue.erase(it);
        return TRUE;
    }
    // The queue lock is given up before the timer code runs.
    guard.unlock();
    // A range without WM_TIMER (0x113), such as 0x100 to 0x108, must not yield a timer.
    if (!anyMessage && (WM_TIMER < filterMin || WM_TIMER > filterMax)) return FALSE;
    return TakeDueTimer(window, message, (remove & PM_REMOVE) != 0) ? TRUE : FALSE;
}

// FALSE means that nothing is queued and no timer is pending, so waiting would not end by itself.
extern "C" BOOL WaitMessage() {
    {
        WindowTable& table = WindowTable::Instance();
        auto guard = table.Lock();
        if (!table.Queue(GetCurrentThreadId()).empty()) return TRUE;
    }
    constexpr DWORD kLongestSleep = 50;
    DWORD wait = 0;
    if (!NextTimerWait(&wait)) return FALSE;
    // Sleeps in slices of at most 50 ms, so a message posted by another thread meanwhile is
    // noticed soon; a timer due in 200 ms takes several rounds.
    if (wait > 0) Sleep(std::min(wait, kLongestSleep));
    return TRUE;
}

extern "C" BOOL GetMessageW(MSG* message, HWND window, UINT filterMin, UINT filterMax) {
    if (!message) return -1;
    while (!PeekMessageW(message, window, filterMin, filterMax, PM_REMOVE)) {
        // Gives up with -1 instead of blocking for ever when there is nothing to wait for.
        if (!WaitMessage()) return -1;
    }
    return message->message == WM_QUIT ? FALSE : TRUE;
}

extern "C" BOOL TranslateMessage(const MSG*) { return FALSE; }

extern "C" LRESULT DispatchMessageW(const MSG* message) {
    if (!message) return 0;
    // A timer message with a callback in lParam goes to that callback, not to the window
    // procedure.
    if (message->message == WM_TIMER && message->lParam) {
        reinterpret_cast<TIMERPROC>(message->lParam)(message->hwnd, WM_TIMER, message->wParam, GetTickCount());
        return 0;
    }
    return message->hwnd ? CallWindowProcedure(message->hwnd, message->message, message->wParam, message->lParam) : 0;
}

// WM_QUIT is queued like any other message, so messages posted earlier are still ahead of it.
extern "C" void PostQuitMessage(int exitCode) { PostMessageW(nullptr, WM_QUIT, static_cast<WPARAM>(exitCode), 0); }
