// Notice of changes to the machine's registry files by any process: one inotify watch per process
// on the folder that holds the hives, so that a process whose copies are current looks at no file.
#pragma once

#include <cstdint>
#include <string>

namespace tavl::platform::registry {

// A stamp of the hive files in `folder` as far as this process knows them: it changes whenever an
// entry of the folder may have been written, made, moved or removed since the last call, by this
// or any other process (the host queues the notice before the call that made the change returns).
// Where the folder cannot be watched every call answers a new stamp. Reading the stamp before
// looking at the files means a change made after the look gives a new stamp at the next call.
uint64_t RegistryFolderStamp(const std::string& folder);

}  // namespace tavl::platform::registry
