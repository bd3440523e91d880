// The command line every host tool takes: its options, one operand (and for some tools an optional
// second one), or --help, or --version. Any other argument that starts with '-' is refused as an
// unknown option, so an option is never taken for a file or folder name; after "--" every argument
// is an operand, so a file whose name starts with '-' can still be named.
#pragma once

#include <functional>
#include <initializer_list>
#include <optional>
#include <string>

namespace tavl::tools {

struct ToolDescription {
    const char* name;                        // the program's name, e.g. "tavl-model-summary"
    const char* operand;                     // the operand's name in the usage line, e.g. "FILE"
    const char* help;                        // what the program does, for --help (lines ended by '\n')
    const char* options = "";                // the options in the usage line, e.g. "[--printer NAME]"
    const char* secondOperand = nullptr;     // an operand that may follow the first, e.g. "HEADER_FILE"
};

// An option: "--name VALUE" when value is set (the value is stored as given), a switch "--name"
// otherwise; given (when set) records that it was on the command line. check (when set) says why a
// value is refused (empty when it is taken): a wrong value is refused where it stands, before the
// operands are counted, so that "--copies ./m" is refused as a count and not as a missing operand.
struct ToolOption {
    const char* name;
    std::string* value = nullptr;
    bool* given = nullptr;
    std::function<std::string(const std::string&)> check = {};
};

// Reads argv. --help prints the usage and help and --version the version, on standard output, and
// return 0 (the program then exits with it). An unknown option, an option without its value, a
// missing operand or one too many print the reason on standard error and return 2. Otherwise the
// options and operands are stored and nullopt returned: the program runs.
std::optional<int> ReadToolCommandLine(int argc, const char* const* argv, const ToolDescription& tool,
                                       std::initializer_list<ToolOption> options, std::string& operand,
                                       std::string* secondOperand = nullptr);
inline std::optional<int> ReadToolCommandLine(int argc, const char* const* argv, const ToolDescription& tool,
                                              std::string& operand) {
    return ReadToolCommandLine(argc, argv, tool, {}, operand);
}

// Refuses the command line for the reason, as a wrong argument is refused: the reason and the
// usage line on standard error; returns 2, the exit code of a wrong command line.
int RefuseToolCommandLine(const ToolDescription& tool, const std::string& reason);

}  // namespace tavl::tools
