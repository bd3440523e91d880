// Waiting for the event a test of several threads or processes needs before it acts, instead of
// sleeping for a time that a loaded machine may overrun. Each wait looks for its event again and
// again and answers false only when it has not come within kSafetyBound, a safety net that makes a
// lost event fail the test rather than hang it.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <string>

namespace tavl::test {

inline constexpr std::chrono::seconds kSafetyBound{60};

// Until happened() answers true.
bool WaitUntil(const std::function<bool()>& happened);

// Until the thread (a host thread id of this process, or a child process's id) sleeps in the kernel:
// blocked in a wait, such as a lock or a condition variable it waits for.
bool WaitUntilAsleep(pid_t thread);

// Whether a thread of some process is blocked waiting for a lock (flock, POSIX or open-file lock) of
// the host file: the event to wait for (with WaitUntil) before releasing a lock a test holds.
bool HasLockWaiter(const std::string& hostPath);

// Until the host file's modification time lies before the coarse real-time clock: the file layer
// trusts a copy of a version only once no later change can share its time (a younger version is
// read afresh at each call and its index is not saved).
bool WaitUntilOlderThanTheClock(const std::string& hostPath);

}  // namespace tavl::test
