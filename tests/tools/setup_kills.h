// Starting the setup with the kill library (tests/tools/fixtures/kill_at_call.cpp), for the tests of
// a setup killed at a known call: the environment that names the call, and how a killed run ends.
#pragma once

#include <initializer_list>
#include <string>

namespace tavl::test {

// The environment assignments that have a program killed at its step-th call changing the files
// below root, counting only the calls on files whose name holds named when it is given, and only the
// changes of attributes, modes, owners and times when kind is "metadata".
inline std::string KilledAtCall(const std::string& root, int step, const std::string& named = "",
                                const std::string& kind = "") {
    std::string environment = std::string("LD_PRELOAD='") + TAVL_KILL_LIBRARY + "' TAVL_KILL_UNDER='" + root +
                              "' TAVL_KILL_AT_CALL=" + std::to_string(step);
    if (!named.empty()) environment += " TAVL_KILL_NAMED='" + named + "'";
    if (!kind.empty()) environment += " TAVL_KILL_KIND=" + kind;
    return environment;
}

// The kind of change a killed run was killed at, from the line the kill library writes ("a write",
// "a removal", "an attribute" ...; empty when there is none), so that a test sees that its kills
// reached every kind of change it means to cut.
inline std::string KilledAtKind(const std::string& output) {
    static constexpr char kMark[] = "kill_at_call: killed at ";
    const size_t at = output.find(kMark);
    if (at == std::string::npos) return {};
    const size_t start = at + sizeof kMark - 1;
    const std::string call = output.substr(start, output.find(' ', start) - start);
    auto is = [&](std::initializer_list<const char*> calls) {
        for (const char* each : calls) {
            if (call == each) return true;
        }
        return false;
    };
    if (is({"write", "pwrite", "writev", "sendfile", "copy_file_range"})) return "a write";
    if (is({"rename", "renameat", "renameat2", "link", "linkat", "symlink", "symlinkat"})) return "a name put in place";
    if (is({"unlink", "unlinkat", "remove", "rmdir"})) return "a removal";
    if (is({"truncate", "ftruncate"})) return "a file cut";
    if (is({"mkdir", "mkdirat"})) return "a folder made";
    if (is({"setxattr", "lsetxattr", "fsetxattr", "removexattr", "lremovexattr", "fremovexattr"})) return "an attribute";
    if (is({"chmod", "lchmod", "fchmod", "fchmodat", "chown", "lchown", "fchown", "fchownat"})) return "a mode or owner";
    if (is({"utimensat", "futimens", "utimes", "lutimes", "futimes", "futimesat", "utime"})) return "a time";
    return "a file made or cut by an open";  // open, openat, creat, fopen and their other names
}

// Whether a run's exit code is a kill's: the shell reports a program SIGKILL ended as 128 + 9, or the
// run's own end when it ran it.
inline bool EndedByKill(int exitCode) { return exitCode == 137 || exitCode == -1; }

}  // namespace tavl::test
