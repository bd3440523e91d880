// Forked child processes for tests of what several processes see of one machine.
#pragma once

#include <sys/types.h>

#include <functional>

namespace tavl::test {

// Starts body in a forked child that exits with what body returns; the child never returns into
// the test. -1 when the fork fails.
pid_t StartChildProcess(const std::function<int()>& body);

// Waits for a child of StartChildProcess; its exit status, or 100 when it did not exit normally or
// could not be waited for.
int WaitChildProcess(pid_t child);

// Whether a child of StartChildProcess has ended (it is not reaped: WaitChildProcess still answers).
bool ChildProcessHasEnded(pid_t child);

// Runs body(0) to body(count - 1), each in its own child, and waits for all of them; true when every
// child started and its body returned true. The bodies start together: each child waits at a start
// line until all are there, so work meant to overlap does overlap however the forks are scheduled.
bool RunInChildProcesses(int count, const std::function<bool(int index)>& body);

// Runs body in one child and waits for it; true when it returned true.
bool RunInChildProcess(const std::function<bool()>& body);

// Until every child process this process started (by fork, or a program started through the
// platform's CreateProcessW) has ended; false when one still runs after the safety bound.
bool WaitForChildProcessesToEnd();

// A signal between a test and a child it forks after making it (a pipe): one side sends, the other
// waits for it.
class ForkSignal {
public:
    ForkSignal();
    ~ForkSignal();
    ForkSignal(const ForkSignal&) = delete;
    ForkSignal& operator=(const ForkSignal&) = delete;

    void Send() const;
    // Waits for one Send; false when none came within the safety bound.
    bool Wait() const;

private:
    int ends_[2] = {-1, -1};
};

}  // namespace tavl::test
