// Line-walking primitives over ANSI INI text: line starts, header lines and key lines.
#include "common/ini/ini_text.h"

namespace tavl {
namespace {

// A null end means the text runs to its zero byte.
bool Before(const char* p, const char* end) { return !end || p < end; }

char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// The name stands at text (case-insensitive) and ends before end.
bool MatchesName(const char* text, const char* end, const char* name, size_t nameLength) {
    if (end && static_cast<size_t>(end - text) < nameLength) return false;
    for (size_t i = 0; i < nameLength; ++i) {
        if (text[i] == '\0' || AsciiLower(text[i]) != AsciiLower(name[i])) return false;
    }
    return true;
}

}  // namespace

const char* NextIniLine(const char* line, const char* end) {
    if (!end) {
        while (*line != '\0') {
            if (*line++ == '\n') return line;
        }
        return line;
    }
    while (line < end) {
        if (*line++ == '\n') return line;
    }
    return line;
}

bool IsIniHeaderLine(const char* line, const char* end, const char* name, size_t nameLength) {
    if (!Before(line, end) || *line != '[' || !MatchesName(line + 1, end, name, nameLength)) {
        return false;
    }
    const char* afterName = line + 1 + nameLength;
    return Before(afterName, end) && *afterName == ']';
}

const char* MatchIniKeyLine(const char* line, const char* end, const char* name, size_t nameLength) {
    if (!MatchesName(line, end, name, nameLength)) return nullptr;
    const char* afterName = line + nameLength;
    return (Before(afterName, end) && *afterName == '=') ? afterName + 1 : nullptr;
}

size_t IniValueLength(const char* value, const char* end) {
    const char* p = value;
    while (Before(p, end) && *p != '\0' && *p != '\r' && *p != '\n') ++p;
    return static_cast<size_t>(p - value);
}

}  // namespace tavl
