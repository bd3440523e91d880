// Which named mutexes the spooler's code opened or made on a thread, for the record of the objects
// the spooler's start made.
#pragma once

#include <set>
#include <string>

namespace tavl::platform {

// Collects, while it lasts, the lock files (by file name) of the named mutexes the spooler's code
// opens or makes on the calling thread.
class SpoolerMutexCollection {
public:
    SpoolerMutexCollection();
    ~SpoolerMutexCollection();
    SpoolerMutexCollection(const SpoolerMutexCollection&) = delete;
    SpoolerMutexCollection& operator=(const SpoolerMutexCollection&) = delete;

    const std::set<std::string>& LockFiles() const { return lockFiles_; }

private:
    std::set<std::string> lockFiles_;
    SpoolerMutexCollection* outer_ = nullptr;
};

// The spooler's code opened or made the mutex of the lock file (its full path).
void NoteSpoolerMutex(const std::string& lockFile);

}  // namespace tavl::platform
