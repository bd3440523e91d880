// Copying one INI section of a file into a section of another file.
#pragma once

#include "platform/base/win_types.h"

namespace tavl {

// The characters of the buffer a section is copied through (61,440 bytes).
constexpr DWORD kSectionCopyChars = 30720;

// Copies sourceSection of source into targetSection of target through buffer (kSectionCopyChars
// characters), replacing that section's keys, when the source section is not empty; true when it
// was copied.
bool CopyIniSection(const WCHAR* source, const WCHAR* sourceSection, const WCHAR* target,
                    const WCHAR* targetSection, WCHAR* buffer);

}  // namespace tavl
