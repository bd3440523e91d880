// The collection of the named mutexes the spooler's code opens on a thread.
#include "kernel/spooler_mutexes.h"

namespace tavl::platform {
namespace {

thread_local SpoolerMutexCollection* collecting = nullptr;
thread_local std::set<std::string>* collectingFiles = nullptr;

}  // namespace

SpoolerMutexCollection::SpoolerMutexCollection() : outer_(collecting) {
    collecting = this;
    collectingFiles = &lockFiles_;
}

SpoolerMutexCollection::~SpoolerMutexCollection() {
    collecting = outer_;
    collectingFiles = outer_ ? &outer_->lockFiles_ : nullptr;
    if (outer_) outer_->lockFiles_.insert(lockFiles_.begin(), lockFiles_.end());
}

void NoteSpoolerMutex(const std::string& lockFile) {
    if (collectingFiles) collectingFiles->insert(lockFile.substr(lockFile.rfind('/') + 1));
}

}  // namespace tavl::platform
