// Host-side file helpers of the layer: whole reads and writes of a descriptor, and lock files that
// serialise a change across the processes of a machine.
#pragma once

#include <string>

#include "files/file_descriptor.h"

namespace tavl::platform {

// Reads from the descriptor's position to its end; false on a read error.
bool ReadAllBytes(int fd, std::string& bytes);
// Writes every byte, retrying short and interrupted writes; false on a write error.
bool WriteAllBytes(int fd, const char* data, size_t size);
inline bool WriteAllBytes(int fd, const std::string& bytes) { return WriteAllBytes(fd, bytes.data(), bytes.size()); }
// Writes the bytes to a file of this thread's own beside path and renames it over path, so that a
// reader finds the old file or the new one whole, also when this process is killed meanwhile; a
// failure leaves no file of its own behind. False, with errno, when it fails.
bool ReplaceWholeFile(const std::string& path, const std::string& bytes);
// As ReplaceWholeFile, first removing the files writers of path killed before their rename left
// beside it. The folder is read for them, so this is for the machine's own few files written
// seldom (machine.ini, the spooler's record of what it ran), not for the per-file indexes a busy
// machine writes.
bool ReplaceWholeFileClearingLeftovers(const std::string& path, const std::string& bytes);

// How a lock file is held: by one holder alone, or by any number of holders while nobody holds it
// alone.
enum class LockMode { Exclusive, Shared };

// Holds a flock on a lock file (created, with its folder, when missing) while it lives. Each holder
// opens the file itself, so threads of one process exclude each other too. Letting it go keeps errno.
class FileLock {
public:
    FileLock(const std::string& path, LockMode mode);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    bool Held() const { return fd_.Valid(); }
    // The lock file's descriptor while held (-1 otherwise), for a small record kept in the file.
    int Descriptor() const { return fd_.Get(); }
    // The errno of the failed open or lock; 0 while held.
    int Error() const { return error_; }

private:
    UniqueFd fd_;
    int error_ = 0;
};

// A lock file held by one holder at a time.
class ExclusiveFileLock : public FileLock {
public:
    explicit ExclusiveFileLock(const std::string& path) : FileLock(path, LockMode::Exclusive) {}
};

}  // namespace tavl::platform
