// Whole-file reads and rewrites at Windows paths. A rewrite holds the file's lock under
// <root>/locks, named for the folder's host identity and the case-folded name, so that every
// spelling of one file shares it; the new content goes to a temporary file in the same open folder
// and is renamed over the file there.
#include "files/file_update.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <vector>

#include "files/file_attributes.h"
#include "files/file_errors.h"
#include "machine/machine_state.h"
#include "machine/stored_write_watch.h"
#include "platform/machine/machine_control.h"
#include "platform/base/kernel32.h"
#include "platform/base/wide_string.h"
#include "security/security_objects.h"

namespace tavl::platform {
namespace {

constexpr int kTemporaryAttempts = 64;

// The lock file of the entry name in the open folder: one for every spelling of the name.
std::string LockPathOf(int folder, const std::string& name) {
    struct stat info {};
    fstat(folder, &info);
    uint64_t hash = 1469598103934665603ull;  // FNV-1a
    auto mix = [&](uint64_t value) { hash = (hash ^ value) * 1099511628211ull; };
    mix(info.st_dev);
    mix(info.st_ino);
    for (char16_t c : WideFromUtf8(name)) mix(WideFoldCase(c));
    char file[48];
    std::snprintf(file, sizeof file, "/locks/update-%016llx.lock", static_cast<unsigned long long>(hash));
    return RootFolder().append(file);
}

// A new temporary file ".~<name>.<random>" in the open folder, removed unless renamed into place.
class TemporaryFile {
public:
    TemporaryFile(int folder, const std::string& target) : folder_(folder) {
        for (int attempt = 0; attempt < kTemporaryAttempts && !fd_.Valid(); ++attempt) {
            unsigned random = 0;
            if (getrandom(&random, sizeof random, 0) != sizeof random) random ^= static_cast<unsigned>(getpid() + attempt);
            char suffix[16];
            std::snprintf(suffix, sizeof suffix, ".%08x", random);
            name_ = ".~" + target;
            name_ += suffix;
            fd_ = UniqueFd(::openat(folder, name_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644));
            if (!fd_.Valid() && errno != EEXIST) break;
        }
        if (!fd_.Valid()) name_.clear();
    }
    ~TemporaryFile() {
        fd_.Reset();
        if (!name_.empty()) ::unlinkat(folder_, name_.c_str(), 0);
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    int Fd() const { return fd_.Get(); }
    // Renames the file over target in the same folder; errno set on failure. (No fsync: it would
    // cost every write a disk flush, and surviving a host power cut is not what an emulated machine
    // promises.)
    bool Commit(const std::string& target) {
        fd_.Reset();
        const ReplacementsHeld replacing(LockMode::Shared);
        if (::renameat(folder_, name_.c_str(), folder_, target.c_str()) != 0) return false;
        name_.clear();
        return true;
    }

private:
    int folder_;
    std::string name_;
    UniqueFd fd_;
};

// Whether an entry's name is one of TemporaryFile's for target: ".~<target>.<8 hex digits>".
bool IsTemporaryOf(const std::string& entry, const std::string& target) {
    const std::string prefix = ".~" + target + ".";
    if (entry.size() != prefix.size() + 8 || entry.compare(0, prefix.size(), prefix) != 0) return false;
    for (size_t i = prefix.size(); i < entry.size(); ++i) {
        if (!std::isxdigit(static_cast<unsigned char>(entry[i]))) return false;
    }
    return true;
}

// Removes the temporary files writers of target killed before their rename left in the open folder.
// Under target's lock: a live writer holds it while its temporary file exists, so every one found is
// a dead writer's.
void RemoveLeftTemporaries(int folder, const std::string& target) {
    const int listing = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listing < 0) return;
    DIR* entries = fdopendir(listing);
    if (!entries) {
        ::close(listing);
        return;
    }
    std::vector<std::string> left;
    while (const dirent* entry = readdir(entries)) {
        if (IsTemporaryOf(entry->d_name, target)) left.emplace_back(entry->d_name);
    }
    closedir(entries);
    for (const std::string& name : left) ::unlinkat(folder, name.c_str(), 0);
}

}  // namespace

DWORD ReadFileAt(LPCWSTR windowsPath, std::string& bytes) {
    ResolvedPath resolved;
    if (DWORD error = ResolvePath(windowsPath, resolved, FinalLink::Follow)) return error;
    UniqueFd fd;
    struct stat info {};
    if (DWORD error = OpenRegularFile(resolved, O_RDONLY, fd, info)) return error;
    return ReadAllBytes(fd.Get(), bytes) ? 0 : WindowsErrorFromErrno(errno);
}

DWORD FileUpdate::Begin(LPCWSTR windowsPath) {
    if (DWORD error = ResolvePath(windowsPath, resolved_, FinalLink::Follow, Creation::May)) return error;
    lock_ = std::make_unique<ExclusiveFileLock>(LockPathOf(resolved_.Folder(), resolved_.name));
    if (!lock_->Held()) return WindowsErrorFromErrno(lock_->Error());
    RefreshEntry(resolved_);  // another writer may have replaced it while this one waited
    return 0;
}

DWORD FileUpdate::Read(std::string& bytes, DWORD& attributes) {
    UniqueFd fd;
    struct stat info {};
    if (DWORD error = OpenRegularFile(resolved_, O_RDONLY, fd, info)) return error;
    attributes = ReadAttributes({fd.Get()}, info);
    return ReadAllBytes(fd.Get(), bytes) ? 0 : WindowsErrorFromErrno(errno);
}

DWORD FileUpdate::Replace(const std::string& bytes, DWORD attributes, bool executable) {
    // The writer rewrites the file's bytes or adds it to its folder, which its user must be let do.
    if (DWORD error = CheckRewriteAccess(resolved_)) return error;
    RemoveLeftTemporaries(resolved_.Folder(), resolved_.name);
    TemporaryFile temporary(resolved_.Folder(), resolved_.name);
    struct stat info {};
    if (temporary.Fd() < 0 || !WriteAllBytes(temporary.Fd(), bytes) ||
        fchmod(temporary.Fd(), executable ? 0755 : 0644) != 0 ||
        fstat(temporary.Fd(), &info) != 0) {
        return WindowsErrorFromErrno(errno);
    }
    if ((attributes & kStorableAttributes) && !WriteAttributes({temporary.Fd()}, info, attributes)) {
        return WindowsErrorFromErrno(errno);
    }
    const bool replaces = resolved_.exists;
    const struct stat replaced = resolved_.info;
    if (!temporary.Commit(resolved_.name)) return WindowsErrorFromErrno(errno);
    if (replaces) ForgetAttributes(replaced);  // what the layer kept for the file it replaced
    RefreshEntry(resolved_);
    return 0;
}

}  // namespace tavl::platform

namespace tavl::machine {

bool PutWholeFile(const std::u16string& windowsPath, const std::string& bytes, bool executable) {
    platform::FileUpdate update;
    DWORD error = update.Begin(windowsPath.c_str());
    if (error == 0) error = update.Replace(bytes, 0, executable);
    if (error != 0) {
        SetLastError(error);
        return false;
    }
    platform::ReportStoredWrite(windowsPath);
    return true;
}

}  // namespace tavl::machine
