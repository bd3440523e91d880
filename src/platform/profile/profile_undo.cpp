// The undo record of an INI file's in-place tail write: written before the tail, cleared after, and
// played back by the next holder of the file's lock when a writer died in between.
#include "profile/profile_undo.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "files/file_descriptor.h"

namespace tavl::platform::profile {
namespace {

constexpr char kUndoMagic[8] = {'T', 'A', 'V', 'L', 'P', 'U', 'N', '1'};
// The hash starts at the device field. The magic, the total size at 8 and the hash itself at 16
// lie before it, since a hash cannot cover its own bytes.
constexpr size_t kHashedFrom = 24;
// An old tail longer than this is never recorded: such writes go to a new file instead.
constexpr uint64_t kMaxUndoTail = 64u << 20;

// Writes every byte at offset, retrying short and interrupted writes.
bool WriteAllAt(int fd, const std::string& bytes, uint64_t offset) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t wrote = pwrite(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(offset + done));
        if (wrote < 0 && errno == EINTR) continue;
        // A write of zero bytes counts as failure too, as repeating it might never end.
        if (wrote <= 0) return false;
        done += static_cast<size_t>(wrote);
    }
    return true;
}

uint64_t Fnv1a(const char* bytes, size_t size) {
    uint64_t hash = 1469598103934665603ull;
    // The cast to unsigned char keeps bytes of 0x80 and above from being sign-extended, so the
    // result does not depend on whether char is signed.
    for (size_t i = 0; i < size; ++i) hash = (hash ^ static_cast<unsigned char>(bytes[i])) * 1099511628211ull;
    return hash;
}

// Stores value with the low byte first, over eight bytes that must already exist: the string is
// not grown. For example, 0x0102 at 8 puts 02 at 8, 01 at 9 and zeros up to 15.
void PutU64(std::string& out, size_t at, uint64_t value) {
    for (int i = 0; i < 8; ++i) out[at + static_cast<size_t>(i)] = static_cast<char>(value >> (8 * i));
}

uint64_t GetU64(const std::string& in, size_t at) {
    uint64_t value = 0;
    for (int i = 0; i < 8; ++i) value |= static_cast<uint64_t>(static_cast<unsigned char>(in[at + static_cast<size_t>(i)])) << (8 * i);
    return value;
}

// What is needed to restore a file after a partial tail write. Device and inode tie the record to
// one file, oldTail holds the bytes from offset up to oldSize, and newSize with newModified
// describe the file once the write is complete.
struct UndoRecord {
    uint64_t device = 0;
    uint64_t inode = 0;
    uint64_t oldSize = 0;
    uint64_t offset = 0;
    uint64_t newSize = 0;
    timespec newModified{};
    std::string oldTail;
};

// Lays out the header at fixed positions that ReadUndo repeats, followed by the old tail. The
// fields reach up to byte 79, so kUndoHeaderSize must be at least 80.
std::string EncodeUndo(const UndoRecord& record) {
    std::string bytes(kUndoHeaderSize, '\0');
    std::memcpy(bytes.data(), kUndoMagic, sizeof kUndoMagic);
    PutU64(bytes, 8, kUndoHeaderSize + record.oldTail.size());
    PutU64(bytes, 24, record.device);
    PutU64(bytes, 32, record.inode);
    PutU64(bytes, 40, record.oldSize);
    PutU64(bytes, 48, record.offset);
    PutU64(bytes, 56, record.newSize);
    PutU64(bytes, 64, static_cast<uint64_t>(record.newModified.tv_sec));
    PutU64(bytes, 72, static_cast<uint64_t>(record.newModified.tv_nsec));
    bytes += record.oldTail;
    // Computed once the tail is appended and all other fields are set, because it covers both.
    PutU64(bytes, 16, Fnv1a(bytes.data() + kHashedFrom, bytes.size() - kHashedFrom));
    return bytes;
}

// The record on fd; false when there is none or it is not whole.
bool ReadUndo(int fd, UndoRecord& record) {
    std::string header(kUndoHeaderSize, '\0');
    if (fd < 0 || pread(fd, header.data(), header.size(), 0) != static_cast<ssize_t>(header.size()) ||
        std::memcmp(header.data(), kUndoMagic, sizeof kUndoMagic) != 0) {
        return false;
    }
    const uint64_t size = GetU64(header, 8);
    // The size is not yet verified by the hash, so it is bounded before it decides how much memory
    // is allocated. The first test also keeps the subtraction from wrapping.
    if (size < kUndoHeaderSize || size - kUndoHeaderSize > kMaxUndoTail) return false;
    std::string bytes = header;
    bytes.resize(size);
    const size_t rest = size - kUndoHeaderSize;
    if (rest > 0 && pread(fd, bytes.data() + kUndoHeaderSize, rest, kUndoHeaderSize) != static_cast<ssize_t>(rest)) return false;
    // A record whose writer died halfway normally fails here, since its bytes do not match the
    // stored hash.
    if (GetU64(bytes, 16) != Fnv1a(bytes.data() + kHashedFrom, bytes.size() - kHashedFrom)) return false;
    record.device = GetU64(bytes, 24);
    record.inode = GetU64(bytes, 32);
    record.oldSize = GetU64(bytes, 40);
    record.offset = GetU64(bytes, 48);
    record.newSize = GetU64(bytes, 56);
    record.newModified = {static_cast<time_t>(GetU64(bytes, 64)), static_cast<long>(GetU64(bytes, 72))};
    record.oldTail = bytes.substr(kUndoHeaderSize);
    // The tail must reach exactly to the old end: offset 1000 with 200 saved bytes needs an old
    // size of 1200.
    return record.offset + record.oldTail.size() == record.oldSize;
}

// Zeroing the magic is enough, because ReadUndo and HasUndoRecord both test it first; the
// remaining bytes stay until the next record overwrites them.
bool ClearUndo(int fd) {
    static const char zeros[sizeof kUndoMagic] = {};
    return pwrite(fd, zeros, sizeof zeros, 0) == static_cast<ssize_t>(sizeof zeros);
}

// Puts the old tail back into the file open as fd.
bool PutBack(int fd, const UndoRecord& record) {
    // Writing the tail regrows a file that was cut short, and the truncation removes what a longer
    // new tail added. Both steps give the same result when repeated, so an interrupted restore can
    // be run again.
    return WriteAllAt(fd, record.oldTail, record.offset) && ftruncate(fd, static_cast<off_t>(record.oldSize)) == 0;
}

}  // namespace

// Looks at the magic alone, so it is also true for a torn record that ReadUndo rejects.
bool HasUndoRecord(int undoFd) {
    char magic[sizeof kUndoMagic];
    return undoFd >= 0 && pread(undoFd, magic, sizeof magic, 0) == static_cast<ssize_t>(sizeof magic) &&
           std::memcmp(magic, kUndoMagic, sizeof magic) == 0;
}

// Replaces everything from offset to the end of the file with tail. The old bytes go to undoFd
// first, so that UndoUnfinishedWrite can restore them if this process dies midway. On false, errno
// is kept for the caller.
bool WriteTailInPlace(int fd, const struct stat& info, int undoFd, size_t offset, const std::string& tail,
                      const timespec& newModified) {
    UndoRecord record;
    record.device = info.st_dev;
    record.inode = info.st_ino;
    record.oldSize = static_cast<uint64_t>(info.st_size);
    record.offset = offset;
    // With an old size of 1200, offset 1000 and a tail of 150 bytes, the new size is 1150 and 200
    // old bytes are saved.
    record.newSize = offset + tail.size();
    record.newModified = newModified;
    // The first test must precede the subtraction, which would wrap for an offset beyond the end.
    if (record.offset > record.oldSize || record.oldSize - record.offset > kMaxUndoTail) {
        errno = EINVAL;
        return false;
    }
    record.oldTail.resize(record.oldSize - record.offset);
    if (!record.oldTail.empty() &&
        pread(fd, record.oldTail.data(), record.oldTail.size(), static_cast<off_t>(offset)) != static_cast<ssize_t>(record.oldTail.size())) {
        return false;
    }
    // The whole record is written before the file is touched; if this fails, the file still has
    // its old content.
    if (!WriteAllAt(undoFd, EncodeUndo(record), 0)) return false;
    const timespec times[2] = {{0, UTIME_OMIT}, newModified};
    // The modification time is set last because writing and truncating change it. Together with
    // the size it marks the write as complete for UndoUnfinishedWrite. Truncation is needed only
    // when the file shrinks.
    const bool written = WriteAllAt(fd, tail, offset) &&
                         (record.newSize >= record.oldSize || ftruncate(fd, static_cast<off_t>(record.newSize)) == 0) &&
                         futimens(fd, times) == 0;
    if (!written) {
        const int error = errno;
        // The record is cleared only after the old tail is back; otherwise it stays for
        // UndoUnfinishedWrite to play back.
        if (PutBack(fd, record)) ClearUndo(undoFd);
        errno = error;
        return false;
    }
    // If the process dies just before this, the record remains, but size and time match and the
    // new content is kept.
    ClearUndo(undoFd);
    return true;
}

// Must run under the file's lock, or it could take a write still in progress for an abandoned one
// and roll it back.
void UndoUnfinishedWrite(int undoFd, int folder, const char* name) {
    UndoRecord record;
    if (!ReadUndo(undoFd, record)) {
        if (HasUndoRecord(undoFd)) ClearUndo(undoFd);  // a record torn while it was written: the file was not touched yet
        return;
    }
    UniqueFd fd(openat(folder, name, O_WRONLY | O_NOFOLLOW | O_CLOEXEC));
    struct stat info {};
    // A file renamed over the old one has another inode, so the saved tail does not belong to it
    // and the record is just dropped.
    if (fd.Valid() && fstat(fd.Get(), &info) == 0 && info.st_dev == record.device && info.st_ino == record.inode) {
        // Size alone would not do: a new tail as long as the old one leaves the size equal even
        // when only half of it was written.
        const bool finished = static_cast<uint64_t>(info.st_size) == record.newSize &&
                              info.st_mtim.tv_sec == record.newModified.tv_sec &&
                              info.st_mtim.tv_nsec == record.newModified.tv_nsec;
        if (!finished && !PutBack(fd.Get(), record)) return;  // the record stays for the next try
    }
    ClearUndo(undoFd);
}

}  // namespace tavl::platform::profile
