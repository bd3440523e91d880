// The one allocate/free pair for every block the system hands around.
#include "common/base/memory.h"

#include "platform/base/kernel32.h"

namespace tavl {

void* AllocMemory(size_t bytes) { return GlobalAlloc(GPTR, bytes); }

void* AllocMemoryUnfilled(size_t bytes) { return GlobalAlloc(GMEM_FIXED, bytes); }

void FreeMemory(void* block) {
    if (block) GlobalFree(block);
}

}  // namespace tavl
