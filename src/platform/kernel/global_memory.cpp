// Global memory blocks: heap blocks whose handle is their address; moveable blocks also keep their
// size and lock count.
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <unordered_map>

#include "platform/base/kernel32.h"
#include "platform/machine/machine_control.h"

namespace {

struct MoveableBlock {
    SIZE_T bytes = 0;
    UINT locks = 0;
};

// The live moveable blocks. Fixed blocks (the common allocation of the system) never enter it, and
// their frees skip it while no moveable block lives.
struct MoveableBlocks {
    std::mutex lock;
    std::unordered_map<void*, MoveableBlock> blocks;
    std::atomic<size_t> live{0};
};

MoveableBlocks& Moveable() {
    static auto* table = new MoveableBlocks;
    return *table;
}

// The largest block GlobalAlloc gives (0: no limit), for tests of a machine short of memory.
std::atomic<SIZE_T> gLargestBlock{0};

}  // namespace

namespace tavl::machine {

void SetLargestGlobalBlock(SIZE_T bytes) { gLargestBlock = bytes; }

}  // namespace tavl::machine

extern "C" {

HGLOBAL GlobalAlloc(UINT flags, SIZE_T bytes) {
    const SIZE_T largest = gLargestBlock.load();
    void* block = largest != 0 && bytes > largest ? nullptr : std::malloc(bytes ? bytes : 1);
    if (!block) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    if (flags & GMEM_ZEROINIT) std::memset(block, 0, bytes ? bytes : 1);
    if (flags & GMEM_MOVEABLE) {
        MoveableBlocks& table = Moveable();
        std::lock_guard guard(table.lock);
        table.blocks[block] = {bytes, 0};
        table.live = table.blocks.size();
    }
    return block;
}

HGLOBAL GlobalFree(HGLOBAL block) {
    MoveableBlocks& table = Moveable();
    if (block && table.live.load() != 0) {
        std::lock_guard guard(table.lock);
        table.blocks.erase(block);
        table.live = table.blocks.size();
    }
    std::free(block);
    return nullptr;
}

SIZE_T GlobalSize(HGLOBAL block) {
    MoveableBlocks& table = Moveable();
    std::lock_guard guard(table.lock);
    auto found = block ? table.blocks.find(block) : table.blocks.end();
    if (found == table.blocks.end()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    return found->second.bytes;
}

LPVOID GlobalLock(HGLOBAL block) {
    if (!block) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    MoveableBlocks& table = Moveable();
    std::lock_guard guard(table.lock);
    if (auto found = table.blocks.find(block); found != table.blocks.end()) ++found->second.locks;
    return block;
}

BOOL GlobalUnlock(HGLOBAL block) {
    MoveableBlocks& table = Moveable();
    std::lock_guard guard(table.lock);
    auto found = block ? table.blocks.find(block) : table.blocks.end();
    if (found == table.blocks.end() || found->second.locks == 0) {
        SetLastError(found == table.blocks.end() ? NO_ERROR : ERROR_NOT_LOCKED);
        return FALSE;
    }
    if (--found->second.locks > 0) return TRUE;
    SetLastError(NO_ERROR);
    return FALSE;
}

HGLOBAL LocalFree(HGLOBAL block) { return GlobalFree(block); }

}  // extern "C"
