// Global memory blocks: fixed, optionally zero-filled heap blocks.
#include <cstdlib>
#include <cstring>

#include "platform/base/kernel32.h"

extern "C" {

HGLOBAL GlobalAlloc(UINT flags, SIZE_T bytes) {
    void* block = std::malloc(bytes ? bytes : 1);
    if (!block) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    if (flags & GMEM_ZEROINIT) std::memset(block, 0, bytes ? bytes : 1);
    return block;
}

HGLOBAL GlobalFree(HGLOBAL block) {
    std::free(block);
    return nullptr;
}

HGLOBAL LocalFree(HGLOBAL block) { return GlobalFree(block); }

}  // extern "C"
