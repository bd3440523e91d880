// Joining an argument vector into a command line.
#include "common/system/program_arguments.h"

namespace tavl {
namespace {

void AppendArgument(std::u16string& line, const std::u16string& argument) {
    if (!argument.empty() && argument.find_first_of(u" \t\"") == std::u16string::npos) {
        line += argument;
        return;
    }
    line += u'"';
    size_t backslashes = 0;
    for (char16_t c : argument) {
        if (c == u'\\') {
            ++backslashes;
            continue;
        }
        if (c == u'"') {
            line.append(backslashes * 2 + 1, u'\\');  // the backslashes kept, the quote escaped
        } else {
            line.append(backslashes, u'\\');
        }
        backslashes = 0;
        line += c;
    }
    line.append(backslashes * 2, u'\\');  // before the closing quote
    line += u'"';
}

}  // namespace

std::u16string JoinArguments(const std::vector<std::u16string>& arguments) {
    std::u16string line;
    for (size_t i = 0; i < arguments.size(); ++i) {
        if (i > 0) line += u' ';
        AppendArgument(line, arguments[i]);
    }
    return line;
}

}  // namespace tavl
