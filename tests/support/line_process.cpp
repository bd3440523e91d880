// A child program talked to a line at a time: its input a socket, its output a pipe.
#include "support/line_process.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>

#include "support/event_waits.h"

extern char** environ;

namespace tavl::test {

LineProcess::LineProcess(const std::string& program, const std::vector<std::string>& arguments) {
    // The child's input is a socket, so that a line sent to a child that has died fails the send
    // (MSG_NOSIGNAL) instead of ending the test program with SIGPIPE.
    int toChild[2] = {-1, -1}, fromChild[2] = {-1, -1};
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, toChild) != 0) return;
    if (pipe2(fromChild, O_CLOEXEC) != 0) {
        close(toChild[0]);
        close(toChild[1]);
        return;
    }
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, toChild[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, fromChild[1], STDOUT_FILENO);
    pid_t child = -1;
    if (posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), environ) == 0) child_ = child;
    posix_spawn_file_actions_destroy(&actions);
    close(toChild[0]);
    close(fromChild[1]);
    input_ = toChild[1];
    output_ = fromChild[0];
}

LineProcess::~LineProcess() { Finish(); }

bool LineProcess::Send(const std::string& line) const {
    const std::string bytes = line + '\n';
    size_t done = 0;
    while (input_ >= 0 && done < bytes.size()) {
        const ssize_t written = send(input_, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
        if (written <= 0) return false;
        done += static_cast<size_t>(written);
    }
    return done == bytes.size();
}

std::string LineProcess::Receive() {
    const auto giveUp = std::chrono::steady_clock::now() + kSafetyBound;
    for (;;) {
        const size_t end = pending_.find('\n');
        if (end != std::string::npos) {
            std::string line = pending_.substr(0, end);
            pending_.erase(0, end + 1);
            return line;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(giveUp - std::chrono::steady_clock::now());
        pollfd ready{output_, POLLIN, 0};
        if (output_ < 0 || left.count() <= 0 || poll(&ready, 1, static_cast<int>(left.count())) != 1) return {};
        char chunk[512];
        const ssize_t read = ::read(output_, chunk, sizeof chunk);
        if (read <= 0) return {};
        pending_.append(chunk, static_cast<size_t>(read));
    }
}

int LineProcess::Finish() {
    if (input_ >= 0) close(input_);
    input_ = -1;
    if (output_ >= 0) close(output_);
    output_ = -1;
    if (child_ <= 0) return -1;
    int status = 0;
    const pid_t waited = waitpid(child_, &status, 0);
    child_ = -1;
    return waited > 0 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace tavl::test
