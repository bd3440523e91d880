// Copying one INI section into another file.
#include "common/preset_install/ini_section_copy.h"

#include "platform/base/win32.h"

namespace tavl {

bool CopyIniSection(const WCHAR* source, const WCHAR* sourceSection, const WCHAR* target,
                    const WCHAR* targetSection, WCHAR* buffer) {
    buffer[0] = 0;
    if (GetPrivateProfileSectionW(sourceSection, buffer, kSectionCopyChars, source) == 0) return false;
    WritePrivateProfileSectionW(targetSection, buffer, target);
    WritePrivateProfileStringW(nullptr, nullptr, nullptr, target);
    return true;
}

}  // namespace tavl
