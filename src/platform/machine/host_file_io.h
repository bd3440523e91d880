// Host-side file helpers of the layer: whole reads and writes of a descriptor, and an exclusive
// lock file that serialises one change across the processes of a machine.
#pragma once

#include <string>

#include "files/file_descriptor.h"

namespace tavl::platform {

// Reads from the descriptor's position to its end; false on a read error.
bool ReadAllBytes(int fd, std::string& bytes);
// Writes every byte, retrying short and interrupted writes; false on a write error.
bool WriteAllBytes(int fd, const char* data, size_t size);
inline bool WriteAllBytes(int fd, const std::string& bytes) { return WriteAllBytes(fd, bytes.data(), bytes.size()); }

// Holds an exclusive flock on a lock file (created, with its folder, when missing) while it lives.
class ExclusiveFileLock {
public:
    explicit ExclusiveFileLock(const std::string& path);
    ~ExclusiveFileLock();
    ExclusiveFileLock(const ExclusiveFileLock&) = delete;
    ExclusiveFileLock& operator=(const ExclusiveFileLock&) = delete;

    bool Held() const { return fd_.Valid(); }
    // The lock file's descriptor while held (-1 otherwise), for a small record kept in the file.
    int Descriptor() const { return fd_.Get(); }
    // The errno of the failed open or lock; 0 while held.
    int Error() const { return error_; }

private:
    UniqueFd fd_;
    int error_ = 0;
};

}  // namespace tavl::platform
