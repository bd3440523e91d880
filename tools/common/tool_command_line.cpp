// Reading a host tool's command line (see tool_command_line.h).
#include "tool_command_line.h"

#include <cstdio>
#include <string_view>

namespace tavl::tools {
namespace {

// Builds the part of the usage line after the program's name, for example "[--printer NAME]
// [--api-version N] MACHINE_ROOT"; the second operand is put in brackets because it may be left
// out.
std::string UsageOperands(const ToolDescription& tool) {
    std::string usage;
    if (tool.options && *tool.options) usage = std::string(tool.options) + " ";
    usage += tool.operand;
    if (tool.secondOperand) usage += " [" + std::string(tool.secondOperand) + "]";
    return usage;
}

}  // namespace

int RefuseToolCommandLine(const ToolDescription& tool, const std::string& reason) {
    std::fprintf(stderr, "%s: %s\nusage: %s %s (see %s --help)\n", tool.name, reason.c_str(), tool.name,
                 UsageOperands(tool).c_str(), tool.name);
    return 2;
}

// Works through the arguments once, from left to right, and stops at the first that decides the
// outcome: "--help" before a wrong option prints the help, after it the option is refused. Values
// are stored as they are met, so after a returned exit code the outputs may be partly filled.
std::optional<int> ReadToolCommandLine(int argc, const char* const* argv, const ToolDescription& tool,
                                       std::initializer_list<ToolOption> options, std::string& operand,
                                       std::string* secondOperand) {
    size_t operands = 0;
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (!optionsEnded) {
            // "--" ends the options: every argument after it is an operand, even one that starts with '-'.
            if (argument == "--") {
                optionsEnded = true;
                continue;
            }
            if (argument == "--help") {
                std::printf("usage: %s %s\n       %s --help | --version\n\n%s", tool.name, UsageOperands(tool).c_str(),
                            tool.name, tool.help);
                return 0;
            }
            if (argument == "--version") {
                std::printf("%s %s\n", tool.name, TAVL_VERSION);
                return 0;
            }
            const ToolOption* option = nullptr;
            for (const ToolOption& candidate : options) {
                // Names must match in full; "--name=VALUE" matches no option and is refused as
                // unknown.
                if (argument == candidate.name) option = &candidate;
            }
            if (option) {
                if (option->value) {
                    // The next argument is taken as the value whatever it looks like, so
                    // "--printer --help" stores "--help" as the printer. An option given twice
                    // keeps its last value.
                    if (++i >= argc) return RefuseToolCommandLine(tool, std::string(argument) + " needs a value");
                    *option->value = argv[i];
                    if (option->check) {
                        if (const std::string why = option->check(*option->value); !why.empty()) {
                            return RefuseToolCommandLine(tool, std::string(argument) + ": " + why);
                        }
                    }
                }
                // Reached only when the value was there and passed its check.
                if (option->given) *option->given = true;
                continue;
            }
            // "-" alone names standard input for the tools whose second operand may be it.
            const bool standardInput = argument == "-" && secondOperand && operands == 1;
            if (argument.starts_with('-') && !standardInput) {
                return RefuseToolCommandLine(tool, "unknown option '" + std::string(argument) + "'");
            }
        }
        if (operands == 0) {
            operand = argument;
        } else if (operands == 1 && secondOperand) {
            *secondOperand = argument;
        } else {
            // A caller that passes secondOperand must also set tool.secondOperand, because its
            // text is used here.
            return RefuseToolCommandLine(tool, "more than one " + std::string(secondOperand ? tool.secondOperand : tool.operand));
        }
        ++operands;
    }
    // Operands are counted and not tested for content, so an empty argument counts as an operand.
    if (operands == 0) return RefuseToolCommandLine(tool, "missing " + std::string(tool.operand));
    return std::nullopt;
}

}  // namespace tavl::tools
