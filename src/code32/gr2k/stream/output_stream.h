// The output stream of a device record: the block chain of command records and its flushing
// through the output plug-in's write entry.
#pragma once

#include <cstddef>
#include <cstdint>

#include "gr2k/stream/job_state.h"
#include "gr2k/stream/stream_needs.h"
#include "platform/win_types.h"

namespace tavl::gr {

constexpr uint32_t kStreamBlockBytes = 10240;       // data area of the inline block and the unit of others
constexpr uint32_t kFlushThreshold = 0x100000;      // pending bytes above which a block change flushes
constexpr uint32_t kPluginWriteBytes = 4096;        // the most bytes one plug-in write takes

// The output plug-in's write entry "DrvSplWritePrinter".
using PluginWriteEntry = BOOL (*)(HANDLE pluginJob, LPVOID bytes, DWORD count, LPDWORD written);

// A block of the chain: its header, then its data area.
struct StreamBlock {
    StreamBlock* next;
    uint8_t* writePosition;
    uint8_t* end;
    uint8_t* Data() { return reinterpret_cast<uint8_t*>(this + 1); }
};

struct InlineStreamBlock {
    StreamBlock header;
    alignas(8) uint8_t data[kStreamBlockBytes];
};
static_assert(offsetof(InlineStreamBlock, data) == sizeof(StreamBlock));

struct OutputStream {
    HANDLE ownerHandle;           // the printer handle of the owning device record
    JobState* owner;              // the job of the owning device record
    DeviceMemoryPool* pool;       // the owning device record's pool
    InlineStreamBlock firstBlock;
    StreamBlock* head;
    StreamBlock* tail;
    DWORD pendingBytes;
    INT recordCount;
    HMODULE pluginModule;
    HANDLE pluginJob;
    PluginWriteEntry writeEntry;
};

// Head and tail become the inline block, emptied; the counts start at 0.
void ResetOutputStream(OutputStream* stream);
// The address of n bytes for a record in the tail block, or null when the pool is exhausted or a
// flush it needed failed.
void* ReserveStreamBytes(OutputStream* stream, size_t n);
// Gives back the reserved bytes behind end (rounded up to 4).
void CommitRecordEnd(OutputStream* stream, void* end);
// Raw write of n bytes in pieces of at most 4,096; a failed or short write aborts the job.
BOOL WriteToPlugin(OutputStream* stream, const void* bytes, size_t n);
// Sends each block as a command-block packet.
BOOL WriteCommandBlocks(OutputStream* stream);
// Frees every block behind the inline one.
void FreeStreamBlocks(OutputStream* stream);
// Sends what is pending and empties the chain.
BOOL FlushOutputStream(OutputStream* stream);

}  // namespace tavl::gr
