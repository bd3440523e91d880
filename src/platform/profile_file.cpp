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
#include "file_descriptor.h"
#include "file_errors.h"
#include "host_file_io.h"
#include "machine_state.h"
#include "platform/kernel32.h"
#include "platform/wide_string.h"
#include "security_objects.h"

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

std::string ParentFolder(const std::string& host) {
    size_t slash = host.rfind('/');
    return slash == std::string::npos ? std::string(".") : host.substr(0, slash);
}

bool IsFolder(const std::string& host) {
    struct stat info {};
    return stat(host.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// The Windows error for a host path that could not be opened.
DWORD OpenError(const std::string& host, int error) {
    if (error == ENOENT) return IsFolder(ParentFolder(host)) ? ERROR_FILE_NOT_FOUND : ERROR_PATH_NOT_FOUND;
    return WindowsErrorFromErrno(error);
}

// The lock file under the machine's locks folder that stands for one INI file. Host names are
// lower-cased first so that two spellings of one Windows path share a lock even before the file
// exists.
std::string LockPath(const std::string& host) {
    uint64_t hash = 1469598103934665603ull;  // FNV-1a
    for (char c : host) {
        char lower = (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
        hash = (hash ^ static_cast<unsigned char>(lower)) * 1099511628211ull;
    }
    char name[40];
    std::snprintf(name, sizeof(name), "profile-%016llx.lock", static_cast<unsigned long long>(hash));
    return RootFolder() + "/locks/" + name;
}


// Removes the temporary file unless it was renamed into place.
class TemporaryFile {
public:
    explicit TemporaryFile(const std::string& target) {
        size_t slash = target.rfind('/');
        path_ = target.substr(0, slash + 1) + ".~" + target.substr(slash + 1) + ".XXXXXX";
        fd_ = UniqueFd(mkostemp(path_.data(), O_CLOEXEC));
        if (!fd_.Valid()) path_.clear();
    }
    ~TemporaryFile() {
        fd_.Reset();
        if (!path_.empty()) unlink(path_.c_str());
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    int Fd() const { return fd_.Get(); }
    // Renames the file over target; errno set on failure. Readers and writers of other processes
    // see the old file or the new one, never a part. (No fsync: it would cost every INI write a
    // disk flush, and surviving a host power cut is not what an emulated machine promises.)
    bool Commit(const std::string& target) {
        fd_.Reset();
        if (rename(path_.c_str(), target.c_str()) != 0) return false;
        path_.clear();
        return true;
    }

private:
    std::string path_;
    UniqueFd fd_;
};

bool ReadHostFile(const std::string& host, std::string& bytes, DWORD& error) {
    UniqueFd fd(open(host.c_str(), O_RDONLY | O_CLOEXEC));
    if (!fd.Valid()) {
        error = OpenError(host, errno);
        return false;
    }
    struct stat info {};
    if (fstat(fd.Get(), &info) != 0 || S_ISDIR(info.st_mode)) {
        error = ERROR_ACCESS_DENIED;
        return false;
    }
    if (!ReadAllBytes(fd.Get(), bytes)) {
        error = WindowsErrorFromErrno(errno);
        return false;
    }
    return true;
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
    std::string host = MapWindowsPath(windowsPath);
    if (host.empty()) {
        error = windowsPath ? ERROR_PATH_NOT_FOUND : ERROR_INVALID_PARAMETER;
        return false;
    }
    std::string bytes;
    if ((error = CheckObjectAccess(host, FILE_READ_DATA)) || !ReadHostFile(host, bytes, error)) return false;
    profile = DecodeProfile(bytes);
    return true;
}

bool UpdateProfile(const WCHAR* windowsPath, const std::function<bool(ProfileDocument&)>& change, DWORD& error) {
    std::string host = MapWindowsPath(windowsPath);
    if (host.empty()) {
        error = windowsPath ? ERROR_PATH_NOT_FOUND : ERROR_INVALID_PARAMETER;
        return false;
    }
    if (!IsFolder(ParentFolder(host))) {
        error = ERROR_PATH_NOT_FOUND;
        return false;
    }
    ExclusiveFileLock lock(LockPath(host));
    if (!lock.Held()) {
        error = WindowsErrorFromErrno(lock.Error());
        return false;
    }
    LoadedProfile profile;
    std::string bytes;
    DWORD attributes = INVALID_FILE_ATTRIBUTES;
    if (ReadHostFile(host, bytes, error)) {
        attributes = GetFileAttributesW(windowsPath);
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY)) {
            error = ERROR_ACCESS_DENIED;
            return false;
        }
        profile = DecodeProfile(bytes);
    } else if (error != ERROR_FILE_NOT_FOUND) {
        return false;
    }
    if (!change(profile.document)) return true;
    if ((error = CheckRewriteAccess(host))) return false;

    TemporaryFile temporary(host);
    if (temporary.Fd() < 0 || !WriteAllBytes(temporary.Fd(), EncodeProfile(profile)) ||
        !PrepareReplacement(host, temporary.Fd()) || !temporary.Commit(host)) {
        error = WindowsErrorFromErrno(errno);
        return false;
    }
    // The new file is a new host entry: carry over the attributes Windows would keep (a write marks
    // the file for archiving).
    constexpr DWORD kKept = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & kKept)) {
        SetFileAttributesW(windowsPath, (attributes & kKept) | FILE_ATTRIBUTE_ARCHIVE);
    }
    return true;
}

}  // namespace tavl::platform::profile
