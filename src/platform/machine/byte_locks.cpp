// Open-file-description locks on bytes over fcntl(F_OFD_*).
#include "machine/byte_locks.h"

#include <fcntl.h>

#include <cerrno>

namespace tavl::platform {
namespace {

struct flock ByteRange(short type, off_t start, off_t count) {
    // The braces zero l_pid too, which the F_OFD_* commands require: the host refuses any other
    // value with EINVAL.
    struct flock range {};
    range.l_type = type;
    range.l_whence = SEEK_SET;
    range.l_start = start;
    range.l_len = count;
    return range;
}

}  // namespace

bool LockBytes(int fd, short type, off_t start, off_t count, bool wait) {
    struct flock lock = ByteRange(type, start, count);
    while (fcntl(fd, wait ? F_OFD_SETLKW : F_OFD_SETLK, &lock) != 0) {
        // A signal can interrupt the wait, so only EINTR tries again; a conflicting lock met
        // without wait ends here as false.
        if (errno != EINTR) return false;
    }
    return true;
}

bool LockByte(int fd, short type, off_t byte, bool wait) { return LockBytes(fd, type, byte, 1, wait); }

bool AreBytesLockedElsewhere(int fd, off_t start, off_t count) {
    // An exclusive probe conflicts with shared and exclusive locks alike, but not with those held
    // through fd's own open file description.
    struct flock probe = ByteRange(F_WRLCK, start, count);
    // The host sets l_type to F_UNLCK when nothing conflicts; a failed query also reads as not
    // locked.
    return fcntl(fd, F_OFD_GETLK, &probe) == 0 && probe.l_type != F_UNLCK;
}

bool IsByteLockedElsewhere(int fd, off_t byte) { return AreBytesLockedElsewhere(fd, byte, 1); }

}  // namespace tavl::platform
