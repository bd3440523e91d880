// The operations of a device record's output stream: reservations in the block chain and flushing
// through the output plug-in's write entry. The stream's fields are in gr2k/output_stream.h.
#pragma once

#include <cstddef>
#include <cstdint>

#include "gr2k/output_stream.h"

namespace tavl::gr {

inline constexpr uint32_t kFlushThreshold = 0x100000;  // pending bytes above which a block change flushes
inline constexpr uint32_t kPluginWriteBytes = 4096;    // the most bytes one plug-in write takes

// The data area behind a block's header.
inline uint8_t* BlockData(StreamBlock* block) { return reinterpret_cast<uint8_t*>(block + 1); }
static_assert(offsetof(OutputStream, firstBlockData) == offsetof(OutputStream, firstBlock) + sizeof(StreamBlock),
              "the inline block's data follows its header");

// Where the stream stood before a record's first reservation.
struct StreamMark {
    StreamBlock* tail;
    uint8_t* writePosition;
    uint32_t pendingBytes;
    int32_t recordCount;
    uint32_t flushCount;
};

// Head and tail become the inline block, emptied; the counts start at 0.
void ResetOutputStream(OutputStream* stream);
// The address of n bytes for a record in the tail block, or null when the job's output was
// aborted, the pool is exhausted or a flush it needed failed.
void* ReserveStreamBytes(OutputStream* stream, size_t n);
// Gives back the reserved bytes behind end (rounded up to 4).
void CommitRecordEnd(OutputStream* stream, void* end);
// Raw write of n bytes in pieces of at most 4,096; a failed or short write aborts the job, and an
// aborted job writes nothing more, so the plug-in holds a clean prefix of the job.
BOOL WriteToPlugin(OutputStream* stream, const void* bytes, size_t n);
// Sends each block as a command-block packet.
BOOL WriteCommandBlocks(OutputStream* stream);
// Frees every block behind the inline one.
void FreeStreamBlocks(OutputStream* stream);
// Sends what is pending and empties the chain.
BOOL FlushOutputStream(OutputStream* stream);

// The stream's place before a record is reserved.
StreamMark MarkOutputStream(const OutputStream* stream);
// Takes back every reservation made since the mark, so that a record that failed half-way leaves
// no part of itself behind; a flush that its own first reservation started sent none of it. When a
// flush has sent part of it already the stream can no longer be mended: the job is aborted and the
// result is false.
bool RewindOutputStream(OutputStream* stream, const StreamMark& mark);
// Whether the job's output was aborted by a failed or short plug-in write.
bool OutputAborted(const OutputStream* stream);

}  // namespace tavl::gr
