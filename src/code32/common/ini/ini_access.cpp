// INI access through the profile calls with escaped section names and immediate flushing.
#include "common/ini/ini_access.h"

#include <cstring>

#include "common/base/owned_handles.h"
#include "common/ini/ini_write_bound.h"
#include "platform/base/kernel32.h"
#include "platform/base/wide_string.h"

namespace tavl {

namespace {

// A copy of the section name (cut to kIniSectionChars) with brackets escaped. A null section
// stays null, so the profile calls can still list section names.
class EscapedSection {
public:
    explicit EscapedSection(const WCHAR* section) {
        if (!section) return;
        block_ = AllocArrayBlock<WCHAR>(kIniSectionChars + 1);
        if (!block_) {
            failed_ = true;
            return;
        }
        WideCopyN(block_.get(), kIniSectionChars + 1, section);
        EscapeIniSectionName(block_.get());
    }
    bool Failed() const { return failed_; }
    const WCHAR* Get() const { return block_.get(); }

private:
    MemoryBlock<WCHAR[]> block_;
    bool failed_ = false;
};

// What a profile read takes off the ends of a value.
bool IsDroppedAtTheEnds(WCHAR c) {
    return c == u' ' || c == u'\t' || c == u'\v' || c == u'\f' || c == u'"' || c == u'\'';
}

FileHandle OpenForTime(const WCHAR* file) {
    return FileHandle(CreateFileW(file, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL, nullptr));
}

}  // namespace

WCHAR* EscapeIniSectionName(WCHAR* text) {
    if (!text) return text;
    for (WCHAR* c = text; *c; ++c)
        if (*c == u'[' || *c == u']') *c = u',';
    return text;
}

INT ReadIniInt(const WCHAR* section, const WCHAR* key, INT defaultValue, const WCHAR* file) {
    const EscapedSection escaped(section);
    if (escaped.Failed()) return defaultValue;
    return static_cast<INT>(GetPrivateProfileIntW(escaped.Get(), key, defaultValue, file));
}

DWORD ReadIniString(const WCHAR* section, const WCHAR* key, const WCHAR* defaultValue, WCHAR* buffer,
                    DWORD capacity, const WCHAR* file) {
    const EscapedSection escaped(section);
    if (!escaped.Failed())
        return GetPrivateProfileStringW(escaped.Get(), key, defaultValue, buffer, capacity, file);
    if (!buffer || capacity == 0) return 0;
    std::memset(buffer, 0, capacity * sizeof(WCHAR));
    // The number placed, never the default's full length when it was cut.
    return defaultValue ? static_cast<DWORD>(WideCopyN(buffer, capacity, defaultValue)) : 0;
}

std::u16string QuoteIniValue(const WCHAR* value) {
    const std::u16string text = value ? value : u"";
    if (text.empty() || (!IsDroppedAtTheEnds(text.front()) && !IsDroppedAtTheEnds(text.back()))) return text;
    return u'"' + text + u'"';
}

bool WriteIniString(const WCHAR* section, const WCHAR* key, const WCHAR* value, const WCHAR* file) {
    const EscapedSection escaped(section);
    if (escaped.Failed()) return false;
    // A key set that would make the file cross the bound its readers keep to is refused; a delete is not.
    if (key && value && file && *file && !KeyWriteStaysWithinBound(escaped.Get(), key, value, file)) return false;
    const bool written = WritePrivateProfileStringW(escaped.Get(), key, value, file) != FALSE;
    WritePrivateProfileStringW(nullptr, nullptr, nullptr, file);
    return written;
}

bool WriteWholeIniSection(const WCHAR* file, const WCHAR* section, const WCHAR* lines) {
    if (!file || !*file || !section) return false;
    const bool removal = !lines || !*lines;
    if (!removal && !SectionWriteStaysWithinBound(section, lines, file)) return false;
    const bool written = removal ? WritePrivateProfileStringW(section, nullptr, nullptr, file) != FALSE
                                 : WritePrivateProfileSectionW(section, lines, file) != FALSE;
    WritePrivateProfileStringW(nullptr, nullptr, nullptr, file);
    return written;
}

bool WriteIniStringKeepTime(const WCHAR* section, const WCHAR* key, const WCHAR* value,
                            const WCHAR* file) {
    FILETIME lastWrite{};
    bool timeRead = false;
    {
        const FileHandle before = OpenForTime(file);
        timeRead = before && GetFileTime(before.Get(), nullptr, nullptr, &lastWrite);
    }
    const bool written = WriteIniString(section, key, value, file);
    if (timeRead) {
        const FileHandle after = OpenForTime(file);
        if (after) SetFileTime(after.Get(), nullptr, nullptr, &lastWrite);
    }
    return written;
}

void SettleIniFile(const WCHAR* file) {
    // A file past the bound is refused by every reader, so it is not read here either.
    uint64_t size = 0;
    if (!file || !*file || !ReadFileSize(file, &size) || size > kMaxIniFileBytes) return;
    // Any profile read takes the file's lock and puts back an unfinished write before it reads; the
    // names of the sections are the least it reads.
    WCHAR names[2] = {};
    GetPrivateProfileSectionNamesW(names, 2, file);
}

bool ReadFileSize(const WCHAR* file, uint64_t* size) {
    if (!file || !size) return false;
    const FileHandle handle(CreateFileW(file, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!handle) return false;
    DWORD high = 0;
    const DWORD low = GetFileSize(handle.Get(), &high);
    if (low == INVALID_FILE_SIZE && GetLastError() != NO_ERROR) return false;
    *size = (static_cast<uint64_t>(high) << 32) | low;
    return true;
}

}  // namespace tavl
