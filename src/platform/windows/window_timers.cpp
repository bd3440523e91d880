// SetTimer and KillTimer on the machine's clock; due timers fire when their thread's queue is pumped.
#include <algorithm>
#include <mutex>
#include <vector>

#include "platform/base/kernel32.h"
#include "platform/windows/window_input.h"
#include "windows/window_table.h"

namespace tavl::platform {
namespace {

// Keeps all timers of the process in one locked list and works out on demand which are due;
// nothing runs in the background. SetTimer adds an entry, and the owning thread later either fires
// it with FireDueTimer or takes it as a message with TakeDueTimer, while NextTimerWait tells how
// long it may sleep. Each timer belongs to one thread, and those three calls see only the calling
// thread's timers. Procedures run with the list's lock released.
constexpr UINT kMinimumElapse = 10;       // USER_TIMER_MINIMUM
constexpr UINT_PTR kFirstThreadTimerId = 0x7FFF;  // ids made for timers without a window

struct Timer {
    HWND window;
    UINT_PTR id;
    DWORD thread;
    UINT elapse;
    DWORD startedAt;  // set or last fired
    TIMERPROC procedure;
};

struct TimerList {
    std::mutex lock;
    std::vector<Timer> timers;
    UINT_PTR nextThreadId = kFirstThreadTimerId;
};
TimerList& Timers() {
    static TimerList* timers = new TimerList;  // outlives every static destructor
    return *timers;
}

// Unsigned subtraction stays right when the tick count wraps: started at 0xFFFFFFF0 and now 0x10,
// the difference is 0x20, so 32 milliseconds have passed.
bool IsDue(const Timer& timer, DWORD now) { return now - timer.startedAt >= timer.elapse; }

}  // namespace

bool FireDueTimer() {
    TimerList& list = Timers();
    Timer fired{};
    {
        std::lock_guard<std::mutex> guard(list.lock);
        const DWORD now = GetTickCount();
        const DWORD thread = GetCurrentThreadId();
        auto due = std::find_if(list.timers.begin(), list.timers.end(),
                                [&](const Timer& timer) { return timer.thread == thread && IsDue(timer, now); });
        if (due == list.timers.end()) return false;
        // The period restarts before the procedure runs, so a procedure that pumps messages does
        // not at once fire the same timer again. Missed periods merge: a 100 ms timer pumped after
        // 350 ms fires once.
        due->startedAt = now;
        // A copy is needed because the procedure may call SetTimer or KillTimer, which change the
        // vector and would leave the iterator dangling.
        fired = *due;
    }
    if (fired.procedure) {
        fired.procedure(fired.window, WM_TIMER, fired.id, GetTickCount());
    } else {
        CallWindowProcedure(fired.window, WM_TIMER, fired.id, 0);
    }
    return true;
}

bool TakeDueTimer(HWND window, MSG* message, bool remove) {
    TimerList& list = Timers();
    std::lock_guard<std::mutex> guard(list.lock);
    const DWORD now = GetTickCount();
    const DWORD thread = GetCurrentThreadId();
    auto due = std::find_if(list.timers.begin(), list.timers.end(), [&](const Timer& timer) {
        return timer.thread == thread && (!window || timer.window == window) && IsDue(timer, now);
    });
    if (due == list.timers.end()) return false;
    // Without remove the timer stays due, so the next call finds it again.
    if (remove) due->startedAt = now;
    *message = {due->window, WM_TIMER, due->id, reinterpret_cast<LPARAM>(due->procedure), now, {}};
    return true;
}

bool NextTimerWait(DWORD* wait) {
    TimerList& list = Timers();
    std::lock_guard<std::mutex> guard(list.lock);
    const DWORD now = GetTickCount();
    const DWORD thread = GetCurrentThreadId();
    bool any = false;
    DWORD shortest = 0;
    for (const Timer& timer : list.timers) {
        if (timer.thread != thread) continue;
        // A timer of 100 ms started at 1000 has 70 left at 1030. Testing IsDue first keeps the
        // subtraction from wrapping for an overdue timer.
        const DWORD left = IsDue(timer, now) ? 0 : timer.elapse - (now - timer.startedAt);
        if (!any || left < shortest) shortest = left;
        any = true;
    }
    // wait is left unwritten when the thread has no timers, and may be null when only the answer
    // matters.
    if (any && wait) *wait = shortest;
    return any;
}

void ForgetWindowTimers(HWND window) {
    TimerList& list = Timers();
    std::lock_guard<std::mutex> guard(list.lock);
    std::erase_if(list.timers, [window](const Timer& timer) { return timer.window == window; });
}

}  // namespace tavl::platform

extern "C" {

UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT elapse, TIMERPROC procedure) {
    using namespace tavl::platform;
    DWORD thread = GetCurrentThreadId();
    if (window) {
        // The timer goes to the window's thread, not the caller's. An unknown window yields 0
        // here, with the last error set. The table's lock is released again before the list's lock
        // is taken.
        thread = WithWindow(window, [](Window& record) { return record.thread; });
        if (!thread) return 0;
    }
    TimerList& list = Timers();
    std::lock_guard<std::mutex> guard(list.lock);
    // The id passed in is ignored for a timer without a window; the returned one is what KillTimer
    // needs.
    if (!window) id = list.nextThreadId++;
    // Setting the same window and id again replaces the timer and restarts its period instead of
    // adding a second one.
    std::erase_if(list.timers, [&](const Timer& timer) { return timer.window == window && timer.id == id; });
    list.timers.push_back({window, id, thread, std::max(elapse, kMinimumElapse), GetTickCount(), procedure});
    // Zero means failure, so a window's timer with id 0 reports 1. It is still stored as 0:
    // WM_TIMER carries 0 and KillTimer must be given 0.
    return window && id == 0 ? 1 : id;
}

BOOL KillTimer(HWND window, UINT_PTR id) {
    using namespace tavl::platform;
    TimerList& list = Timers();
    std::lock_guard<std::mutex> guard(list.lock);
    const size_t removed =
        std::erase_if(list.timers, [&](const Timer& timer) { return timer.window == window && timer.id == id; });
    if (!removed) SetLastError(ERROR_INVALID_PARAMETER);
    return removed ? TRUE : FALSE;
}

}  // extern "C"
