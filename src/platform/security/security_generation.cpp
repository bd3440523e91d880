// The machine-wide security change count: 8 bytes of "<root>/locks/security.generation", mapped
// shared by every process of the machine and updated atomically.
#include "security/security_generation.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <new>
#include <string>

#include "machine/drive_folders.h"
#include "files/file_descriptor.h"
#include "machine/machine_state.h"

namespace tavl::platform {
namespace {

constexpr size_t kCountBytes = sizeof(uint64_t);

struct CountMapping {
    std::mutex lock;
    std::shared_ptr<const DrivesFolder> drives;  // the machine the mapping belongs to
    uint64_t machine = 0;                        // its number in this process
    uint64_t lastMachine = 0;
    uint64_t* count = nullptr;
};

void Unmap(CountMapping& mapping) {
    if (mapping.count) ::munmap(mapping.count, kCountBytes);
    mapping.count = nullptr;
    mapping.drives.reset();
    mapping.machine = 0;
}

CountMapping& Mapping() {
    static CountMapping* mapping = [] {
        auto* made = new CountMapping;  // outlives every static destructor
        // A child keeps the parent's mapping, which is still the machine's; only the lock is new.
        pthread_atfork(nullptr, nullptr, [] { new (&Mapping().lock) std::mutex; });
        return made;
    }();
    return *mapping;
}

uint64_t* MapCount(const std::string& path) {
    UniqueFd fd(::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644));
    if (!fd.Valid()) return nullptr;
    struct stat info {};
    if (::fstat(fd.Get(), &info) != 0 || !S_ISREG(info.st_mode)) return nullptr;
    // A short file (just made, or cut) is extended with zeros; extending never loses a count.
    if (info.st_size < static_cast<off_t>(kCountBytes) && ::ftruncate(fd.Get(), kCountBytes) != 0) return nullptr;
    void* at = ::mmap(nullptr, kCountBytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd.Get(), 0);
    return at == MAP_FAILED ? nullptr : static_cast<uint64_t*>(at);
}

// The mapped count of the current machine, mapped on first use per machine, with the machine's
// number; null without one.
uint64_t* CurrentCount(uint64_t& machine) {
    std::shared_ptr<const DrivesFolder> drives = CurrentDrives(false);
    CountMapping& mapping = Mapping();
    std::lock_guard guard(mapping.lock);
    if (!drives) {
        Unmap(mapping);
        return nullptr;
    }
    if (drives != mapping.drives) {
        Unmap(mapping);
        const std::string folder = RootFolder() + "/locks";
        ::mkdir(folder.c_str(), 0755);  // made on first use, as the share-lock file's
        mapping.count = MapCount(folder + "/security.generation");
        if (mapping.count) {
            mapping.drives = std::move(drives);
            mapping.machine = ++mapping.lastMachine;
        }
    }
    machine = mapping.machine;
    return mapping.count;
}

}  // namespace

SecurityGeneration CurrentSecurityGeneration() {
    uint64_t machine = 0;
    uint64_t* count = CurrentCount(machine);
    if (!count) return {};
    return {machine, std::atomic_ref<uint64_t>(*count).load(std::memory_order_acquire)};
}

void CountSecurityChange() {
    uint64_t machine = 0;
    if (uint64_t* count = CurrentCount(machine)) {
        std::atomic_ref<uint64_t>(*count).fetch_add(1, std::memory_order_acq_rel);
    }
}

}  // namespace tavl::platform
