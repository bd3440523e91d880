// The command line every host tool takes: one operand, or --help, or --version. Any other argument
// that starts with '-' is refused as an unknown option, so an option is never taken for a file or
// folder name.
#pragma once

#include <optional>
#include <string>

namespace tavl::tools {

struct ToolDescription {
    const char* name;     // the program's name, e.g. "tavl-model-summary"
    const char* operand;  // the operand's name in the usage line, e.g. "FILE"
    const char* help;     // what the program does, for --help (lines ended by '\n')
};

// Reads argv. --help prints the usage and help and --version the version, on standard output, and
// return 0 (the program then exits with it). An unknown option, a missing operand or a second one
// print the reason on standard error and return 2. Otherwise the operand is stored and nullopt
// returned: the program runs.
std::optional<int> ReadToolCommandLine(int argc, const char* const* argv, const ToolDescription& tool,
                                       std::string& operand);

}  // namespace tavl::tools
