// One-byte open-file-description locks over fcntl(F_OFD_*).
#include "byte_locks.h"

#include <fcntl.h>

#include <cerrno>

namespace tavl::platform {
namespace {

struct flock ByteRange(short type, off_t byte) {
    // Zeroed because the F_OFD commands require l_pid to be 0.
    struct flock range {};
    range.l_type = type;
    range.l_whence = SEEK_SET;
    range.l_start = byte;
    range.l_len = 1;
    return range;
}

}  // namespace

bool LockByte(int fd, short type, off_t byte, bool wait) {
    struct flock lock = ByteRange(type, byte);
    while (fcntl(fd, wait ? F_OFD_SETLKW : F_OFD_SETLK, &lock) != 0) {
        // An interrupting signal only restarts the call; without wait, a conflicting lock fails at
        // once.
        if (errno != EINTR) return false;
    }
    return true;
}

bool IsByteLockedElsewhere(int fd, off_t byte) {
    // A write probe conflicts with read and write locks alike, but not with those of fd's own open
    // file description.
    struct flock probe = ByteRange(F_WRLCK, byte);
    return fcntl(fd, F_OFD_GETLK, &probe) == 0 && probe.l_type != F_UNLCK;
}

}  // namespace tavl::platform
