// Reading a whole INI section through the profile call, its buffer grown until the section fits.
#include "common/ini/ini_section_read.h"

#include <utility>

#include "platform/base/kernel32.h"

namespace tavl {
namespace {

// The first try: 61,440 bytes, room for most sections in one call.
constexpr DWORD kFirstSectionChars = 30720;
// The largest buffer tried (32 MiB): far beyond any settings section, and a bound on what one
// damaged file can make a read allocate.
constexpr DWORD kMostSectionChars = DWORD{1} << 24;

}  // namespace

bool ReadWholeIniSection(const WCHAR* file, const WCHAR* section, MemoryBlock<WCHAR[]>* lines) {
    lines->reset();
    if (file == nullptr || section == nullptr) return true;
    for (DWORD size = kFirstSectionChars; size <= kMostSectionChars; size *= 2) {
        MemoryBlock<WCHAR[]> text = AllocArrayBlock<WCHAR>(size);
        if (!text) return false;
        const DWORD length = GetPrivateProfileSectionW(section, text.get(), size, file);
        if (length == 0) return true;
        // size - 2 is the call's answer for a section cut to fit (also for one that just fits
        // with a character to spare, which the next, larger try reads whole).
        if (length != size - 2) {
            *lines = std::move(text);
            return true;
        }
    }
    return false;
}

}  // namespace tavl
