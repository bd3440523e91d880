// Writing an INI file's tail in place, undoably. A change that touches only the file's last bytes
// (a key added to the last section, the common case of a growing file) rewrites those bytes in the
// file itself instead of writing the whole file beside it. Before it does, the writer records in the
// file's undo record (beside the file's lock, under the machine's locks folder) what the tail held;
// when the write is done, it clears the record. A writer killed half-way leaves the record, and the
// next profile call on the file, which takes the file's lock, puts the old tail back first.
//
// Undo record layout (little-endian), valid only when whole and its hash matches:
//   "TAVLPUN1" (8 bytes), record size (u64), FNV-1a hash of everything after the hash (u64),
//   device (u64), inode (u64), old size (u64), tail offset (u64), new size (u64),
//   new modification time seconds (i64) and nanoseconds (i64), then the old tail's bytes.
#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <string>

namespace tavl::platform::profile {

inline constexpr size_t kUndoHeaderSize = 80;

// One in-place write of the file open as fd (described by info): the bytes from offset on become
// tail, the file's size offset + tail.size(), and its modification time newModified. The undo
// record is written to undoFd first and cleared after. False with errno set when a step fails; the
// file is then put back as it was when that can be done.
bool WriteTailInPlace(int fd, const struct stat& info, int undoFd, size_t offset, const std::string& tail,
                      const timespec& newModified);

// Puts back the file named by folder and name when the record on undoFd describes a write of it
// that did not finish, then clears the record. Called with the file's lock held.
void UndoUnfinishedWrite(int undoFd, int folder, const char* name);

// Whether undoFd holds a record (a write of the file may not have finished).
bool HasUndoRecord(int undoFd);

}  // namespace tavl::platform::profile
