// Host-side file helpers of the layer: whole reads and writes, and lock files.
#include "machine/host_file_io.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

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

bool ReplaceWholeFile(const std::string& path, const std::string& bytes) {
    // A name of this thread's own: writers at once never write into one file.
    const std::string temporary = path + "." + std::to_string(getpid()) + "-" + std::to_string(gettid()) + ".tmp";
    UniqueFd fd(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644));
    if (!fd.Valid()) return false;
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
