// The registry folder's watch: an inotify instance of this process (never shared with a forked
// child, which starts its own), read without blocking before each use of the hive copies.
#include "registry/registry_watch.h"

#include <pthread.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <mutex>
#include <new>

#include "files/file_descriptor.h"

namespace tavl::platform::registry {
namespace {

// Writes, new entries, renames and removals in the folder, and the folder itself moved or removed.
constexpr uint32_t kEvents = IN_MODIFY | IN_ATTRIB | IN_CLOSE_WRITE | IN_CREATE | IN_DELETE | IN_MOVED_FROM |
                             IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR | IN_DONT_FOLLOW;

struct RegistryWatch {
    std::mutex lock;
    UniqueFd instance;
    std::string folder;  // the folder watched; empty while none is
    uint64_t stamp = 0;
};

RegistryWatch& Watch() {
    static RegistryWatch* watch = [] {
        auto* made = new RegistryWatch;  // outlives every static destructor
        // A forked child shares the instance's queue with its parent: reading it there would take
        // the parent's notices. The child drops it (unlocked: a child starts with one thread) and
        // watches afresh at its first use.
        pthread_atfork(nullptr, nullptr, [] {
            RegistryWatch& inherited = Watch();
            new (&inherited.lock) std::mutex;
            inherited.instance.Reset();
            inherited.folder.clear();
            ++inherited.stamp;
        });
        return made;
    }();
    return *watch;
}

// Whether anything happened since the last read; every queued notice is taken. A notice that the
// folder went (moved, removed, watch dropped) or that notices were lost ends the watch.
bool TakeNotices(RegistryWatch& watch) {
    alignas(inotify_event) char events[4096];
    bool changed = false;
    for (;;) {
        const ssize_t got = ::read(watch.instance.Get(), events, sizeof events);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0 && errno == EAGAIN) return changed;
        if (got <= 0) break;  // the instance failed: nothing it saw can be trusted
        changed = true;
        size_t at = 0;
        while (at + sizeof(inotify_event) <= static_cast<size_t>(got)) {
            const auto* event = reinterpret_cast<const inotify_event*>(events + at);
            if (event->mask & (IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED | IN_Q_OVERFLOW)) watch.folder.clear();
            at += sizeof(inotify_event) + event->len;
        }
        if (watch.folder.empty()) break;
    }
    watch.instance.Reset();
    watch.folder.clear();
    return true;
}

}  // namespace

uint64_t RegistryFolderStamp(const std::string& folder) {
    RegistryWatch& watch = Watch();
    std::lock_guard<std::mutex> guard(watch.lock);
    if (!watch.folder.empty() && watch.folder == folder) {
        if (TakeNotices(watch)) ++watch.stamp;
        return watch.stamp;
    }
    // Another folder, or none watched yet: watch it from now on; what came before is unknown.
    ++watch.stamp;
    watch.instance = UniqueFd(inotify_init1(IN_NONBLOCK | IN_CLOEXEC));
    if (watch.instance.Valid() && inotify_add_watch(watch.instance.Get(), folder.c_str(), kEvents) >= 0) {
        watch.folder = folder;
    } else {
        watch.instance.Reset();
    }
    return watch.stamp;
}

}  // namespace tavl::platform::registry
