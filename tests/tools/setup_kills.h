// Starting the setup with the kill library (tests/tools/fixtures/kill_at_call.cpp), for the tests of
// a setup killed at a known call: the environment that names the call, and how a killed run ends.
#pragma once

#include <string>

namespace tavl::test {

// The environment assignments that have a program killed at its step-th call changing the files
// below root, counting only the calls on files whose name holds named when it is given.
inline std::string KilledAtCall(const std::string& root, int step, const std::string& named = "") {
    std::string environment = std::string("LD_PRELOAD='") + TAVL_KILL_LIBRARY + "' TAVL_KILL_UNDER='" + root +
                              "' TAVL_KILL_AT_CALL=" + std::to_string(step);
    if (!named.empty()) environment += " TAVL_KILL_NAMED='" + named + "'";
    return environment;
}

// Whether a run's exit code is a kill's: the shell reports a program SIGKILL ended as 128 + 9, or the
// run's own end when it ran it.
inline bool EndedByKill(int exitCode) { return exitCode == 137 || exitCode == -1; }

}  // namespace tavl::test
