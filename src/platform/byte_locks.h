// One-byte open-file-description locks: held per open descriptor, seen across processes, and gone
// with the descriptor (also when its process dies).
#pragma once

#include <sys/types.h>

namespace tavl::platform {

// Sets a shared (F_RDLCK) or exclusive (F_WRLCK) lock on one byte of the open file, or clears it
// (F_UNLCK); with wait, waits while another open file holds a conflicting lock. False when refused.
bool LockByte(int fd, short type, off_t byte, bool wait);

// True when another open file (of any process) holds a lock on the byte.
bool IsByteLockedElsewhere(int fd, off_t byte);

}  // namespace tavl::platform
