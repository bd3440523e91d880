// The memory pool of one device record: every allocation of a job comes from it, so destroying
// the pool releases whatever the job left behind.
#pragma once

#include <cstddef>

namespace tavl::gr {

// One block of the pool: the link to the next block, then the caller's bytes.
struct PoolBlock {
    PoolBlock* next;
};

// The pool's cell: the first block of a singly linked list (newest first).
struct DeviceMemoryPool {
    PoolBlock* first;
};

// A pool with an empty list; null when memory is short.
DeviceMemoryPool* CreateDevicePool();
// size bytes (not zero-filled) linked at the front of the list; null when memory is short.
void* AllocFromPool(DeviceMemoryPool* pool, size_t size);
// Unlinks and frees the block whose data begins at address; an address not in the pool is ignored.
void FreeToPool(DeviceMemoryPool* pool, void* address);
// Frees every block in list order and then the cell. Null does nothing.
void DestroyDevicePool(DeviceMemoryPool* pool);

}  // namespace tavl::gr
