// The job file: opened without waiting (O_NONBLOCK), checked to be a regular file by the descriptor
// that is read (no gap between the check and the read), then read to its end.
#include "job_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "host_file_descriptor.h"

namespace tavl::decoder {
namespace {

using FileDescriptor = tools::HostFileDescriptor;

}  // namespace

JobFileResult ReadJobFile(const std::string& path, const std::function<bool(std::string_view)>& consume,
                          std::string& why, uint64_t& total) {
    total = 0;
    const FileDescriptor file(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (file.Get() < 0) {
        why = std::string("cannot open the file: ") + std::strerror(errno);
        return JobFileResult::Refused;
    }
    struct stat status {};
    if (fstat(file.Get(), &status) != 0 || !S_ISREG(status.st_mode)) {
        why = "not a regular file";
        return JobFileResult::Refused;
    }
    // A regular file never makes a read wait; the flag is dropped all the same.
    const int flags = fcntl(file.Get(), F_GETFL);
    if (flags >= 0) fcntl(file.Get(), F_SETFL, flags & ~O_NONBLOCK);
    std::vector<char> piece(kJobFilePieceBytes);
    for (;;) {
        const ssize_t got = read(file.Get(), piece.data(), piece.size());
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            why = std::string("cannot read the file: ") + std::strerror(errno);
            return JobFileResult::Failed;
        }
        if (got == 0) return JobFileResult::Read;
        total += static_cast<uint64_t>(got);
        if (!consume(std::string_view(piece.data(), static_cast<size_t>(got)))) return JobFileResult::Stopped;
    }
}

}  // namespace tavl::decoder
