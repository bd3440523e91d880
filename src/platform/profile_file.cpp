// INI files on the host: decoding (ANSI code page or UTF-16LE with a byte-order mark), reading, and
// the locked write-to-temporary-then-rename update.
#include "profile_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "code_page.h"
#include "file_update.h"
#include "platform/kernel32.h"
#include "platform/wide_string.h"

namespace tavl::platform::profile {
namespace {

constexpr char kUtf16Mark[] = "\xFF\xFE";

bool IsLineEnd(unsigned c) { return c == '\n' || c == '\r'; }

// Splits text (bytes or UTF-16 units) into lines at LF, CR LF or CR, calling add(begin, end) for
// each; a last line without a line end counts, an empty tail does not.
template <typename Text, typename Add>
void SplitLines(const Text& text, Add add) {
    size_t start = 0;
    while (start < text.size()) {
        size_t end = start;
        while (end < text.size() && !IsLineEnd(static_cast<unsigned>(text[end]))) ++end;
        add(start, end);
        if (end < text.size() && text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ++end;
        start = end + 1;
    }
}

std::string Utf16LeBytes(std::u16string_view text) {
    std::string bytes;
    bytes.reserve(text.size() * 2);
    for (char16_t c : text) {
        bytes += static_cast<char>(c & 0xFF);
        bytes += static_cast<char>(c >> 8);
    }
    return bytes;
}

}  // namespace

LoadedProfile DecodeProfile(const std::string& bytes) {
    LoadedProfile profile;
    std::vector<RawLine> lines;
    if (bytes.compare(0, 2, kUtf16Mark) == 0) {
        profile.encoding = TextEncoding::Utf16Le;
        std::u16string text;
        text.reserve(bytes.size() / 2);
        for (size_t i = 2; i + 1 < bytes.size(); i += 2) {
            text += static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                          static_cast<unsigned char>(bytes[i + 1]) << 8);
        }
        SplitLines(text, [&](size_t begin, size_t end) {
            lines.push_back({text.substr(begin, end - begin), {}});
        });
    } else {
        UINT codePage = GetACP();
        SplitLines(bytes, [&](size_t begin, size_t end) {
            std::string original = bytes.substr(begin, end - begin);
            lines.push_back({DecodeText(original, codePage), std::move(original)});
        });
    }
    profile.document = ProfileDocument(std::move(lines));
    return profile;
}

std::string EncodeProfile(const LoadedProfile& profile) {
    std::string bytes;
    if (profile.encoding == TextEncoding::Utf16Le) {
        bytes = kUtf16Mark;
        for (const ProfileLine& line : profile.document.Lines()) bytes += Utf16LeBytes(line.text + u"\r\n");
        return bytes;
    }
    UINT codePage = GetACP();
    for (const ProfileLine& line : profile.document.Lines()) {
        bytes += line.original.empty() ? EncodeText(line.text, codePage) : line.original;
        bytes += "\r\n";
    }
    return bytes;
}

bool LoadProfile(const WCHAR* windowsPath, LoadedProfile& profile, DWORD& error) {
    if (!windowsPath) {
        error = ERROR_INVALID_PARAMETER;
        return false;
    }
    std::string bytes;
    error = ReadFileAt(windowsPath, bytes);
    if (error) return false;
    profile = DecodeProfile(bytes);
    return true;
}

bool UpdateProfile(const WCHAR* windowsPath, const std::function<bool(ProfileDocument&)>& change, DWORD& error) {
    if (!windowsPath) {
        error = ERROR_INVALID_PARAMETER;
        return false;
    }
    FileUpdate update;
    if ((error = update.Begin(windowsPath))) return false;
    LoadedProfile profile;
    DWORD attributes = INVALID_FILE_ATTRIBUTES;
    if (update.Exists()) {
        std::string bytes;
        if ((error = update.Read(bytes, attributes))) return false;
        if (attributes & FILE_ATTRIBUTE_READONLY) {
            error = ERROR_ACCESS_DENIED;
            return false;
        }
        profile = DecodeProfile(bytes);
    }
    if (!change(profile.document)) return true;
    // The new file is a new host entry: it carries over the attributes Windows would keep (a write
    // marks the file for archiving).
    constexpr DWORD kKept = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;
    const DWORD kept = attributes != INVALID_FILE_ATTRIBUTES && (attributes & kKept) ? (attributes & kKept) | FILE_ATTRIBUTE_ARCHIVE : 0;
    error = update.Replace(EncodeProfile(profile), kept);
    return error == 0;
}

}  // namespace tavl::platform::profile
