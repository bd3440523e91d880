// Waiting for a child process, its exit code, and GetExitCodeProcess.
#include <poll.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <thread>
#include <vector>

#include "files/file_descriptor.h"
#include "processes/process_object.h"
#include "platform/machine/machine_control.h"
#include "platform/processes/processes.h"

namespace tavl::platform {
namespace {

using Clock = std::chrono::steady_clock;

// Reported for a process a host signal ended: the NTSTATUS error severity plus the signal.
constexpr DWORD kSignalExitBase = 0xC0000000u;

// Whether the process has ended, without reaping it.
bool HasEnded(pid_t pid) {
    siginfo_t info{};
    while (waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) != 0) {
        if (errno != EINTR) return true;  // no such child: nothing left to wait for
    }
    return info.si_pid != 0;
}

// The code a reaped process reports, as GetExitCodeProcess answers it.
DWORD ExitCodeOfStatus(int status) {
    if (WIFSIGNALED(status)) return kSignalExitBase + static_cast<DWORD>(WTERMSIG(status));
    return WIFEXITED(status) ? static_cast<DWORD>(WEXITSTATUS(status)) : 0;
}

struct FailedPrograms {
    std::mutex lock;
    std::vector<machine::ProgramEnd> ends;
};

// Kept for the whole process (never destroyed): a reaper thread may record a failure at its exit.
FailedPrograms& Failures() {
    static FailedPrograms* const failures = new FailedPrograms;
    return *failures;
}

void WaitForEnd(pid_t pid) {
    siginfo_t info{};
    while (waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOWAIT) != 0 && errno == EINTR) {
    }
}

// Waits until the process ended or the deadline passed; true when it ended. A process descriptor
// lets poll wake at the end; without one (older kernels) the wait polls in short steps.
bool WaitForEndUntil(pid_t pid, Clock::time_point deadline) {
    UniqueFd process(static_cast<int>(syscall(SYS_pidfd_open, pid, 0)));
    for (;;) {
        if (HasEnded(pid)) return true;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) return false;
        if (process.Valid()) {
            pollfd ready{process.Get(), POLLIN, 0};
            poll(&ready, 1, static_cast<int>(left.count()));
        } else {
            std::this_thread::sleep_for(std::min(left, std::chrono::milliseconds(5)));
        }
    }
}

}  // namespace

ChildProcess::~ChildProcess() {
    std::lock_guard<std::mutex> guard(lock_);
    if (ReapIfEnded()) return;
    // Nobody waits any more: reap the child when it ends, so it leaves no zombie behind.
    std::thread([pid = pid_, program = program_] {
        int status = 0;
        pid_t done = 0;
        while ((done = waitpid(pid, &status, 0)) < 0 && errno == EINTR) {
        }
        if (done == pid && ExitCodeOfStatus(status) != 0) RecordFailedProgram(program, ExitCodeOfStatus(status));
    }).detach();
}

bool ChildProcess::ReapIfEnded() {
    if (reaped_) return true;
    int status = 0;
    pid_t done = 0;
    while ((done = waitpid(pid_, &status, WNOHANG)) < 0 && errno == EINTR) {
    }
    if (done == 0) return false;
    reaped_ = true;
    if (done < 0) return true;  // reaped elsewhere: the code is unknown, reported as 0
    exitCode_ = ExitCodeOfStatus(status);
    if (exitCode_ != 0) RecordFailedProgram(program_, exitCode_);
    return true;
}

void RecordFailedProgram(const std::u16string& program, DWORD exitCode) {
    FailedPrograms& failures = Failures();
    std::lock_guard<std::mutex> guard(failures.lock);
    // A bounded record: a process that starts programs without end keeps the first failures.
    if (failures.ends.size() < 256) failures.ends.push_back({program, exitCode});
}

DWORD ChildProcess::Wait(DWORD milliseconds) {
    {
        std::lock_guard<std::mutex> guard(lock_);
        if (ReapIfEnded()) return WAIT_OBJECT_0;
    }
    if (milliseconds == INFINITE) {
        WaitForEnd(pid_);
    } else if (!WaitForEndUntil(pid_, Clock::now() + std::chrono::milliseconds(milliseconds))) {
        return WAIT_TIMEOUT;
    }
    std::lock_guard<std::mutex> guard(lock_);
    return ReapIfEnded() ? WAIT_OBJECT_0 : WAIT_TIMEOUT;
}

DWORD ChildProcess::ExitCode() {
    std::lock_guard<std::mutex> guard(lock_);
    return ReapIfEnded() ? exitCode_ : STILL_ACTIVE;
}

std::shared_ptr<ProcessHandle> LookupProcessHandle(HANDLE handle) { return LookupHandle<ProcessHandle>(handle); }

}  // namespace tavl::platform

namespace tavl::machine {

std::vector<ProgramEnd> FailedPrograms() {
    platform::FailedPrograms& failures = platform::Failures();
    std::lock_guard<std::mutex> guard(failures.lock);
    return failures.ends;
}

}  // namespace tavl::machine

// A thread handle is no process handle here, as on Windows.
extern "C" BOOL GetExitCodeProcess(HANDLE process, LPDWORD exitCode) {
    auto found = tavl::platform::LookupProcessHandle(process);
    if (!found || dynamic_cast<tavl::platform::ThreadHandle*>(found.get())) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (!exitCode) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    *exitCode = found->Child().ExitCode();
    return TRUE;
}

extern "C" DWORD WaitForInputIdle(HANDLE process, DWORD) {
    auto found = tavl::platform::LookupProcessHandle(process);
    if (!found || dynamic_cast<tavl::platform::ThreadHandle*>(found.get())) {
        SetLastError(ERROR_INVALID_HANDLE);
        return WAIT_FAILED;
    }
    return 0;
}
