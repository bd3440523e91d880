// Counting replacements of the global operator new and delete, and the window they count in.
#include "kept_heap.h"

#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <new>
#include <unordered_map>

namespace {

// The table's own memory comes from malloc, so that recording a block allocates nothing counted.
template <typename T>
struct MallocAllocator {
    using value_type = T;
    MallocAllocator() = default;
    // The map rebinds its allocator to its own node and bucket types, which needs this conversion.
    template <typename U>
    MallocAllocator(const MallocAllocator<U>&) {}
    // Going through operator new here would re-enter Counted while it holds the record's lock, and
    // a std::mutex cannot be taken twice by one thread.
    T* allocate(size_t count) {
        if (void* block = std::malloc(count * sizeof(T))) return static_cast<T*>(block);
        throw std::bad_alloc();
    }
    void deallocate(T* block, size_t) { std::free(block); }
    template <typename U>
    bool operator==(const MallocAllocator<U>&) const {
        // There is no state, so a block from one instance can be released by another.
        return true;
    }
};

using BlockTable = std::unordered_map<void*, size_t, std::hash<void*>, std::equal_to<void*>,
                                      MallocAllocator<std::pair<void* const, size_t>>>;

// Constant-initialised, so that allocations before main see a closed window.
std::atomic<bool> windowOpen{false};

// The blocks allocated in the open window and not yet freed, by address, with their sizes. The
// lock guards the table and each change of windowOpen.
struct Recorded {
    std::mutex lock;
    BlockTable blocks;
};

// Never destroyed: blocks are freed until the very end of the process.
Recorded& TheRecord() {
    // Placement new on malloc'ed memory keeps the record itself out of the counted operator new.
    static Recorded* record = new (std::malloc(sizeof(Recorded))) Recorded;
    return *record;
}

void* Counted(void* block) {
    if (block && windowOpen.load(std::memory_order_acquire)) {
        Recorded& record = TheRecord();
        const std::lock_guard<std::mutex> hold(record.lock);
        // Asked again under the lock, because Stop may have closed the window since the first
        // look; the block would otherwise enter a table already totalled. The size stored is what
        // malloc really set aside, which can exceed the request.
        if (windowOpen.load(std::memory_order_relaxed)) record.blocks[block] = malloc_usable_size(block);
    }
    return block;
}

void* Allocate(size_t size, size_t alignment) {
    // malloc(0) may return null, which the loop would take for exhaustion, while operator new must
    // return a non-null pointer.
    if (size == 0) size = 1;
    for (;;) {
        void* block = nullptr;
        if (alignment <= alignof(std::max_align_t)) {
            block = std::malloc(size);
        } else if (posix_memalign(&block, alignment, size) != 0) {
            // posix_memalign does not promise to leave the pointer untouched when it fails.
            block = nullptr;
        }
        if (block) return Counted(block);
        const std::new_handler handler = std::get_new_handler();
        if (!handler) throw std::bad_alloc();
        // The handler may free memory, install another handler or throw; if it returns, the
        // allocation is tried again.
        handler();
    }
}

void* AllocateOrNull(size_t size, size_t alignment) noexcept {
    try {
        // Running through the throwing form keeps the new-handler retries; whatever is thrown at
        // the end becomes null.
        return Allocate(size, alignment);
    } catch (...) {
        return nullptr;
    }
}

void Free(void* block) noexcept {
    if (!block) return;
    if (windowOpen.load(std::memory_order_acquire)) {
        Recorded& record = TheRecord();
        const std::lock_guard<std::mutex> hold(record.lock);
        // Erased before the memory is released: after free, another thread could be given the same
        // address and record it, and a late erase would drop that new entry. Blocks from before
        // the window are not in the table, and erasing them does nothing.
        record.blocks.erase(block);
    }
    std::free(block);
}

constexpr size_t kPlain = alignof(std::max_align_t);

}  // namespace

namespace tavl::bench {

KeptHeap::~KeptHeap() {
    // The window belongs to the process, not to the object, so this closes whichever one is open
    // and drops its total.
    if (windowOpen.load()) Stop();
}

void KeptHeap::Start() {
    Recorded& record = TheRecord();
    const std::lock_guard<std::mutex> hold(record.lock);
    record.blocks.clear();
    windowOpen.store(true, std::memory_order_release);
}

// Returns the bytes still held from the window: if blocks A and B were allocated and A was freed,
// only B's usable size is summed.
size_t KeptHeap::Stop() {
    Recorded& record = TheRecord();
    const std::lock_guard<std::mutex> hold(record.lock);
    windowOpen.store(false, std::memory_order_release);
    size_t kept = 0;
    for (const auto& [block, size] : record.blocks) kept += size;
    // Swapping with a temporary gives the bucket array back too, which clear() may keep.
    BlockTable().swap(record.blocks);
    return kept;
}

}  // namespace tavl::bench

void* operator new(size_t size) { return Allocate(size, kPlain); }
void* operator new[](size_t size) { return Allocate(size, kPlain); }
void* operator new(size_t size, const std::nothrow_t&) noexcept { return AllocateOrNull(size, kPlain); }
void* operator new[](size_t size, const std::nothrow_t&) noexcept { return AllocateOrNull(size, kPlain); }
// Alignments above kPlain go to posix_memalign, whose blocks free() accepts, so one Free serves
// both kinds.
void* operator new(size_t size, std::align_val_t alignment) { return Allocate(size, static_cast<size_t>(alignment)); }
void* operator new[](size_t size, std::align_val_t alignment) { return Allocate(size, static_cast<size_t>(alignment)); }
void* operator new(size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return AllocateOrNull(size, static_cast<size_t>(alignment));
}
void* operator new[](size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return AllocateOrNull(size, static_cast<size_t>(alignment));
}

void operator delete(void* block) noexcept { Free(block); }
void operator delete[](void* block) noexcept { Free(block); }
// The size passed in is not needed, since the table holds the one recorded at allocation.
void operator delete(void* block, size_t) noexcept { Free(block); }
void operator delete[](void* block, size_t) noexcept { Free(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { Free(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { Free(block); }
void operator delete(void* block, std::align_val_t) noexcept { Free(block); }
void operator delete[](void* block, std::align_val_t) noexcept { Free(block); }
void operator delete(void* block, size_t, std::align_val_t) noexcept { Free(block); }
void operator delete[](void* block, size_t, std::align_val_t) noexcept { Free(block); }
void operator delete(void* block, std::align_val_t, const std::nothrow_t&) noexcept { Free(block); }
void operator delete[](void* block, std::align_val_t, const std::nothrow_t&) noexcept { Free(block); }
