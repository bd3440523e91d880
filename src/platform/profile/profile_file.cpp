// INI files on the host: decoding (ANSI code page or UTF-16LE with a byte-order mark), reading
// through the process's parsed copy, and the locked write-beside-then-rename update.
#include "profile/profile_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <ctime>

#include "text/code_page.h"
#include "files/file_attributes.h"
#include "files/file_descriptor.h"
#include "files/file_errors.h"
#include "machine/file_paths.h"
#include "machine/host_file_io.h"
#include "machine/machine_state.h"
#include "platform/base/wide_string.h"
#include "platform/base/kernel32.h"
#include "security/security_objects.h"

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

// ---- The host file behind a Windows path ----------------------------------------------------

// Resolves a Windows path through the layer's one resolver (links never leave the machine, names
// Windows refuses are refused); false with the Windows error. The resolved folder stays open, so
// every later step acts on the entry that was checked.
bool ResolveProfilePath(const WCHAR* windowsPath, ResolvedPath& resolved, Creation creation, DWORD& error) {
    error = ResolvePath(windowsPath, resolved, FinalLink::Follow, creation);
    return error == 0;
}

// What the host says of the resolved file; a folder or special file is refused as Windows refuses
// to read it.
bool StatHostFile(ResolvedPath& resolved, struct stat& info, DWORD& error) {
    RefreshEntry(resolved);
    if (!resolved.exists) {
        error = ERROR_FILE_NOT_FOUND;
        return false;
    }
    info = resolved.info;
    if (!S_ISREG(info.st_mode) && !S_ISLNK(info.st_mode)) {
        error = ERROR_ACCESS_DENIED;
        return false;
    }
    return true;
}

// The whole file and the identity of the version read, both from one descriptor.
bool ReadHostFile(const ResolvedPath& resolved, std::string& bytes, FileIdentity& identity, DWORD& error) {
    UniqueFd fd;
    struct stat info {};
    if ((error = OpenRegularFile(resolved, O_RDONLY, fd, info)) != 0) return false;
    if (!ReadAllBytes(fd.Get(), bytes)) {
        error = WindowsErrorFromErrno(errno);
        return false;
    }
    identity = IdentityOf(info);
    return true;
}

// The lock file under the machine's locks folder that stands for one INI file: named for the
// folder's host identity and the case-folded name, so that every spelling of the file shares it.
std::string LockPath(const ResolvedPath& resolved) {
    struct stat folder {};
    fstat(resolved.Folder(), &folder);
    uint64_t hash = 1469598103934665603ull;  // FNV-1a
    auto mix = [&](uint64_t value) { hash = (hash ^ value) * 1099511628211ull; };
    mix(folder.st_dev);
    mix(folder.st_ino);
    for (char16_t c : WideFromUtf8(resolved.name)) mix(WideFoldCase(c));
    char name[40];
    std::snprintf(name, sizeof(name), "profile-%016llx.lock", static_cast<unsigned long long>(hash));
    return RootFolder() + "/locks/" + name;
}

// The key of the process's parsed copy: the entry's folder identity and case-folded name.
std::string CacheKeyOf(const ResolvedPath& resolved) { return LockPath(resolved); }

// The new content of a file, written under the file's lock to ".~<name>.tmp" in the file's open
// folder and put in the file's place in one step, so that other processes see the old file or the
// new one, never a part and never none. The name is the same for every write of the file: a
// temporary file a killed writer left behind (a new version not yet in place, or an old one not yet
// removed) is removed by the next write. (No fsync: it would cost every INI write a disk flush, and
// surviving a host power cut is not what an emulated machine promises.)
class TemporaryFile {
public:
    TemporaryFile(int folder, const std::string& target) : folder_(folder) {
        name_ = ".~" + target + ".tmp";
        ::unlinkat(folder_, name_.c_str(), 0);
        fd_ = UniqueFd(::openat(folder_, name_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644));
        if (!fd_.Valid()) name_.clear();
    }
    ~TemporaryFile() {
        if (!name_.empty()) ::unlinkat(folder_, name_.c_str(), 0);
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    int Fd() const { return fd_.Get(); }
    // Puts the file in target's place and gives the identity of the version it became; errno set on
    // failure. An existing target is exchanged with the temporary file in one step and the old
    // version then removed: replacing it with rename would make ext4 flush the new file to the disk
    // first (its guard for programs that skip fsync), which costs a millisecond and more per write.
    bool Commit(const std::string& target, FileIdentity& written) {
        if (renameat2(folder_, name_.c_str(), folder_, target.c_str(), RENAME_EXCHANGE) != 0) {
            if ((errno != ENOENT && errno != EINVAL) || ::renameat(folder_, name_.c_str(), folder_, target.c_str()) != 0) {
                return false;
            }
            name_.clear();
        }
        struct stat info {};
        if (fstat(fd_.Get(), &info) != 0) return false;
        written = IdentityOf(info);
        return true;
    }

private:
    int folder_;
    std::string name_;
    UniqueFd fd_;
};

// Gives the file on fd a modification time later than the version it replaces, also when the clock
// has not moved since that version was written: with a later time no two versions of one file can
// share an identity, even when the new one reuses the old one's inode and size.
bool MakeLaterThan(int fd, const FileIdentity* previous) {
    struct stat info {};
    if (!previous || (fstat(fd, &info) == 0 && TimeBefore(previous->modified, info.st_mtim))) return true;
    timespec times[2] = {{0, UTIME_OMIT}, previous->modified};
    if (++times[1].tv_nsec == 1000000000) {
        times[1].tv_nsec = 0;
        ++times[1].tv_sec;
    }
    return futimens(fd, times) == 0;
}

// Gives the new file the attributes of the old one that a rewrite keeps, before it takes the old
// one's place (a write marks the file for archiving).
bool KeepAttributes(const TemporaryFile& temporary, DWORD kept) {
    if (kept == 0) return true;
    struct stat info {};
    return fstat(temporary.Fd(), &info) == 0 &&
           WriteAttributes(EntryRef{temporary.Fd()}, info, kept | FILE_ATTRIBUTE_ARCHIVE);
}

bool WriteBeside(const ResolvedPath& resolved, const std::string& bytes, const FileIdentity* previous, DWORD kept,
                 FileIdentity& written, DWORD& error) {
    const std::string& host = resolved.name;
    TemporaryFile temporary(resolved.Folder(), host);
    if (temporary.Fd() < 0 || !WriteAllBytes(temporary.Fd(), bytes) || !PrepareReplacement(resolved, temporary.Fd()) ||
        !KeepAttributes(temporary, kept) || !MakeLaterThan(temporary.Fd(), previous) ||
        !temporary.Commit(host, written)) {
        error = WindowsErrorFromErrno(errno);
        return false;
    }
    return true;
}

// ---- The process's parsed copy ---------------------------------------------------------------

// Brings the copy up to the file's current version: kept when the file has the identity it was
// parsed from and the copy is trusted, else read and parsed again. False with the error when the
// file cannot be read (the copy is then invalid).
//
// A copy read from a file is trusted only when the version's modification time lay before the
// clock at the time of reading: any later change of the file, also one that keeps its inode and
// size, then gets a later modification time, so the identity differs. A version younger than that
// is read again at every call until it is old enough.
bool RefreshCopy(CachedProfile& entry, ResolvedPath& host, struct stat& info, DWORD& error) {
    timespec now{};
    clock_gettime(CLOCK_REALTIME_COARSE, &now);
    const UINT codePage = GetACP();
    if (!StatHostFile(host, info, error)) {
        entry.valid = false;
        return false;
    }
    FileIdentity current = IdentityOf(info);
    if (entry.valid && entry.trusted && entry.identity == current && entry.codePage == codePage) return true;
    std::string bytes;
    if (!ReadHostFile(host, bytes, current, error)) {
        entry.valid = false;
        return false;
    }
    entry.profile = DecodeProfile(bytes);
    entry.identity = current;
    entry.codePage = codePage;
    entry.trusted = TimeBefore(current.modified, now);
    entry.valid = true;
    return true;
}

// The attributes a rewrite keeps: the new file is a new host entry, so they are set on it again.
constexpr DWORD kKeptAttributes = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;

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

std::string EncodeProfile(LoadedProfile& profile, bool* exact) {
    const bool utf16 = profile.encoding == TextEncoding::Utf16Le;
    const UINT codePage = GetACP();
    const std::string lineEnd = utf16 ? std::string("\r\0\n\0", 4) : std::string("\r\n");
    size_t total = utf16 ? 2 : 0;
    if (exact) *exact = true;
    profile.document.ForEachLine([&](ProfileLine& line) {
        if (line.bytes.empty() && !line.text.empty()) {
            line.bytes = utf16 ? Utf16LeBytes(line.text) : EncodeText(line.text, codePage);
            if (exact && !utf16 && DecodeText(line.bytes, codePage) != line.text) *exact = false;
        }
        total += line.bytes.size() + lineEnd.size();
    });
    std::string bytes;
    bytes.reserve(total);
    if (utf16) bytes = kUtf16Mark;
    profile.document.ForEachLine([&](const ProfileLine& line) {
        bytes += line.bytes;
        bytes += lineEnd;
    });
    return bytes;
}

bool ReadProfile(const WCHAR* windowsPath, const std::function<void(const LoadedProfile&)>& read, DWORD& error) {
    ResolvedPath host;
    if (!ResolveProfilePath(windowsPath, host, Creation::No, error)) return false;
    if ((error = CheckObjectAccess(host, FILE_READ_DATA)) != 0) return false;
    std::shared_ptr<CachedProfile> entry = CachedProfileOf(CacheKeyOf(host));
    const std::lock_guard<std::mutex> hold(entry->lock);
    struct stat info {};
    if (!RefreshCopy(*entry, host, info, error)) return false;
    read(entry->profile);
    return true;
}

bool ProfileAlreadyHolds(const WCHAR* windowsPath, const std::function<bool(const ProfileDocument&)>& holds) {
    ResolvedPath host;
    DWORD error = 0;
    if (!ResolveProfilePath(windowsPath, host, Creation::No, error)) return false;
    std::shared_ptr<CachedProfile> entry = CachedProfileOf(CacheKeyOf(host));
    const std::lock_guard<std::mutex> hold(entry->lock);
    struct stat info {};
    // A read-only file refuses the write even when nothing would change: UpdateProfile says so.
    if (!RefreshCopy(*entry, host, info, error)) return false;
    if (ReadAttributes(EntryRef{host.Folder(), host.Name()}, info) & FILE_ATTRIBUTE_READONLY) return false;
    return holds(entry->profile.document);
}

bool UpdateProfile(const WCHAR* windowsPath, const std::function<bool(ProfileDocument&)>& change, DWORD& error) {
    // Creation::May holds the machine's name lock while the file may still be created, so that no
    // other spelling of its name is created meanwhile.
    ResolvedPath host;
    if (!ResolveProfilePath(windowsPath, host, Creation::May, error)) return false;
    ExclusiveFileLock lock(LockPath(host));
    if (!lock.Held()) {
        error = WindowsErrorFromErrno(lock.Error());
        return false;
    }
    std::shared_ptr<CachedProfile> entry = CachedProfileOf(CacheKeyOf(host));
    const std::lock_guard<std::mutex> hold(entry->lock);
    struct stat info {};
    const bool exists = RefreshCopy(*entry, host, info, error);
    DWORD attributes = 0;
    if (exists) {
        attributes = ReadAttributes(EntryRef{host.Folder(), host.Name()}, info);
        if (attributes & FILE_ATTRIBUTE_READONLY) {
            error = ERROR_ACCESS_DENIED;
            return false;
        }
    } else if (error != ERROR_FILE_NOT_FOUND) {
        return false;  // also ERROR_PATH_NOT_FOUND for a missing folder
    } else {
        entry->profile = LoadedProfile{};
    }
    const FileIdentity previous = entry->identity;
    entry->valid = false;  // until the file holds what the copy holds
    if (!change(entry->profile.document)) {
        entry->valid = exists;
        return true;
    }
    if ((error = CheckRewriteAccess(host)) != 0) return false;
    FileIdentity written;
    bool exact = true;
    const std::string bytes = EncodeProfile(entry->profile, &exact);
    if (!WriteBeside(host, bytes, exists ? &previous : nullptr, attributes & kKeptAttributes, written, error)) {
        return false;
    }
    entry->identity = written;
    entry->codePage = GetACP();
    // This process wrote this version under the file's lock; a character the code page lacks was
    // written as the default character, so such a copy is read back from the file.
    entry->trusted = exact;
    entry->valid = true;
    return true;
}

}  // namespace tavl::platform::profile
