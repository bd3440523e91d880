// Running a host tool as a user does: its exit code and what it printed (both streams).
#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <string>
#include <vector>

namespace tavl::test {

struct ToolRun {
    int exitCode = -1;
    std::string output;
};

// Runs program with args (each quoted for the shell), with the given environment assignments.
inline ToolRun RunTool(const std::string& program, const std::vector<std::string>& args,
                       const std::string& environment = "") {
    auto quoted = [](const std::string& text) {
        std::string out = "'";
        for (const char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
        return out + "'";
    };
    std::string command = environment + " " + quoted(program);
    for (const std::string& arg : args) command += " " + quoted(arg);
    command += " 2>&1 </dev/null";
    ToolRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    char buffer[4096];
    size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) run.output.append(buffer, got);
    const int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

}  // namespace tavl::test
