// Owners of memory blocks and platform handles, released when they leave scope.
#pragma once

#include <cstddef>
#include <memory>

#include "common/base/memory.h"
#include "platform/security/advapi32.h"
#include "platform/base/kernel32.h"

namespace tavl {

struct MemoryBlockDeleter {
    void operator()(void* block) const { FreeMemory(block); }
};
// A block of AllocMemory owned by one scope; empty when the allocation failed.
template <typename T>
using MemoryBlock = std::unique_ptr<T, MemoryBlockDeleter>;

// A zero-filled block of count elements of T (an array type T[] gives an indexable block).
template <typename T>
MemoryBlock<T[]> AllocArrayBlock(size_t count) {
    return MemoryBlock<T[]>(static_cast<T*>(AllocMemory(count * sizeof(T))));
}

// A handle released by Traits::Release unless it is Traits::Invalid().
template <typename Traits>
class OwnedHandle {
    using Handle = typename Traits::Handle;


public:
    OwnedHandle() = default;
    explicit OwnedHandle(Handle handle) : handle_(handle) {}
    ~OwnedHandle() { Reset(); }
    OwnedHandle(const OwnedHandle&) = delete;
    OwnedHandle& operator=(const OwnedHandle&) = delete;
    OwnedHandle(OwnedHandle&& other) noexcept : handle_(other.handle_) {
        other.handle_ = Traits::Invalid();
    }
    OwnedHandle& operator=(OwnedHandle&& other) noexcept {
        if (this != &other) {
            Reset();
            handle_ = other.handle_;
            other.handle_ = Traits::Invalid();
        }
        return *this;
    }

    Handle Get() const { return handle_; }
    bool IsValid() const { return handle_ != Traits::Invalid(); }
    explicit operator bool() const { return IsValid(); }
    // The slot a creating call writes into; releases what was held.
    Handle* Receive() {
        Reset();
        return &handle_;
    }
    // Hands the handle over to the caller, who releases it from now on.
    Handle Detach() {
        const Handle handle = handle_;
        handle_ = Traits::Invalid();
        return handle;
    }
    void Reset() {
        if (IsValid()) Traits::Release(handle_);
        handle_ = Traits::Invalid();
    }

private:
    Handle handle_ = Traits::Invalid();
};

struct KernelHandleTraits {
    using Handle = HANDLE;
    static HANDLE Invalid() { return nullptr; }
    static void Release(HANDLE handle) { CloseHandle(handle); }
};
struct FileHandleTraits {
    using Handle = HANDLE;
    static HANDLE Invalid() { return INVALID_HANDLE_VALUE; }
    static void Release(HANDLE handle) { CloseHandle(handle); }
};
struct FindHandleTraits {
    using Handle = HANDLE;
    static HANDLE Invalid() { return INVALID_HANDLE_VALUE; }
    static void Release(HANDLE handle) { FindClose(handle); }
};
struct LibraryHandleTraits {
    using Handle = HMODULE;
    static HMODULE Invalid() { return nullptr; }
    static void Release(HMODULE module) { FreeLibrary(module); }
};
struct SidTraits {
    using Handle = PSID;
    static PSID Invalid() { return nullptr; }
    static void Release(PSID sid) { FreeSid(sid); }
};
struct RegistryKeyTraits {
    using Handle = HKEY;
    static HKEY Invalid() { return nullptr; }
    static void Release(HKEY key) { RegCloseKey(key); }
};

// A token or mutex handle, whose failure value is null.
using KernelHandle = OwnedHandle<KernelHandleTraits>;
// A file handle of CreateFileW, whose failure value is INVALID_HANDLE_VALUE.
using FileHandle = OwnedHandle<FileHandleTraits>;
using FindHandle = OwnedHandle<FindHandleTraits>;
using LibraryHandle = OwnedHandle<LibraryHandleTraits>;
// A security identifier of AllocateAndInitializeSid.
using OwnedSid = OwnedHandle<SidTraits>;
// An open registry key of RegOpenKeyExW or RegCreateKeyExW.
using RegistryKey = OwnedHandle<RegistryKeyTraits>;

// An entry of a loaded library as a function pointer of type Entry; null when missing.
template <typename Entry>
Entry GetLibraryEntry(HMODULE module, const char* name) {
    // Through the generic function type, which converts to any other without a warning.
    return reinterpret_cast<Entry>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
}

}  // namespace tavl
