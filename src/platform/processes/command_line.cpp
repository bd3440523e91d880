// Splitting a Windows command line into arguments by the rules of CommandLineToArgvW.
#include <string>
#include <vector>

#include "platform/processes/processes.h"

namespace tavl::platform {
namespace {

// Spaces and tabs separate the arguments of a command line.
bool IsArgumentSeparator(char16_t c) { return c == u' ' || c == u'\t'; }

// The program name: up to the closing quote when quoted, else up to the first blank; no escapes.
size_t ReadProgramName(std::u16string_view line, std::u16string& name) {
    size_t at = 0;
    if (!line.empty() && line[0] == u'"') {
        const size_t close = line.find(u'"', 1);
        const size_t end = close == std::u16string_view::npos ? line.size() : close;
        name.assign(line.substr(1, end - 1));
        return close == std::u16string_view::npos ? line.size() : close + 1;
    }
    while (at < line.size() && !IsArgumentSeparator(line[at])) ++at;
    name.assign(line.substr(0, at));
    return at;
}

// One argument after the program name, starting at a non-blank character; returns where it ended.
size_t ReadArgument(std::u16string_view line, size_t at, std::u16string& argument) {
    bool quoted = false;
    while (at < line.size()) {
        const char16_t c = line[at];
        if (c == u'\\') {
            size_t slashes = 0;
            while (at < line.size() && line[at] == u'\\') ++slashes, ++at;
            if (at < line.size() && line[at] == u'"') {
                argument.append(slashes / 2, u'\\');
                if (slashes % 2 == 1) {
                    argument.push_back(u'"');
                    ++at;
                }
            } else {
                argument.append(slashes, u'\\');
            }
            continue;
        }
        if (c == u'"') {
            if (quoted && at + 1 < line.size() && line[at + 1] == u'"') {
                argument.push_back(u'"');
                at += 2;
                continue;
            }
            quoted = !quoted;
            ++at;
            continue;
        }
        if (!quoted && IsArgumentSeparator(c)) break;
        argument.push_back(c);
        ++at;
    }
    return at;
}

}  // namespace

std::vector<std::u16string> SplitCommandLine(std::u16string_view line) {
    std::vector<std::u16string> arguments(1);
    size_t at = ReadProgramName(line, arguments[0]);
    for (;;) {
        while (at < line.size() && IsArgumentSeparator(line[at])) ++at;
        if (at >= line.size()) break;
        arguments.emplace_back();
        at = ReadArgument(line, at, arguments.back());
    }
    return arguments;
}

}  // namespace tavl::platform
