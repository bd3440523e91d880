// Locating a whole section (header line and its lines) inside ANSI INI text held in memory.
#include "common/ini/ini_section_text.h"

#include <cstring>

#include "common/ini/ini_text.h"

namespace tavl {

const char* FindIniSectionText(const char* name, const char* text, size_t length,
                               size_t* sectionLength) {
    if (!name || !text) return nullptr;
    const size_t nameLength = std::strlen(name);
    const char* const end = text + length;
    for (const char* line = text; line < end; line = NextIniLine(line, end)) {
        if (!IsIniHeaderLine(line, end, name, nameLength)) continue;
        if (sectionLength) {
            const char* next = NextIniLine(line, end);
            while (next < end && *next != '[') next = NextIniLine(next, end);
            *sectionLength = static_cast<size_t>(next - line);
        }
        return line;
    }
    return nullptr;
}

}  // namespace tavl
