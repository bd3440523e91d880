// Notice of folders moved or removed on the host, by anyone: an inotify instance watching folders
// for being moved (IN_MOVE_SELF) or removed (IN_DELETE_SELF, also seen when the watch goes), and
// the kept folders themselves for entries made or moved into them (IN_CREATE, IN_MOVED_TO: the
// only ways a name comes to lead to another file).
#pragma once

#include "files/file_descriptor.h"

namespace tavl::platform {

// What the watch saw since it was last asked.
struct WatchNews {
    bool folders = false;  // a watched folder moved or was removed, or that cannot be told (events lost)
    bool entries = false;  // an entry was made or moved into a kept folder
};

class FolderWatch {
public:
    // Watches the folder open as fd (an O_PATH descriptor does) for its entries and for being moved
    // or removed, and the levels - 1 folders above it ("..", "../..", ...) as they are now for
    // being moved or removed; false when the host cannot (no inotify, or its limits). Watching a
    // folder again adds to what is watched of it.
    bool Watch(int fd, int levels);
    // What happened since the last call; every event is taken. One non-blocking host read.
    WatchNews Take();
    // Drops every watch.
    void Reset() { instance_.Reset(); }
    bool Active() const { return instance_.Valid(); }

private:
    UniqueFd instance_;
};

}  // namespace tavl::platform
