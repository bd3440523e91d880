// The one allocate/free pair for every block the system hands around.
#pragma once

#include <cstddef>

namespace tavl {

// A zero-filled fixed block, or null.
void* AllocMemory(size_t bytes);
// A fixed block left as it comes, for a caller that fills every byte itself; or null.
void* AllocMemoryUnfilled(size_t bytes);
// Releases a block of AllocMemory; null is ignored.
void FreeMemory(void* block);

}  // namespace tavl
