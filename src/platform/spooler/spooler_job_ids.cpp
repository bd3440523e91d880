// The machine-wide job id count: the last id given, four bytes of "<root>/locks/spooler-jobs.lock",
// read and bumped while that file's exclusive lock is held, as Windows' spooler numbers the jobs of
// every application on the machine from one count.
#include "spooler/spooler_job_ids.h"

#include <unistd.h>

#include <cstdint>
#include <cstring>

#include "machine/host_file_io.h"
#include "machine/machine_state.h"

namespace tavl::platform::spooler {

DWORD NextMachineJobId() {
    const std::string root = RootFolder();
    if (root.empty()) return 0;
    ExclusiveFileLock lock(root + "/locks/spooler-jobs.lock");
    if (!lock.Held()) return 0;
    unsigned char bytes[sizeof(uint32_t)] = {};
    const ssize_t got = ::pread(lock.Descriptor(), bytes, sizeof bytes, 0);
    if (got < 0) return 0;
    uint32_t last = 0;
    if (got == static_cast<ssize_t>(sizeof bytes)) std::memcpy(&last, bytes, sizeof last);  // a new file counts from 0
    uint32_t next = last + 1;
    if (next == 0) next = 1;  // after the last DWORD the count starts again; 0 is no job
    std::memcpy(bytes, &next, sizeof next);
    if (::pwrite(lock.Descriptor(), bytes, sizeof bytes, 0) != static_cast<ssize_t>(sizeof bytes)) return 0;
    return next;
}

}  // namespace tavl::platform::spooler
