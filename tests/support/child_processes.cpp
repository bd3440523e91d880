// Forked child processes for tests of what several processes see of one machine.
#include "support/child_processes.h"

#include <dirent.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <string>
#include <vector>

#include "support/event_waits.h"
#include "support/shared_counters.h"

namespace tavl::test {
namespace {

constexpr int kAbnormalExit = 100;

// The ids of this process's children, from each of its threads' lists.
std::vector<pid_t> Children() {
    std::vector<pid_t> children;
    DIR* tasks = opendir("/proc/self/task");
    if (!tasks) return children;
    while (const dirent* task = readdir(tasks)) {
        if (task->d_name[0] == '.') continue;
        std::ifstream list(std::string("/proc/self/task/") + task->d_name + "/children");
        for (pid_t child = 0; list >> child;) children.push_back(child);
    }
    closedir(tasks);
    return children;
}

// A process that exists and has not ended ('Z': ended, waiting to be reaped).
bool Running(pid_t process) {
    std::ifstream stat("/proc/" + std::to_string(process) + "/stat");
    std::string line;
    if (!std::getline(stat, line)) return false;
    const size_t close = line.rfind(')');
    return close != std::string::npos && close + 2 < line.size() && line[close + 2] != 'Z' && line[close + 2] != 'X';
}

}  // namespace

pid_t StartChildProcess(const std::function<int()>& body) {
    pid_t child = fork();
    if (child == 0) _exit(body());
    return child;
}

int WaitChildProcess(pid_t child) {
    int status = 0;
    if (child <= 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status)) return kAbnormalExit;
    return WEXITSTATUS(status);
}

bool ChildProcessHasEnded(pid_t child) {
    siginfo_t info{};
    if (waitid(P_PID, static_cast<id_t>(child), &info, WEXITED | WNOHANG | WNOWAIT) != 0) return true;
    return info.si_pid != 0;
}

bool RunInChildProcesses(int count, const std::function<bool(int index)>& body) {
    SharedCounters startLine(1);
    std::vector<pid_t> children;
    for (int index = 0; index < count; ++index) {
        const pid_t child = StartChildProcess([&] {
            if (!startLine.Meet(0, count)) return 1;
            return body(index) ? 0 : 1;
        });
        if (child < 0) startLine.Add(0);  // the others need not wait for a child that never came
        children.push_back(child);
    }
    bool allPassed = true;
    for (pid_t child : children) allPassed = WaitChildProcess(child) == 0 && allPassed;
    return allPassed;
}

bool RunInChildProcess(const std::function<bool()>& body) {
    return RunInChildProcesses(1, [&](int) { return body(); });
}

bool WaitForChildProcessesToEnd() {
    return WaitUntil([] {
        for (pid_t child : Children()) {
            if (Running(child)) return false;
        }
        return true;
    });
}

ForkSignal::ForkSignal() {
    if (pipe(ends_) != 0) ends_[0] = ends_[1] = -1;
}

ForkSignal::~ForkSignal() {
    for (int end : ends_) {
        if (end >= 0) close(end);
    }
}

void ForkSignal::Send() const {
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = write(ends_[1], &byte, 1);
}

bool ForkSignal::Wait() const {
    pollfd ready{ends_[0], POLLIN, 0};
    const int timeout = static_cast<int>(std::chrono::milliseconds(kSafetyBound).count());
    char byte = 0;
    return poll(&ready, 1, timeout) == 1 && read(ends_[0], &byte, 1) == 1;
}

}  // namespace tavl::test
