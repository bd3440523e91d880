// Notice of folders moved or removed on the host, by anyone: an inotify instance watching folders
// for being moved (IN_MOVE_SELF) or removed (IN_DELETE_SELF, also seen when the watch goes).
#pragma once

#include "files/file_descriptor.h"

namespace tavl::platform {

class FolderWatch {
public:
    // Watches the folder open as fd (an O_PATH descriptor does) and the levels - 1 folders above it
    // ("..", "../..", ...) as they are now; false when the host cannot (no inotify, or its limits).
    bool Watch(int fd, int levels);
    // True when a watched folder was moved or removed since the last call, or when that cannot be
    // told (events lost); every event is taken. One non-blocking host read.
    bool Changed();
    // Drops every watch.
    void Reset() { instance_.Reset(); }
    bool Active() const { return instance_.Valid(); }

private:
    UniqueFd instance_;
};

}  // namespace tavl::platform
