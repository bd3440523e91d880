// Host-side file helpers of the layer: whole reads and writes, and lock files.
#include "machine/host_file_io.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>
#include <vector>

namespace tavl::platform {

bool ReadAllBytes(int fd, std::string& bytes) {
    char block[65536];
    for (;;) {
        const ssize_t got = ::read(fd, block, sizeof block);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return false;
        if (got == 0) return true;
        bytes.append(block, static_cast<size_t>(got));
    }
}

bool WriteAllBytes(int fd, const char* data, size_t size) {
    size_t done = 0;
    while (done < size) {
        const ssize_t put = ::write(fd, data + done, size - done);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) return false;
        done += static_cast<size_t>(put);
    }
    return true;
}

namespace {

// Whether entry names one of ReplaceWholeFile's temporary files of the file name:
// "<name>.<process>-<thread>.tmp"; the writer's process id goes to writer.
bool IsTemporaryOf(const std::string& entry, const std::string& name, pid_t& writer) {
    constexpr std::string_view kEnd = ".tmp";
    if (entry.size() <= name.size() + 1 + kEnd.size() || entry.compare(0, name.size(), name) != 0 ||
        entry[name.size()] != '.' || entry.compare(entry.size() - kEnd.size(), kEnd.size(), kEnd) != 0) {
        return false;
    }
    const std::string ids = entry.substr(name.size() + 1, entry.size() - name.size() - 1 - kEnd.size());
    const size_t dash = ids.find('-');
    if (dash == 0 || dash == std::string::npos || dash + 1 == ids.size() || dash > 9) return false;
    for (size_t i = 0; i < ids.size(); ++i) {
        if (i != dash && (ids[i] < '0' || ids[i] > '9')) return false;
    }
    writer = static_cast<pid_t>(std::stol(ids.substr(0, dash)));
    return true;
}

// Removes the temporary files that writers of path killed before their rename left beside it (the
// next run of a killed setup finds machine.ini's). One is a dead writer's when its process is gone
// and its lock, which a live writer holds from just after the file's creation until its rename, can
// be taken: a process of the same number started since, or a writer between the two, keeps its file.
void RemoveLeftTemporaries(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos || slash + 1 == path.size()) return;
    const std::string folder = path.substr(0, slash + 1);
    const std::string name = path.substr(slash + 1);
    DIR* entries = opendir(folder.c_str());
    if (!entries) return;
    std::vector<std::string> left;
    while (const dirent* entry = readdir(entries)) {
        pid_t writer = 0;
        if (IsTemporaryOf(entry->d_name, name, writer) && writer != getpid() && kill(writer, 0) != 0 && errno == ESRCH) {
            left.emplace_back(folder + entry->d_name);
        }
    }
    closedir(entries);
    for (const std::string& temporary : left) {
        UniqueFd fd(::open(temporary.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        if (fd.Valid() && ::flock(fd.Get(), LOCK_EX | LOCK_NB) == 0) ::unlink(temporary.c_str());
    }
}

}  // namespace

bool ReplaceWholeFileClearingLeftovers(const std::string& path, const std::string& bytes) {
    RemoveLeftTemporaries(path);
    return ReplaceWholeFile(path, bytes);
}

bool ReplaceWholeFile(const std::string& path, const std::string& bytes) {
    // A name of this thread's own: writers at once never write into one file.
    const std::string temporary = path + "." + std::to_string(getpid()) + "-" + std::to_string(gettid()) + ".tmp";
    UniqueFd fd(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644));
    if (!fd.Valid()) return false;
    // Held until the file is renamed (the descriptor closes after): a writer's file is never taken
    // for a dead writer's.
    ::flock(fd.Get(), LOCK_EX);
    if (WriteAllBytes(fd.Get(), bytes) && ::rename(temporary.c_str(), path.c_str()) == 0) return true;
    const int error = errno;
    ::unlink(temporary.c_str());
    errno = error;
    return false;
}

FileLock::FileLock(const std::string& path, LockMode mode) {
    fd_ = UniqueFd(::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644));
    const size_t slash = path.find_last_of('/');
    if (!fd_.Valid() && errno == ENOENT && slash != std::string::npos && slash > 0) {
        ::mkdir(path.substr(0, slash).c_str(), 0755);  // the folder, made on first use
        fd_ = UniqueFd(::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644));
    }
    if (!fd_.Valid()) {
        error_ = errno;
        return;
    }
    while (::flock(fd_.Get(), mode == LockMode::Shared ? LOCK_SH : LOCK_EX) != 0) {
        if (errno != EINTR) {
            error_ = errno;
            fd_.Reset();
            return;
        }
    }
}

FileLock::~FileLock() {
    const int error = errno;  // a caller's failure stays readable after the lock is let go
    if (fd_.Valid()) ::flock(fd_.Get(), LOCK_UN);
    fd_.Reset();
    errno = error;
}

}  // namespace tavl::platform
