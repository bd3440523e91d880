// The INI profile calls of kernel32 (GetPrivateProfile*W, WritePrivateProfile*W) with Windows'
// buffer-size, enumeration, quoting and deletion rules, over the document and file layers.
#include <atomic>
#include <functional>
#include <string>
#include <vector>

#include "files/file_errors.h"
#include "platform/base/kernel32.h"
#include "platform/base/profile_control.h"
#include "platform/base/wide_string.h"
#include "profile/profile_document.h"
#include "profile/profile_file.h"

namespace tavl::platform::profile {
namespace {

// The process's write counts (profile_control.h).
std::atomic<uint64_t> writeCalls{0};
std::atomic<uint64_t> writeUpdates{0};

// UpdateProfile, counted.
bool CountedUpdate(LPCWSTR file, const std::function<bool(ProfileDocument&)>& change, DWORD& error) {
    writeUpdates.fetch_add(1, std::memory_order_relaxed);
    return UpdateProfile(file, change, error);
}

// One pair of enclosing double or single quotes is dropped when a value is read.
std::u16string_view StripQuotes(std::u16string_view value) {
    if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') && value.back() == value.front()) {
        return value.substr(1, value.size() - 2);
    }
    return value;
}

// A single string: cut to size - 1 characters when it does not fit; returns the characters copied.
DWORD CopySingle(std::u16string_view text, LPWSTR buffer, DWORD size) {
    size_t count = text.size() < size ? text.size() : size - 1;
    text.copy(buffer, count);
    buffer[count] = 0;
    return static_cast<DWORD>(count);
}

// How a multi-string that needs exactly the buffer's size is copied. Windows copies the section
// names and key names only when one character is left over; the lines of a section fit exactly.
enum class ExactFit { Fits, IsShort };

// A multi-string of NUL-ended strings and a final NUL. When it does not fit, it is cut so that it
// still ends in two NULs and size - 2 is returned; otherwise the length without the final NUL.
DWORD CopyMulti(const std::vector<std::u16string>& strings, LPWSTR buffer, DWORD size, ExactFit exactFit) {
    std::u16string multi;
    for (const std::u16string& text : strings) {
        multi += text;
        multi += u'\0';
    }
    if (multi.empty()) multi += u'\0';  // an empty list still reads as an empty multi-string
    multi += u'\0';
    if (multi.size() < size || (multi.size() == size && exactFit == ExactFit::Fits)) {
        multi.copy(buffer, multi.size());
        return static_cast<DWORD>(strings.empty() ? 0 : multi.size() - 1);
    }
    if (size < 2) {
        buffer[0] = 0;
        return 0;
    }
    multi.copy(buffer, size - 2);
    buffer[size - 2] = 0;
    buffer[size - 1] = 0;
    return size - 2;
}

// The keys of a section; lines without '=' are not keys.
std::vector<std::u16string> KeyNames(const ProfileDocument& document, std::u16string_view section) {
    std::vector<std::u16string> names;
    if (const std::vector<ProfileLine>* lines = document.SectionLines(section)) {
        for (const ProfileLine& line : *lines) {
            if (line.kind == LineKind::Entry && !line.name.empty()) names.push_back(line.name);
        }
    }
    return names;
}

// Each line of a section as GetPrivateProfileSectionW gives it: "key=value", or a line without '='
// as it stands; comments and blank lines are left out.
std::vector<std::u16string> SectionLines(const ProfileDocument& document, std::u16string_view section) {
    std::vector<std::u16string> lines;
    if (const std::vector<ProfileLine>* all = document.SectionLines(section)) {
        for (const ProfileLine& line : *all) {
            if (line.kind == LineKind::Entry) lines.push_back(line.name + u'=' + line.value);
            if (line.kind == LineKind::Bare) lines.push_back(line.name);
        }
    }
    return lines;
}

// What a multi-string read leaves in the caller's buffer when the file cannot be read: an empty
// multi-string (two NULs), or for the section names only the first NUL, as Windows leaves them.
enum class Unreadable { EmptyList, FirstNulOnly };

// What a multi-string read sets the last error to when it succeeds: as it was, or 0.
enum class SuccessError { Kept, Cleared };

// A multi-string read from the file (section names, key names or section lines) into the caller's
// buffer; a file that cannot be read gives an empty list and its error.
DWORD ReadMulti(LPCWSTR file, LPCWSTR section, LPWSTR buffer, DWORD size, ExactFit exactFit,
                const std::function<std::vector<std::u16string>(const ProfileDocument&)>& list,
                Unreadable unreadable = Unreadable::EmptyList, SuccessError success = SuccessError::Kept) {
    std::vector<std::u16string> strings;
    DWORD error = 0;
    bool read = ReadProfile(file, section, [&](const ProfileDocument& document) { strings = list(document); }, error);
    if (!read && unreadable == Unreadable::FirstNulOnly) {
        buffer[0] = 0;
        SetLastError(error);
        return 0;
    }
    DWORD copied = CopyMulti(strings, buffer, size, exactFit);
    if (!read) SetLastError(error);
    if (read && success == SuccessError::Cleared) SetLastError(0);
    return copied;
}

// Text written into a file loses CR and LF, which would otherwise start new lines of the file.
std::u16string OneLine(std::u16string_view text) {
    std::u16string line;
    for (char16_t c : text) {
        if (c != u'\r' && c != u'\n') line += c;
    }
    return line;
}

// The strings of a "key=value\0...\0\0" block.
std::vector<std::u16string> SplitMulti(LPCWSTR block) {
    std::vector<std::u16string> strings;
    for (const WCHAR* at = block; *at; at += WideLength(at) + 1) strings.push_back(OneLine(at));
    return strings;
}

// The value of a key as GetPrivateProfileStringW reads it; false when the file, section or key is
// missing (error then holds the file's error, or 0).
bool ReadValue(LPCWSTR section, LPCWSTR key, LPCWSTR file, std::u16string& value, DWORD& error) {
    bool found = false;
    error = 0;
    ReadProfile(file, section, [&](const ProfileDocument& document) {
        const ProfileLine* entry = document.FindEntry(section, key);
        if (!entry) return;
        value = StripQuotes(entry->value);
        found = true;
    }, error);
    return found;
}

// GetPrivateProfileIntW's number: an optional sign, then "0x" and hex digits or decimal digits;
// reading stops at the first other character. False when there is no digit.
bool ParseProfileInt(std::u16string_view text, UINT& number) {
    size_t at = 0;
    bool negative = false;
    if (at < text.size() && (text[at] == u'-' || text[at] == u'+')) negative = text[at++] == u'-';
    UINT base = 10;
    if (at + 1 < text.size() && text[at] == u'0' && (text[at + 1] == u'x' || text[at + 1] == u'X')) {
        base = 16;
        at += 2;
    }
    UINT value = 0;
    size_t digits = 0;
    for (; at < text.size(); ++at, ++digits) {
        char16_t c = text[at];
        UINT digit = (c >= u'0' && c <= u'9')                  ? c - u'0'
                     : (base == 16 && c >= u'a' && c <= u'f') ? c - u'a' + 10
                     : (base == 16 && c >= u'A' && c <= u'F') ? c - u'A' + 10
                                                               : 99;
        if (digit >= base) break;
        value = value * base + digit;  // wraps as Windows' 32-bit result does
    }
    if (digits == 0 && base == 10) return false;
    number = negative ? 0u - value : value;  // "0x" alone read its leading 0
    return true;
}

}  // namespace
}  // namespace tavl::platform::profile

namespace profile = tavl::platform::profile;

namespace tavl::machine {

ProfileWriteCounts CountedProfileWrites() {
    return {profile::writeCalls.load(std::memory_order_relaxed), profile::writeUpdates.load(std::memory_order_relaxed)};
}

void ResetProfileWriteCounts() {
    profile::writeCalls.store(0, std::memory_order_relaxed);
    profile::writeUpdates.store(0, std::memory_order_relaxed);
}

}  // namespace tavl::machine

extern "C" {

// Null section: the file's section names; null key: the section's key names; both as a
// double-NUL-ended multi-string, cut to size - 2 when it does not fit with a character to spare
// (an empty list for a missing file or section). Otherwise the key's value without one pair of enclosing quotes, or the default
// (null: "") without trailing blanks, cut to size - 1. ERROR_FILE_NOT_FOUND for a missing file.
DWORD GetPrivateProfileStringW(LPCWSTR section, LPCWSTR key, LPCWSTR defaultValue, LPWSTR buffer,
                               DWORD size, LPCWSTR file) {
    if (!buffer) return tavl::platform::Fail(ERROR_INVALID_PARAMETER);
    if (size == 0) return 0;
    if (!section || !key) {
        return profile::ReadMulti(file, section, buffer, size, profile::ExactFit::IsShort, [&](const profile::ProfileDocument& document) {
            return section ? profile::KeyNames(document, section) : document.SectionNames(size);
        });
    }
    std::u16string value;
    DWORD error = 0;
    if (profile::ReadValue(section, key, file, value, error)) return profile::CopySingle(value, buffer, size);
    std::u16string_view fallback = defaultValue ? std::u16string_view(defaultValue) : u"";
    while (!fallback.empty() && (fallback.back() == u' ' || fallback.back() == u'\t')) fallback.remove_suffix(1);
    DWORD copied = profile::CopySingle(fallback, buffer, size);
    if (error) SetLastError(error);
    return copied;
}

// The key's value read as a number (optional sign, decimal or "0x" hex, leading digits only; 0 when
// the value starts with no digit); the default only when the file, section or key is missing.
UINT GetPrivateProfileIntW(LPCWSTR section, LPCWSTR key, INT defaultValue, LPCWSTR file) {
    std::u16string value;
    DWORD error = 0;
    if (!section || !key) return static_cast<UINT>(defaultValue);
    if (!profile::ReadValue(section, key, file, value, error)) {
        if (error) SetLastError(error);
        return static_cast<UINT>(defaultValue);
    }
    UINT number = 0;
    profile::ParseProfileInt(value, number);
    return number;
}

// The section's lines as "key=value" strings in a double-NUL-ended multi-string (cut to size - 2
// when it does not fit); comments and blank lines are left out. The last error is 0 on success.
DWORD GetPrivateProfileSectionW(LPCWSTR section, LPWSTR buffer, DWORD size, LPCWSTR file) {
    if (!buffer || !section) return tavl::platform::Fail(ERROR_INVALID_PARAMETER);
    if (size == 0) return 0;
    return profile::ReadMulti(
        file, section, buffer, size, profile::ExactFit::Fits,
        [&](const profile::ProfileDocument& document) { return profile::SectionLines(document, section); },
        profile::Unreadable::EmptyList, profile::SuccessError::Cleared);
}

// The file's section names, as GetPrivateProfileStringW with a null section; for a file that cannot
// be read only the buffer's first character is written (one NUL). Only the names that reach the
// buffer are listed, so a small buffer costs little in a file of many sections.
DWORD GetPrivateProfileSectionNamesW(LPWSTR buffer, DWORD size, LPCWSTR file) {
    if (!buffer) return tavl::platform::Fail(ERROR_INVALID_PARAMETER);
    if (size == 0) return 0;
    return profile::ReadMulti(
        file, nullptr, buffer, size, profile::ExactFit::IsShort,
        [size](const profile::ProfileDocument& document) { return document.SectionNames(size); },
        profile::Unreadable::FirstNulOnly);
}

// Sets a key (creating the file and the section as needed), deletes it (null value) or the whole
// section (null key); a delete in a missing file creates it, empty. All three null flushes the
// profile cache: every write reaches the file at once, so TRUE at once. A null section with a key or value fails with ERROR_FILE_NOT_FOUND, as on
// Windows, and touches no file.
BOOL WritePrivateProfileStringW(LPCWSTR section, LPCWSTR key, LPCWSTR value, LPCWSTR file) {
    if (!section && !key && !value) return TRUE;
    if (!section) return tavl::platform::Fail(ERROR_FILE_NOT_FOUND);
    profile::writeCalls.fetch_add(1, std::memory_order_relaxed);
    DWORD error = 0;
    std::u16string sectionLine = profile::OneLine(section);
    auto change = [&](profile::ProfileDocument& document) {
        if (!key) return document.DeleteSection(sectionLine);
        if (!value) return document.DeleteKey(sectionLine, profile::OneLine(key));
        return document.SetValue(sectionLine, profile::OneLine(key), profile::OneLine(value));
    };
    // A value the file holds already leaves its text as it is: no lock, no write.
    auto holdsValue = [&](const profile::ProfileDocument& document) {
        const profile::ProfileLine* entry = document.FindEntry(sectionLine, profile::OneLine(key));
        return entry && entry->value == profile::TrimBlanks(profile::OneLine(value));
    };
    if (key && value && profile::ProfileAlreadyHolds(file, sectionLine.c_str(), holdsValue)) return TRUE;
    if (!profile::CountedUpdate(file, change, error)) return tavl::platform::Fail(error);
    return TRUE;
}

// Replaces the whole content of the section with the "key=value\0...\0\0" block (null: deletes the
// section); the section is added at the end of the file when it is missing.
BOOL WritePrivateProfileSectionW(LPCWSTR section, LPCWSTR keysAndValues, LPCWSTR file) {
    if (!section && !keysAndValues) return TRUE;
    if (!section) return tavl::platform::Fail(ERROR_INVALID_PARAMETER);
    profile::writeCalls.fetch_add(1, std::memory_order_relaxed);
    DWORD error = 0;
    std::u16string sectionLine = profile::OneLine(section);
    auto change = [&](profile::ProfileDocument& document) {
        if (!keysAndValues) return document.DeleteSection(sectionLine);
        return document.ReplaceSection(sectionLine, profile::SplitMulti(keysAndValues));
    };
    if (!profile::CountedUpdate(file, change, error)) return tavl::platform::Fail(error);
    return TRUE;
}

}  // extern "C"
