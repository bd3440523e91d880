// The device record's memory pool: fixed GlobalAlloc blocks, each headed by its link.
#include "gr2k/device_memory_pool.h"

#include <limits>

#include "platform/base/kernel32.h"

namespace tavl::gr {
namespace {

// Keeps a job's allocations in a linked list, so that they can be freed singly or all together.
// Each block carries a link in front of the caller's bytes, and BlockData converts from one to the
// other. The list is changed without a lock.
void* BlockData(PoolBlock* block) { return reinterpret_cast<char*>(block) + sizeof(PoolBlock); }

}  // namespace

DeviceMemoryPool* CreateDevicePool() {
    auto* pool = static_cast<DeviceMemoryPool*>(GlobalAlloc(GMEM_FIXED, sizeof(DeviceMemoryPool)));
    if (pool) pool->first = nullptr;
    return pool;
}

void* AllocFromPool(DeviceMemoryPool* pool, size_t size) {
    // Keeps the sum with the header from wrapping round to a block that is too small.
    if (!pool || size > std::numeric_limits<size_t>::max() - sizeof(PoolBlock)) return nullptr;
    auto* block = static_cast<PoolBlock*>(GlobalAlloc(GMEM_FIXED, size + sizeof(PoolBlock)));
    if (!block) return nullptr;
    block->next = pool->first;
    pool->first = block;
    return BlockData(block);
}

void FreeToPool(DeviceMemoryPool* pool, void* address) {
    if (!pool || !address) return;
    // Walking the links rather than the blocks lets the first block be unlinked like the others.
    for (PoolBlock** link = &pool->first; *link; link = &(*link)->next) {
        if (BlockData(*link) == address) {
            PoolBlock* block = *link;
            *link = block->next;
            GlobalFree(block);
            return;
        }
    }
}

// The device record is itself a block of its pool, so neither may be used after this call.
void DestroyDevicePool(DeviceMemoryPool* pool) {
    if (!pool) return;
    PoolBlock* block = pool->first;
    while (block) {
        PoolBlock* next = block->next;
        GlobalFree(block);
        block = next;
    }
    GlobalFree(pool);
}

}  // namespace tavl::gr
