// Reading a description file for the summary (see description_input.h).
#include "description_input.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "host_file_descriptor.h"

namespace tavl::summary {
namespace {

constexpr char kTooLarge[] = "larger than 16 MiB, not a model description";

using FileDescriptor = tools::HostFileDescriptor;

}  // namespace

bool ReadDescriptionInput(const std::string& path, std::string& text, std::string& why) {
    const FileDescriptor file(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    struct stat info {};
    if (file.Get() < 0 || fstat(file.Get(), &info) != 0) {
        why = std::strerror(errno);
        return false;
    }
    if (S_ISDIR(info.st_mode)) {
        why = std::strerror(EISDIR);
        return false;
    }
    if (S_ISREG(info.st_mode) && static_cast<unsigned long long>(info.st_size) > kMaxDescriptionBytes) {
        why = kTooLarge;
        return false;
    }
    // Opened without waiting for a writer (a named pipe), read waiting as usual. Devices and pipes
    // have no size: the reading stops at the bound.
    fcntl(file.Get(), F_SETFL, fcntl(file.Get(), F_GETFL) & ~O_NONBLOCK);
    text.clear();
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t got = read(file.Get(), buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            why = std::strerror(errno);
            return false;
        }
        if (got == 0) break;
        if (text.size() + static_cast<size_t>(got) > kMaxDescriptionBytes) {
            why = kTooLarge;
            return false;
        }
        // A text description holds no zero byte; binary data is refused at its first block.
        if (std::memchr(buffer, 0, static_cast<size_t>(got))) {
            why = "binary data, not a model description";
            return false;
        }
        text.append(buffer, static_cast<size_t>(got));
    }
    return true;
}

}  // namespace tavl::summary
