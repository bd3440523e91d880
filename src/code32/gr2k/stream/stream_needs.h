// Operations of the device record's memory pool and of the job header templates that the output
// stream calls; their own areas are not built yet.
#pragma once

#include <cstddef>

#include "common/model_image/model_image.h"
#include "platform/win_types.h"

namespace tavl {
struct PrinterContext;
}

namespace tavl::gr {

// The device record's pool: every allocation of a job comes from it and goes with it.
struct DeviceMemoryPool;
DeviceMemoryPool* CreateDevicePool();
// Address of size uninitialised bytes, or null when memory is short.
void* AllocFromPool(DeviceMemoryPool* pool, size_t size);
// Frees a block of the pool; an address not in the pool is ignored.
void FreeToPool(DeviceMemoryPool* pool, void* address);
void DestroyDevicePool(DeviceMemoryPool* pool);

// Expands a command template of the model image. Without a buffer (size pass) it stores the byte
// count in *size and returns 1 when it is positive; with one it writes the text and a terminating
// zero. A negative result is a failure.
int ExpandCommandTemplate(PrinterContext* context, ImageRecord templateRecord, BOOL fill, char* buffer,
                          DWORD* size);

}  // namespace tavl::gr
