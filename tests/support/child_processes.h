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

// Runs body(0) to body(count - 1), each in its own child, all at the same time, and waits for all
// of them; true when every child started and its body returned true.
bool RunInChildProcesses(int count, const std::function<bool(int index)>& body);

// Runs body in one child and waits for it; true when it returned true.
bool RunInChildProcess(const std::function<bool()>& body);

}  // namespace tavl::test
