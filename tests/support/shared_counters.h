// Counters in memory a test shares with the child processes it forks after making them: one process
// counts, others wait until a count is reached (a start line all must reach before a round, the
// number of writers that have finished).
#pragma once

#include <atomic>
#include <cstddef>

namespace tavl::test {

class SharedCounters {
public:
    explicit SharedCounters(size_t count);
    ~SharedCounters();
    SharedCounters(const SharedCounters&) = delete;
    SharedCounters& operator=(const SharedCounters&) = delete;

    // False when the shared memory could not be made (every other call then does nothing).
    bool Valid() const { return counters_ != nullptr; }
    // Adds one to a counter; its new value.
    int Add(size_t index);
    int Value(size_t index) const;
    // Waits until the counter reaches at least target; false when it has not within the safety bound.
    bool WaitFor(size_t index, int target) const;
    // Adds this process at a start line and waits until `parties` processes have reached it.
    bool Meet(size_t index, int parties) {
        Add(index);
        return WaitFor(index, parties);
    }

private:
    std::atomic<int>* counters_ = nullptr;
    size_t count_ = 0;
};

}  // namespace tavl::test
