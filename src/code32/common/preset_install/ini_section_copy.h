// Copying one INI section of a file into a section of another file.
#pragma once

#include "platform/base/win_types.h"

namespace tavl {

// Copies sourceSection of source, read whole, into targetSection of target, replacing that
// section's keys, when the source section is not empty; true when it was copied. A copy that would
// take the target past the INI bound is refused (WriteWholeIniSection), the target as it was.
bool CopyIniSection(const WCHAR* source, const WCHAR* sourceSection, const WCHAR* target,
                    const WCHAR* targetSection);

}  // namespace tavl
