// Forked child processes for tests of what several processes see of one machine.
#include "support/child_processes.h"

#include <sys/wait.h>
#include <unistd.h>

#include <vector>

namespace tavl::test {

constexpr int kAbnormalExit = 100;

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

bool RunInChildProcesses(int count, const std::function<bool(int index)>& body) {
    std::vector<pid_t> children;
    for (int index = 0; index < count; ++index) {
        children.push_back(StartChildProcess([&] { return body(index) ? 0 : 1; }));
    }
    bool allPassed = true;
    for (pid_t child : children) allPassed = WaitChildProcess(child) == 0 && allPassed;
    return allPassed;
}

bool RunInChildProcess(const std::function<bool()>& body) {
    return RunInChildProcesses(1, [&](int) { return body(); });
}

}  // namespace tavl::test
