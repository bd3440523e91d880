// Copying one INI section into another file.
#include "common/preset_install/ini_section_copy.h"

#include "common/ini/ini_access.h"
#include "common/ini/ini_section_read.h"

namespace tavl {

// Carries a section across in one block: it is read whole into memory owned here, then written
// whole, so a failed or empty read leaves the target untouched.
bool CopyIniSection(const WCHAR* source, const WCHAR* sourceSection, const WCHAR* target,
                    const WCHAR* targetSection) {
    MemoryBlock<WCHAR[]> text;
    if (!ReadWholeIniSection(source, sourceSection, &text) || !text) return false;
    return WriteWholeIniSection(target, targetSection, text.get());
}

}  // namespace tavl
