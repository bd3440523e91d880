// The process's table of kernel objects behind HANDLE values, and CloseHandle.
#include "kernel/handle_table.h"

#include <mutex>
#include <unordered_map>

#include "platform/base/kernel32.h"

namespace tavl::platform {
namespace {

struct HandleTable {
    std::mutex lock;
    std::unordered_map<uintptr_t, std::shared_ptr<KernelObject>> objects;
    uintptr_t next = 0x1000;
};

HandleTable& Table() {
    static HandleTable* table = new HandleTable;  // outlives every static destructor
    return *table;
}

}  // namespace

HANDLE RegisterHandle(std::shared_ptr<KernelObject> object) {
    HandleTable& table = Table();
    std::lock_guard<std::mutex> guard(table.lock);
    uintptr_t value = table.next;
    table.next += 4;
    table.objects[value] = std::move(object);
    return reinterpret_cast<HANDLE>(value);
}

std::shared_ptr<KernelObject> LookupObject(HANDLE handle) {
    HandleTable& table = Table();
    std::lock_guard<std::mutex> guard(table.lock);
    auto found = table.objects.find(reinterpret_cast<uintptr_t>(handle));
    return found == table.objects.end() ? nullptr : found->second;
}

bool UnregisterHandle(HANDLE handle) {
    std::shared_ptr<KernelObject> doomed;
    HandleTable& table = Table();
    std::lock_guard<std::mutex> guard(table.lock);
    auto found = table.objects.find(reinterpret_cast<uintptr_t>(handle));
    if (found == table.objects.end()) return false;
    doomed = std::move(found->second);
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
