// A block of a device record's pool that is freed when it goes out of scope.
#pragma once

#include <cstddef>

#include "gr2k/device_memory_pool.h"

namespace tavl::gr {

// Null (As gives null) for 0 bytes or when the pool is exhausted.
class PoolBuffer {
public:
    PoolBuffer(DeviceMemoryPool* pool, size_t bytes) : pool_(pool), data_(bytes ? AllocFromPool(pool, bytes) : nullptr) {}
    ~PoolBuffer() { FreeToPool(pool_, data_); }
    PoolBuffer(const PoolBuffer&) = delete;
    PoolBuffer& operator=(const PoolBuffer&) = delete;
    template <typename T>
    T* As() const { return static_cast<T*>(data_); }

private:
    DeviceMemoryPool* pool_;
    void* data_;
};

}  // namespace tavl::gr
