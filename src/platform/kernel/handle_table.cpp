// The process's table of kernel objects behind HANDLE values, and CloseHandle.
#include "kernel/handle_table.h"

#include <mutex>
#include <unordered_map>

#include "platform/base/kernel32.h"
#include "security/security_token.h"

namespace tavl::platform {
namespace {

struct HandleEntry {
    std::shared_ptr<KernelObject> object;
    HandleOwner owner = HandleOwner::Process;
};

struct HandleTable {
    std::mutex lock;
    std::unordered_map<uintptr_t, HandleEntry> objects;
    uintptr_t next = 0x1000;
};

HandleTable& Table() {
    static HandleTable* table = new HandleTable;  // outlives every static destructor
    return *table;
}

// Whether the calling code may use a handle of the owner: the spooler's only inside its scope.
bool MayUse(const HandleEntry& entry) { return entry.owner == HandleOwner::Process || InSpoolerScope(); }

}  // namespace

HANDLE RegisterHandle(std::shared_ptr<KernelObject> object, HandleOwner owner) {
    HandleTable& table = Table();
    std::lock_guard<std::mutex> guard(table.lock);
    uintptr_t value = table.next;
    table.next += 4;
    table.objects[value] = HandleEntry{std::move(object), owner};
    return reinterpret_cast<HANDLE>(value);
}

std::shared_ptr<KernelObject> LookupObject(HANDLE handle) {
    HandleTable& table = Table();
    std::lock_guard<std::mutex> guard(table.lock);
    auto found = table.objects.find(reinterpret_cast<uintptr_t>(handle));
    return found == table.objects.end() || !MayUse(found->second) ? nullptr : found->second.object;
}

bool UnregisterHandle(HANDLE handle) {
    std::shared_ptr<KernelObject> doomed;
    HandleTable& table = Table();
    std::lock_guard<std::mutex> guard(table.lock);
    auto found = table.objects.find(reinterpret_cast<uintptr_t>(handle));
    if (found == table.objects.end() || !MayUse(found->second)) return false;
    doomed = std::move(found->second.object);
    table.objects.erase(found);
    return true;
}

}  // namespace tavl::platform

extern "C" BOOL CloseHandle(HANDLE handle) {
    // The current-process and current-thread pseudo handles need no closing.
    if (handle == GetCurrentProcess() || handle == GetCurrentThread()) return TRUE;
    if (!tavl::platform::UnregisterHandle(handle)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return TRUE;
}
