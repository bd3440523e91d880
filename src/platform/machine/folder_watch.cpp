// Folders watched for being moved or removed, over inotify. The events are queued by the host
// before the call that moved or removed a folder returns, so a read after it always sees them.
#include "machine/folder_watch.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace tavl::platform {
namespace {

constexpr uint32_t kWatchedEvents = IN_MOVE_SELF | IN_DELETE_SELF | IN_ONLYDIR;

}  // namespace

bool FolderWatch::Watch(int fd, int levels) {
    if (!instance_.Valid()) instance_ = UniqueFd(inotify_init1(IN_NONBLOCK | IN_CLOEXEC));
    if (!instance_.Valid()) return false;
    std::string path = "/proc/self/fd/" + std::to_string(fd);
    for (int level = 0; level < levels; ++level) {
        if (inotify_add_watch(instance_.Get(), path.c_str(), kWatchedEvents) < 0) return false;
        path += "/..";
    }
    return true;
}

bool FolderWatch::Changed() {
    if (!instance_.Valid()) return false;
    alignas(inotify_event) char events[4096];
    bool changed = false;
    for (;;) {
        const ssize_t got = ::read(instance_.Get(), events, sizeof events);
        if (got > 0) {
            changed = true;
            continue;
        }
        if (got < 0 && errno == EINTR) continue;
        if (got < 0 && errno == EAGAIN) return changed;
        return true;  // the instance failed: nothing it watched can be trusted
    }
}

}  // namespace tavl::platform
