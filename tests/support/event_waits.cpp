// Waiting for the events tests of several threads or processes act on.
#include "support/event_waits.h"

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <time.h>

#include <fstream>
#include <sstream>
#include <thread>

namespace tavl::test {
namespace {

// How long a wait pauses between two looks at its event: short beside any event a test waits for,
// long enough to leave the processor to the threads that bring it about.
constexpr auto kLookAgain = std::chrono::milliseconds(1);

// The state letter of a thread ('R' running, 'S' asleep in a wait, ...), or 0 when it has none.
char ThreadState(pid_t thread) {
    std::ifstream stat("/proc/" + std::to_string(thread) + "/stat");
    std::string line;
    std::getline(stat, line);
    // "pid (command) S ...": the command may hold blanks and parentheses, the state follows the last ')'.
    const size_t close = line.rfind(')');
    return close == std::string::npos || close + 2 >= line.size() ? 0 : line[close + 2];
}

// Whether /proc/locks lists a blocked waiter ("->") for the file of this device and inode.
bool ListsLockWaiter(dev_t device, ino_t inode) {
    std::ostringstream wanted;
    wanted << std::hex;
    wanted.width(2);
    wanted.fill('0');
    wanted << major(device) << ':';
    wanted.width(2);
    wanted << minor(device) << ':' << std::dec << inode;
    std::ifstream locks("/proc/locks");
    for (std::string line; std::getline(locks, line);) {
        std::istringstream fields(line);
        std::string number, arrow;
        fields >> number >> arrow;
        if (arrow != "->") continue;
        for (std::string field; fields >> field;) {
            if (field == wanted.str()) return true;
        }
    }
    return false;
}

bool Before(const timespec& a, const timespec& b) {
    return a.tv_sec < b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec < b.tv_nsec);
}

}  // namespace

bool WaitUntil(const std::function<bool()>& happened) {
    const auto giveUp = std::chrono::steady_clock::now() + kSafetyBound;
    while (!happened()) {
        if (std::chrono::steady_clock::now() > giveUp) return false;
        std::this_thread::sleep_for(kLookAgain);
    }
    return true;
}

bool WaitUntilAsleep(pid_t thread) {
    return WaitUntil([thread] { return ThreadState(thread) == 'S'; });
}

bool HasLockWaiter(const std::string& hostPath) {
    struct stat info {};
    return stat(hostPath.c_str(), &info) == 0 && ListsLockWaiter(info.st_dev, info.st_ino);
}

bool WaitUntilOlderThanTheClock(const std::string& hostPath) {
    return WaitUntil([&] {
        struct stat info {};
        timespec now{};
        clock_gettime(CLOCK_REALTIME_COARSE, &now);
        return stat(hostPath.c_str(), &info) == 0 && Before(info.st_mtim, now);
    });
}

}  // namespace tavl::test
