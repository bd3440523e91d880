// Folders watched for being moved or removed, and kept folders for new entries, over inotify. The
// events are queued by the host before the call that made them returns, so a read after it always
// sees them.
#include "machine/folder_watch.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace tavl::platform {
namespace {

constexpr uint32_t kFolderEvents = IN_MOVE_SELF | IN_DELETE_SELF | IN_ONLYDIR | IN_MASK_ADD;
constexpr uint32_t kEntryEvents = IN_CREATE | IN_MOVED_TO;

// Adds what the events in bytes [0, got) tell to news.
void Read(const char* events, size_t got, WatchNews& news) {
    size_t at = 0;
    while (at + sizeof(inotify_event) <= got) {
        inotify_event event;
        std::memcpy(&event, events + at, sizeof event);
        if (event.mask & kEntryEvents) {
            news.entries = true;
        } else {
            news.folders = true;  // moved, removed, watch gone, or queue overflowed
        }
        at += sizeof(inotify_event) + event.len;
    }
}

}  // namespace

bool FolderWatch::Watch(int fd, int levels) {
    if (!instance_.Valid()) instance_ = UniqueFd(inotify_init1(IN_NONBLOCK | IN_CLOEXEC));
    if (!instance_.Valid()) return false;
    std::string path = "/proc/self/fd/" + std::to_string(fd);
    for (int level = 0; level < levels; ++level) {
        const uint32_t events = level == 0 ? kFolderEvents | kEntryEvents : kFolderEvents;
        if (inotify_add_watch(instance_.Get(), path.c_str(), events) < 0) return false;
        path += "/..";
    }
    return true;
}

WatchNews FolderWatch::Take() {
    WatchNews news;
    if (!instance_.Valid()) return news;
    alignas(inotify_event) char events[4096];
    for (;;) {
        const ssize_t got = ::read(instance_.Get(), events, sizeof events);
        if (got > 0) {
            Read(events, static_cast<size_t>(got), news);
            continue;
        }
        if (got < 0 && errno == EINTR) continue;
        if (got < 0 && errno == EAGAIN) return news;
        news.folders = true;  // the instance failed: nothing it watched can be trusted
        return news;
    }
}

}  // namespace tavl::platform
