// Modules loaded as data files: resource-only PE images read whole into memory and parsed once.
#include "resources/data_file_module.h"

#include <fstream>
#include <new>
#include <unordered_map>

#include "platform/base/kernel32.h"
#include "resources/resource_module.h"

namespace tavl::platform {
namespace {

// Resource DLLs are small; anything larger than this is not one and is refused unread.
constexpr std::streamoff kMaxImageBytes = 64 * 1024 * 1024;

struct ModuleTable {
    std::mutex lock;
    std::unordered_map<uintptr_t, std::shared_ptr<DataFileModule>> modules;
    // Values apart from kernel handles and dlopen handles, with Windows' data-file tag bit set.
    uintptr_t next = 0x7D000002;
};

ModuleTable& Modules() {
    static ModuleTable* table = new ModuleTable;  // outlives every static destructor
    return *table;
}

bool ReadWholeFile(const std::string& hostPath, std::vector<BYTE>& bytes, DWORD* error) {
    std::ifstream in(hostPath, std::ios::binary | std::ios::ate);
    if (!in) {
        *error = ERROR_MOD_NOT_FOUND;
        return false;
    }
    std::streamoff size = in.tellg();
    if (size < 0 || size > kMaxImageBytes) {
        *error = ERROR_BAD_FORMAT;
        return false;
    }
    bytes.resize(static_cast<size_t>(size));
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(bytes.data()), size)) {
        *error = ERROR_BAD_FORMAT;
        return false;
    }
    return true;
}

}  // namespace

std::shared_ptr<DataFileModule> FindDataFileModule(HMODULE module) {
    ModuleTable& table = Modules();
    std::lock_guard<std::mutex> guard(table.lock);
    auto found = table.modules.find(reinterpret_cast<uintptr_t>(module));
    return found == table.modules.end() ? nullptr : found->second;
}

HMODULE LoadDataFileModule(const std::string& hostPath) {
    // The image's bytes, its leaves and the table's entry are the allocations a load makes; running
    // out of memory for any of them is a failed load.
    try {
        std::vector<BYTE> bytes;
        DWORD error = 0;
        if (!ReadWholeFile(hostPath, bytes, &error)) {
            SetLastError(error);
            return nullptr;
        }
        auto module = DataFileModule::Open(std::move(bytes));
        if (!module) {
            SetLastError(ERROR_BAD_FORMAT);
            return nullptr;
        }
        ModuleTable& table = Modules();
        std::lock_guard<std::mutex> guard(table.lock);
        uintptr_t value = table.next;
        table.modules.emplace(value, std::move(module));
        table.next += 0x10;
        return reinterpret_cast<HMODULE>(value);
    } catch (const std::bad_alloc&) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
}

bool FreeDataFileModule(HMODULE module) {
    std::shared_ptr<DataFileModule> doomed;  // dies after the table's lock is released
    ModuleTable& table = Modules();
    std::lock_guard<std::mutex> guard(table.lock);
    auto found = table.modules.find(reinterpret_cast<uintptr_t>(module));
    if (found == table.modules.end()) return false;
    doomed = std::move(found->second);
    table.modules.erase(found);
    return true;
}

bool IsDataFileModule(HMODULE module) { return FindDataFileModule(module) != nullptr; }

}  // namespace tavl::platform
