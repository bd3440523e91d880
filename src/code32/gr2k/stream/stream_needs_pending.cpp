// Stand-ins for the pool and the template expander until their areas are built.
#include <cstdint>
#include <cstdlib>
#include <new>

#include "gr2k/stream/stream_needs.h"

namespace tavl::gr {

// A pool is the head of a singly linked list of blocks, each with its link in front of the data.
struct DeviceMemoryPool {
    struct Block {
        Block* next;
        alignas(std::max_align_t) unsigned char data[1];
    };
    Block* first = nullptr;
};

namespace {
using Block = DeviceMemoryPool::Block;
Block* BlockOf(void* address) {
    return reinterpret_cast<Block*>(static_cast<unsigned char*>(address) - offsetof(Block, data));
}
}  // namespace

DeviceMemoryPool* CreateDevicePool() { return new (std::nothrow) DeviceMemoryPool; }

void* AllocFromPool(DeviceMemoryPool* pool, size_t size) {
    if (!pool || size > SIZE_MAX - sizeof(Block)) return nullptr;
    auto* block = static_cast<Block*>(std::malloc(sizeof(Block) + size));
    if (!block) return nullptr;
    block->next = pool->first;
    pool->first = block;
    return block->data;
}

void FreeToPool(DeviceMemoryPool* pool, void* address) {
    if (!pool || !address) return;
    for (Block** link = &pool->first; *link; link = &(*link)->next) {
        if (*link == BlockOf(address)) {
            Block* block = *link;
            *link = block->next;
            std::free(block);
            return;
        }
    }
}

void DestroyDevicePool(DeviceMemoryPool* pool) {
    if (!pool) return;
    while (Block* block = pool->first) {
        pool->first = block->next;
        std::free(block);
    }
    delete pool;
}

// Every template expands to nothing.
int ExpandCommandTemplate(PrinterContext*, ImageRecord, BOOL fill, char* buffer, DWORD* size) {
    if (fill && buffer) buffer[0] = 0;
    if (size) *size = 0;
    return 0;
}

}  // namespace tavl::gr
