// Whether a key or section write keeps an INI file within kMaxIniFileBytes.
#include "common/ini/ini_write_bound.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "common/base/owned_handles.h"
#include "common/files/file_ops.h"
#include "common/ini/ini_access.h"
#include "common/ini/ini_section_read.h"
#include "platform/base/kernel32.h"

namespace tavl {

namespace {

// The bytes the text takes in the file. More than the bound for a text no file within it holds.
size_t TextBytes(std::u16string_view text, IniEncoding encoding) {
    if (text.size() > kMaxIniFileBytes) return kMaxIniFileBytes + 1;
    if (encoding == IniEncoding::Utf16Le) return 2 * text.size();
    if (text.empty()) return 0;
    const int bytes = WideCharToMultiByte(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0,
                                          nullptr, nullptr);
    // A code page takes at most four bytes a character.
    return bytes > 0 ? static_cast<size_t>(bytes) : 4 * text.size();
}

// A line the profile writer makes: its text and the CR LF after it.
size_t LineBytes(std::u16string_view text, IniEncoding encoding) {
    return TextBytes(text, encoding) + TextBytes(u"\r\n", encoding);
}

std::u16string KeyLine(const WCHAR* key, const WCHAR* value) { return std::u16string(key) + u"=" + value; }
std::u16string HeaderLine(const WCHAR* section) { return u"[" + std::u16string(section) + u"]"; }

// The file's bytes (empty for a missing file); false when it cannot be read or is past the bound
// (the last error then says why).
bool ReadWholeFile(const WCHAR* file, std::string* bytes) {
    const FileHandle handle(CreateFileW(file, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                        nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!handle) {
        const DWORD error = GetLastError();
        return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
    }
    DWORD high = 0;
    const DWORD size = GetFileSize(handle.Get(), &high);
    if (size == INVALID_FILE_SIZE && GetLastError() != NO_ERROR) return false;
    if (high != 0 || size > kMaxIniFileBytes) {
        SetLastError(kErrorFileTooLarge);
        return false;
    }
    bytes->resize(size);
    return size == 0 || ReadFileExact(handle.Get(), bytes->data(), size) >= 0;
}

// The key's present value as a profile read gives it, read up to limit characters (a longer value
// comes back cut to limit); nothing when the key is missing.
std::optional<std::u16string> PresentValue(const WCHAR* section, const WCHAR* key, const WCHAR* file,
                                           size_t limit) {
    std::u16string buffer(limit + 2, u'\0');
    // A missing key gives the default: a value equal to the first one is told apart by a second.
    for (const WCHAR* absent : {u"\x01", u"\x02"}) {
        const DWORD length = GetPrivateProfileStringW(section, key, absent, buffer.data(),
                                                      static_cast<DWORD>(buffer.size()), file);
        const std::u16string_view read(buffer.data(), length);
        if (read != absent) return std::u16string(read.substr(0, limit));
    }
    return std::nullopt;
}

// Whether the section exists with a key in it (an empty section counts as missing: its header is
// then counted again).
bool SectionHasKeys(const WCHAR* section, const WCHAR* file) {
    WCHAR names[3] = {};
    return GetPrivateProfileStringW(section, nullptr, u"", names, 3, file) > 0;
}

// The bytes the key write adds to the file at most.
size_t GrowthOfKeyWrite(const WCHAR* section, const WCHAR* key, const WCHAR* value, const WCHAR* file,
                        const IniFileText& text) {
    const size_t newBytes = TextBytes(value, text.encoding);
    // A present value of newBytes characters or more takes at least newBytes bytes.
    if (const auto present = PresentValue(section, key, file, newBytes)) {
        return newBytes - std::min(newBytes, TextBytes(*present, text.encoding)) + text.lineEndGrowth;
    }
    size_t growth = LineBytes(KeyLine(key, value), text.encoding) + text.lineEndGrowth;
    if (!SectionHasKeys(section, file)) growth += LineBytes(HeaderLine(section), text.encoding);
    return growth;
}

// The bytes the lines of a "line\0line\0\0" block take in the file, each ended by CR LF; more
// than the bound for lines no file within it holds.
size_t BlockBytes(const WCHAR* lines, IniEncoding encoding) {
    size_t bytes = 0;
    for (const WCHAR* line = lines; *line != 0 && bytes <= kMaxIniFileBytes;) {
        const std::u16string_view text(line);
        bytes += LineBytes(text, encoding);
        line += text.size() + 1;
    }
    return std::min(bytes, kMaxIniFileBytes + 1);
}

// The bytes the section write adds to the file at most: the new lines less the section's present
// ones (its header too when it has none, or they cannot all be read).
size_t GrowthOfSectionWrite(const WCHAR* section, const WCHAR* lines, const WCHAR* file, const IniFileText& text) {
    const size_t newBytes = BlockBytes(lines, text.encoding);
    MemoryBlock<WCHAR[]> present;
    if (ReadWholeIniSection(file, section, &present) && present) {
        return newBytes - std::min(newBytes, BlockBytes(present.get(), text.encoding)) + text.lineEndGrowth;
    }
    return newBytes + LineBytes(HeaderLine(section), text.encoding) + text.lineEndGrowth;
}

// Whether a write whose new lines take at most largest bytes in either encoding, and which adds
// growthOf(the file's text) bytes at most, keeps the file within the bound. A file far below the
// bound costs only its size: every byte of it a line end that a rewrite doubles, with the last
// line's CR LF added, still leaves room.
template <typename Growth>
bool WriteStaysWithinBound(const WCHAR* file, size_t largest, Growth growthOf) {
    uint64_t size = 0;
    if (!ReadFileSize(file, &size)) size = 0;  // a missing file is made empty
    if (size <= kMaxIniFileBytes && largest <= kMaxIniFileBytes - size &&
        size + 4 <= kMaxIniFileBytes - size - largest) {
        return true;
    }
    // A write a killed writer left unfinished is put back before the bytes are counted.
    SettleIniFile(file);
    std::string bytes;
    if (!ReadWholeFile(file, &bytes)) return false;
    if (growthOf(ReadIniFileText(bytes)) > kMaxIniFileBytes - bytes.size()) {
        SetLastError(kErrorFileTooLarge);
        return false;
    }
    return true;
}

}  // namespace

IniFileText ReadIniFileText(std::string_view bytes) {
    IniFileText text;
    const bool wide = bytes.size() >= 2 && bytes[0] == '\xFF' && bytes[1] == '\xFE';
    if (wide) text.encoding = IniEncoding::Utf16Le;
    const size_t unit = wide ? 2 : 1;
    const size_t begin = wide ? 2 : 0;
    auto at = [&](size_t offset) -> char16_t {
        const auto low = static_cast<unsigned char>(bytes[offset]);
        return wide ? static_cast<char16_t>(low | static_cast<unsigned char>(bytes[offset + 1]) << 8) : low;
    };
    size_t end = begin + (bytes.size() - begin) / unit * unit;
    while (end > begin && at(end - unit) == 0) end -= unit;
    size_t added = 0;
    for (size_t offset = begin; offset < end; offset += unit) {
        const char16_t c = at(offset);
        if (c == u'\n' && (offset == begin || at(offset - unit) != u'\r')) ++added;
        if (c == u'\r' && (offset + unit >= end || at(offset + unit) != u'\n')) ++added;
    }
    if (end > begin && at(end - unit) != u'\n' && at(end - unit) != u'\r') added += 2;
    text.lineEndGrowth = added * unit;
    return text;
}

bool KeyWriteStaysWithinBound(const WCHAR* section, const WCHAR* key, const WCHAR* value, const WCHAR* file) {
    size_t largest = 0;
    for (const IniEncoding encoding : {IniEncoding::Ansi, IniEncoding::Utf16Le}) {
        largest = std::max(largest, LineBytes(KeyLine(key, value), encoding) + LineBytes(HeaderLine(section), encoding));
    }
    return WriteStaysWithinBound(file, largest, [&](const IniFileText& text) {
        return GrowthOfKeyWrite(section, key, value, file, text);
    });
}

bool SectionWriteStaysWithinBound(const WCHAR* section, const WCHAR* lines, const WCHAR* file) {
    size_t largest = 0;
    for (const IniEncoding encoding : {IniEncoding::Ansi, IniEncoding::Utf16Le}) {
        largest = std::max(largest, BlockBytes(lines, encoding) + LineBytes(HeaderLine(section), encoding));
    }
    return WriteStaysWithinBound(file, largest, [&](const IniFileText& text) {
        return GrowthOfSectionWrite(section, lines, file, text);
    });
}

}  // namespace tavl
