// Conversion between Windows FILETIME values and host timestamps.
#include "files/file_times.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cstdint>
#include <limits>

namespace tavl::platform {
namespace {

// Both directions go through one 64-bit count of 100 ns ticks since 1601, shifted by the seconds
// between the epochs, and entry times read with statx take the same path to FILETIME.
constexpr int64_t kTicksPerSecond = 10'000'000;
constexpr int64_t kSecondsFrom1601To1970 = 11'644'473'600;

uint64_t Ticks(const FILETIME& time) {
    // Widened before the shift, since shifting a 32-bit value by 32 is undefined.
    return (static_cast<uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
}

}  // namespace

FILETIME FileTimeFromHost(const timespec& time) {
    int64_t seconds = static_cast<int64_t>(time.tv_sec) + kSecondsFrom1601To1970;
    // Must come before the cast below, which would turn a negative count into a huge one.
    if (seconds < 0) return FILETIME{0, 0};  // before 1601: the earliest FILETIME
    uint64_t ticks = static_cast<uint64_t>(seconds) * kTicksPerSecond + static_cast<uint64_t>(time.tv_nsec) / 100;
    return FILETIME{static_cast<DWORD>(ticks & 0xFFFFFFFFu), static_cast<DWORD>(ticks >> 32)};
}

bool HostTimeFromFileTime(const FILETIME& time, timespec& host) {
    uint64_t ticks = Ticks(time);
    // Dividing before the epoch shift rounds down even before 1970, so tv_nsec is never negative:
    // half a second before 1970 gives tv_sec -1 and tv_nsec 500,000,000.
    int64_t seconds = static_cast<int64_t>(ticks / kTicksPerSecond) - kSecondsFrom1601To1970;
    // Can only fail where time_t is narrower than 64 bits; host is then left untouched.
    if (seconds > std::numeric_limits<time_t>::max() || seconds < std::numeric_limits<time_t>::min()) return false;
    host.tv_sec = static_cast<time_t>(seconds);
    host.tv_nsec = static_cast<long>(ticks % kTicksPerSecond) * 100;
    return true;
}

bool IsFileTimeLeftAlone(const FILETIME* time) {
    return time == nullptr || Ticks(*time) == 0 || Ticks(*time) == ~uint64_t{0};
}

bool ReadEntryTimes(int fd, const char* path, EntryTimes& times) {
    struct statx info {};
    const bool named = path && *path;
    // With AT_EMPTY_PATH the empty path makes statx describe the descriptor itself.
    int result = statx(fd >= 0 ? fd : AT_FDCWD, named ? path : "", named ? AT_SYMLINK_NOFOLLOW : AT_EMPTY_PATH,
                       STATX_BASIC_STATS | STATX_BTIME, &info);
    if (result != 0) return false;
    auto host = [](const struct statx_timestamp& stamp) { return timespec{stamp.tv_sec, static_cast<long>(stamp.tv_nsec)}; };
    // The mask tells whether the filesystem supplied a birth time; the fallback, ctime, moves with
    // later changes to the entry.
    times.creation = FileTimeFromHost(host((info.stx_mask & STATX_BTIME) ? info.stx_btime : info.stx_ctime));
    times.lastAccess = FileTimeFromHost(host(info.stx_atime));
    times.lastWrite = FileTimeFromHost(host(info.stx_mtime));
    return true;
}

}  // namespace tavl::platform
