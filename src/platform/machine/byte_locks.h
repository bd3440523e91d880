// Open-file-description locks on bytes: held per open descriptor, seen across processes, and gone
// with the descriptor (also when its process dies).
#pragma once

#include <sys/types.h>

namespace tavl::platform {

// Sets a shared (F_RDLCK) or exclusive (F_WRLCK) lock on one byte of the open file, or clears it
// (F_UNLCK); with wait, waits while another open file holds a conflicting lock. False when refused.
bool LockByte(int fd, short type, off_t byte, bool wait);
// The same for count bytes from start, in one host call.
bool LockBytes(int fd, short type, off_t start, off_t count, bool wait);

// True when another open file (of any process) holds a lock on the byte, or on any of count bytes
// from start.
bool IsByteLockedElsewhere(int fd, off_t byte);
bool AreBytesLockedElsewhere(int fd, off_t start, off_t count);

}  // namespace tavl::platform
