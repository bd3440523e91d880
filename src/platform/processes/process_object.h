// The kernel objects behind the process and thread handles of CreateProcessW: both stand for one
// child process of the host, which is reaped once and never touched by its id afterwards.
#pragma once

#include <sys/types.h>

#include <memory>
#include <mutex>
#include <string>

#include "kernel/handle_table.h"

namespace tavl::platform {

class ChildProcess {
public:
    // program: the Windows path the process was started from, named when it fails.
    ChildProcess(pid_t pid, std::u16string program) : pid_(pid), program_(std::move(program)) {}
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // WAIT_OBJECT_0 once the process ended, WAIT_TIMEOUT when milliseconds passed first (INFINITE
    // waits for good).
    DWORD Wait(DWORD milliseconds);
    // The exit code once ended, STILL_ACTIVE while it runs.
    DWORD ExitCode();
    DWORD Id() const { return static_cast<DWORD>(pid_); }

private:
    // Reaps the process when it ended; true once reaped. Called under lock_.
    bool ReapIfEnded();

    const pid_t pid_;
    const std::u16string program_;
    std::mutex lock_;
    bool reaped_ = false;
    DWORD exitCode_ = 0;
};

// A process handle and a thread handle both wait for the child's end.
class ProcessHandle : public KernelObject {
public:
    explicit ProcessHandle(std::shared_ptr<ChildProcess> child) : child_(std::move(child)) {}
    ChildProcess& Child() const { return *child_; }

private:
    std::shared_ptr<ChildProcess> child_;
};

class ThreadHandle : public ProcessHandle {
public:
    using ProcessHandle::ProcessHandle;
};

// Records a child that ended with a code other than 0, for machine::FailedPrograms.
void RecordFailedProgram(const std::u16string& program, DWORD exitCode);

// The child behind a process or thread handle; null for any other handle.
std::shared_ptr<ProcessHandle> LookupProcessHandle(HANDLE handle);

}  // namespace tavl::platform
