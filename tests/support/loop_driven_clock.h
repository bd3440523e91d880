// A test clock that moves only while a message loop of this thread takes timers: its own timer,
// due at once, moves the clock on by the shortest timer period (10 ms) each time the loop takes it,
// so that the timers of a modal loop (a held button's repeats, the release a test posts at a given
// time) fire at exact times of the clock however busy the machine is. The clock's timer puts itself
// behind every other timer of the thread each time, so a timer due at the same moment fires first.
#pragma once

namespace tavl::test {

class LoopDrivenClock {
public:
    // Sets the test clock and starts moving it with the loops of the calling thread.
    LoopDrivenClock();
    // Stops the clock's timer and gives the machine its real clock back.
    ~LoopDrivenClock();
    LoopDrivenClock(const LoopDrivenClock&) = delete;
    LoopDrivenClock& operator=(const LoopDrivenClock&) = delete;

    // Stops moving the clock, where it stands: for the timer procedure that ends the loop, so that
    // the loop finds nothing more due after it.
    static void Stop();
};

}  // namespace tavl::test
