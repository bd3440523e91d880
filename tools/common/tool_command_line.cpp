// Reading a host tool's command line (see tool_command_line.h).
#include "tool_command_line.h"

#include <cstdio>
#include <string_view>

namespace tavl::tools {

std::optional<int> ReadToolCommandLine(int argc, const char* const* argv, const ToolDescription& tool,
                                       std::string& operand) {
    auto refuse = [&](const std::string& reason) {
        std::fprintf(stderr, "%s: %s\nusage: %s %s (see %s --help)\n", tool.name, reason.c_str(), tool.name,
                     tool.operand, tool.name);
        return 2;
    };
    bool haveOperand = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--help") {
            std::printf("usage: %s %s\n       %s --help | --version\n\n%s", tool.name, tool.operand, tool.name, tool.help);
            return 0;
        }
        if (argument == "--version") {
            std::printf("%s %s\n", tool.name, TAVL_VERSION);
            return 0;
        }
        if (argument.starts_with('-')) return refuse("unknown option '" + std::string(argument) + "'");
        if (haveOperand) return refuse("more than one " + std::string(tool.operand));
        operand = argument;
        haveOperand = true;
    }
    if (!haveOperand) return refuse("missing " + std::string(tool.operand));
    return std::nullopt;
}

}  // namespace tavl::tools
