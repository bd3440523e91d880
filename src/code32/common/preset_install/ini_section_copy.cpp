// Copying one INI section into another file.
#include "common/preset_install/ini_section_copy.h"

#include "common/ini/ini_section_read.h"
#include "platform/base/win32.h"

namespace tavl {

bool CopyIniSection(const WCHAR* source, const WCHAR* sourceSection, const WCHAR* target,
                    const WCHAR* targetSection) {
    MemoryBlock<WCHAR[]> text;
    if (!ReadWholeIniSection(source, sourceSection, &text) || !text) return false;
    WritePrivateProfileSectionW(targetSection, text.get(), target);
    WritePrivateProfileStringW(nullptr, nullptr, nullptr, target);
    return true;
}

}  // namespace tavl
