// libFuzzer target of a named mutex's lock-file record: any bytes as a lock file read back; a record
// that reads grants an open some of a mutex's rights or refuses it, and one written again reads
// back the same.
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>

#include "kernel/mutex_security.h"
#include "platform/base/kernel32.h"
#include "platform/security/advapi32.h"

using namespace tavl::platform;

namespace {

int FileOf(const uint8_t* data, size_t size) {
    const int fd = memfd_create("mutex_record_fuzz", MFD_CLOEXEC);
    if (fd < 0 || write(fd, data, size) != static_cast<ssize_t>(size)) std::abort();
    return fd;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const int fd = FileOf(data, size);
    const std::optional<MutexRecord> record = ReadMutexRecord(fd);
    close(fd);
    if (!record) return 0;
    for (const tavl::machine::User& user : {tavl::machine::User{u"alice", false}, tavl::machine::User{u"admin", true}}) {
        // A granted open holds some right, and none a mutex does not have.
        for (const ACCESS_MASK desired : {ACCESS_MASK{MUTEX_ALL_ACCESS}, ACCESS_MASK{SYNCHRONIZE}, ACCESS_MASK{MAXIMUM_ALLOWED}, ACCESS_MASK{0}}) {
            const MutexGrant grant = GrantMutexAccess(record, user, desired);
            if (grant.error == 0 && (grant.rights == 0 || (grant.rights & ~ACCESS_MASK{MUTEX_ALL_ACCESS}) != 0)) std::abort();
        }
    }
    const int again = memfd_create("mutex_record_fuzz", MFD_CLOEXEC);
    if (again < 0 || !WriteMutexRecord(again, *record)) std::abort();
    const std::optional<MutexRecord> reread = ReadMutexRecord(again);
    close(again);
    if (!reread || reread->keptBySpooler != record->keptBySpooler || reread->security.owner != record->security.owner ||
        reread->security.dacl != record->security.dacl) {
        std::abort();
    }
    return 0;
}
