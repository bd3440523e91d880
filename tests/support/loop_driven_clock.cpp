// A test clock moved on by the message loops of the thread that made it.
#include "support/loop_driven_clock.h"

#include "platform/machine/machine_control.h"
#include "platform/windows/window_input.h"

namespace tavl::test {
namespace {

constexpr DWORD kStep = 10;  // the shortest period a timer can have
constexpr DWORD kStart = 1000;

UINT_PTR stepTimer = 0;  // the clock's timer of the thread, 0 while the clock stands still

// Set again before the clock moves, so that it is due again at once and stands behind the timers
// made meanwhile.
void Step(HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(nullptr, id);
    if (stepTimer != id) return;
    stepTimer = SetTimer(nullptr, 0, kStep, Step);
    machine::AdvanceClock(kStep);
}

}  // namespace

LoopDrivenClock::LoopDrivenClock() {
    machine::SetTickCount(kStart);
    stepTimer = SetTimer(nullptr, 0, kStep, Step);
    machine::AdvanceClock(kStep);
}

LoopDrivenClock::~LoopDrivenClock() {
    Stop();
    machine::UseRealClock();
}

void LoopDrivenClock::Stop() {
    if (stepTimer) KillTimer(nullptr, stepTimer);
    stepTimer = 0;
}

}  // namespace tavl::test
