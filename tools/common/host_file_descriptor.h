// A host file descriptor owned by one object and closed with it, for the tools that read host files.
#pragma once

#include <unistd.h>

namespace tavl::tools {

class HostFileDescriptor {
public:
    explicit HostFileDescriptor(int fd) : fd_(fd) {}
    ~HostFileDescriptor() {
        if (fd_ >= 0) close(fd_);
    }
    HostFileDescriptor(const HostFileDescriptor&) = delete;
    HostFileDescriptor& operator=(const HostFileDescriptor&) = delete;
    int Get() const { return fd_; }

private:
    int fd_;
};

}  // namespace tavl::tools
