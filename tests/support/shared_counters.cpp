// Counters in shared anonymous memory, inherited by forked children.
#include "support/shared_counters.h"

#include <sched.h>
#include <sys/mman.h>

#include <chrono>
#include <new>

#include "support/event_waits.h"

namespace tavl::test {

SharedCounters::SharedCounters(size_t count) : count_(count) {
    void* shared = mmap(nullptr, count * sizeof(std::atomic<int>), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (shared == MAP_FAILED) return;
    counters_ = static_cast<std::atomic<int>*>(shared);
    for (size_t i = 0; i < count; ++i) new (&counters_[i]) std::atomic<int>(0);
}

SharedCounters::~SharedCounters() {
    if (counters_) munmap(counters_, count_ * sizeof(std::atomic<int>));
}

int SharedCounters::Add(size_t index) { return counters_ && index < count_ ? ++counters_[index] : 0; }

int SharedCounters::Value(size_t index) const { return counters_ && index < count_ ? counters_[index].load() : 0; }

// Spins, yielding the processor, so that the processes a start line releases go at the same instant.
bool SharedCounters::WaitFor(size_t index, int target) const {
    const auto giveUp = std::chrono::steady_clock::now() + kSafetyBound;
    while (Value(index) < target) {
        if (std::chrono::steady_clock::now() > giveUp) return false;
        sched_yield();
    }
    return true;
}

}  // namespace tavl::test
