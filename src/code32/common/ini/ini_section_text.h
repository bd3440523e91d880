// Locating a whole section (header line and its lines) inside ANSI INI text held in memory.
#pragma once

#include <cstddef>

namespace tavl {

// The position of the header line "[name]" (name compared without regard to ASCII case) within the
// first length bytes of text, or null (also for a null name or text). With sectionLength, stores the
// length of the header line and every following line up to the next line that begins with '['.
const char* FindIniSectionText(const char* name, const char* text, size_t length,
                               size_t* sectionLength);

}  // namespace tavl
