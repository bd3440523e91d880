// The block chain of the output stream: reservations, block changes and flushing.
#include "gr2k/stream/output_stream.h"

#include "gr2k/device_memory_pool.h"
#include "gr2k/device_record.h"
#include "gr2k/stream/stream_packet.h"

namespace tavl::gr {
namespace {

// The smallest multiple of the block size that holds n bytes (a whole block for 0).
size_t BlockDataSize(size_t n) { return n == 0 ? kStreamBlockBytes : (n - 1) / kStreamBlockBytes * kStreamBlockBytes + kStreamBlockBytes; }

// Largest reservation: the pending counter is 32-bit and a block's size must not overflow.
constexpr size_t kMaxReservation = 0x7FFF0000;

// The largest block kept as a spare: a few flushes' worth, so spares never hold much memory.
constexpr size_t kMaxSpareCapacity = 4 * size_t{kFlushThreshold};

// The smallest spare that holds dataSize bytes, taken out of its slot; null when none does.
StreamBlock* TakeSpare(OutputStream* stream, size_t dataSize) {
    StreamBlock** best = nullptr;
    for (StreamBlock*& slot : stream->spareBlocks) {
        if (slot && slot->capacity >= dataSize && (!best || slot->capacity < (*best)->capacity)) best = &slot;
    }
    if (!best) return nullptr;
    StreamBlock* block = *best;
    *best = nullptr;
    return block;
}

// Keeps a freed block as a spare when a slot is free and the block is not too large.
bool KeepSpare(OutputStream* stream, StreamBlock* block) {
    if (block->capacity > kMaxSpareCapacity) return false;
    for (StreamBlock*& slot : stream->spareBlocks) {
        if (!slot) {
            slot = block;
            return true;
        }
    }
    return false;
}

StreamBlock* NewBlock(OutputStream* stream, size_t dataSize) {
    StreamBlock* block = TakeSpare(stream, dataSize);
    if (!block) {
        block = static_cast<StreamBlock*>(AllocFromPool(stream->owner->pool, sizeof(StreamBlock) + dataSize));
        if (!block) return nullptr;
        block->capacity = dataSize;
    }
    block->next = nullptr;
    block->writePosition = BlockData(block);
    block->end = BlockData(block) + dataSize;
    return block;
}

// Frees (or keeps as spares) the blocks of a chain from block on.
void ReleaseBlocks(OutputStream* stream, StreamBlock* block) {
    while (block) {
        StreamBlock* next = block->next;
        if (!KeepSpare(stream, block)) FreeToPool(stream->owner->pool, block);
        block = next;
    }
}

void AbortOutput(OutputStream* stream) { stream->owner->jobFlags |= kJobOutputAborted; }

}  // namespace

bool OutputAborted(const OutputStream* stream) {
    return stream->owner && (stream->owner->jobFlags & kJobOutputAborted) != 0;
}

void ResetOutputStream(OutputStream* stream) {
    StreamBlock& first = stream->firstBlock;
    first.next = nullptr;
    first.writePosition = stream->firstBlockData;
    first.end = stream->firstBlockData + kStreamBlockBytes;
    first.capacity = kStreamBlockBytes;
    stream->head = stream->tail = &first;
    stream->pendingBytes = 0;
    stream->recordCount = 0;
}

void* ReserveStreamBytes(OutputStream* stream, size_t n) {
    // Records of an aborted job could never be sent: the drawing hooks learn it at once.
    if (n > kMaxReservation || OutputAborted(stream)) return nullptr;
    // A record's stream is zeroed until its first page resets it; a page sent without being
    // started reserves into the inline block all the same.
    if (!stream->tail) ResetOutputStream(stream);
    // A request that does not fit with at least one byte to spare starts a new block.
    if (n >= static_cast<size_t>(stream->tail->end - stream->tail->writePosition)) {
        if (stream->pendingBytes > kFlushThreshold && !FlushOutputStream(stream)) return nullptr;
        StreamBlock* block = NewBlock(stream, BlockDataSize(n));
        if (!block) return nullptr;
        stream->tail->next = block;
        stream->tail = block;
    }
    uint8_t* address = stream->tail->writePosition;
    stream->tail->writePosition += n;
    stream->pendingBytes += static_cast<DWORD>(n);
    stream->recordCount += 1;
    return address;
}

void CommitRecordEnd(OutputStream* stream, void* end) {
    StreamBlock* tail = stream->tail;
    const size_t used = static_cast<size_t>(static_cast<uint8_t*>(end) - BlockData(tail));
    uint8_t* const position = BlockData(tail) + ((used + 3) & ~size_t{3});
    // The bytes given back are no longer pending.
    if (position < tail->writePosition) stream->pendingBytes -= static_cast<DWORD>(tail->writePosition - position);
    tail->writePosition = position;
}

BOOL WriteCommandBlocks(OutputStream* stream) {
    // The first page of a pass-through job is the application's own: its records are dropped.
    if (stream->owner->passThrough && stream->owner->pageCount == 1) return TRUE;
    for (StreamBlock* block = stream->head; block; block = block->next) {
        const auto length = static_cast<uint32_t>(block->writePosition - BlockData(block));
        const StreamPacketHeader header = MakePacketHeader(PacketType::CommandBlock, length);
        if (!WriteToPlugin(stream, header.bytes, sizeof header.bytes)) return FALSE;
        if (!WriteToPlugin(stream, BlockData(block), length)) return FALSE;
    }
    return TRUE;
}

void FreeStreamBlocks(OutputStream* stream) {
    StreamBlock* block = stream->head->next;
    stream->head->next = nullptr;
    ReleaseBlocks(stream, block);
}

BOOL FlushOutputStream(OutputStream* stream) {
    if (stream->pendingBytes == 0) return TRUE;
    const BOOL written = WriteCommandBlocks(stream);
    stream->recordsAtLastFlush = stream->recordCount;
    FreeStreamBlocks(stream);
    ResetOutputStream(stream);
    stream->flushCount += 1;
    return written;
}

StreamMark MarkOutputStream(const OutputStream* stream) {
    const StreamBlock* tail = stream->tail;
    return {stream->tail, tail ? tail->writePosition : nullptr, stream->pendingBytes, stream->recordCount,
            stream->flushCount};
}

bool RewindOutputStream(OutputStream* stream, const StreamMark& mark) {
    if (mark.flushCount != stream->flushCount) {
        // One flush, started by the record's first reservation, sent only what came before the
        // mark: the record is all in the chain that followed it, and goes with it.
        const bool recordUnsent =
            stream->flushCount == mark.flushCount + 1 && stream->recordsAtLastFlush == mark.recordCount;
        if (!recordUnsent) {
            AbortOutput(stream);
            return false;
        }
        ReleaseBlocks(stream, stream->head->next);
        ResetOutputStream(stream);
        return true;
    }
    // A stream that had no chain at the mark got its inline block from the first reservation.
    StreamBlock* tail = mark.tail ? mark.tail : stream->head;
    if (!tail) return true;
    ReleaseBlocks(stream, tail->next);
    tail->next = nullptr;
    tail->writePosition = mark.tail ? mark.writePosition : BlockData(tail);
    stream->tail = tail;
    stream->pendingBytes = mark.pendingBytes;
    stream->recordCount = mark.recordCount;
    return true;
}

BOOL WriteToPlugin(OutputStream* stream, const void* bytes, size_t n) {
    const auto* next = static_cast<const uint8_t*>(bytes);
    while (n > 0) {
        // After a failed or short write the plug-in's job ends where it failed: a later write
        // would leave a hole in it.
        if (OutputAborted(stream)) return FALSE;
        const DWORD piece = n < kPluginWriteBytes ? static_cast<DWORD>(n) : kPluginWriteBytes;
        if (stream->pluginModule && stream->writeEntry) {
            DWORD written = 0;
            if (!stream->writeEntry(stream->pluginJob, const_cast<uint8_t*>(next), piece, &written) ||
                written != piece) {
                AbortOutput(stream);
                return FALSE;
            }
        }
        next += piece;
        n -= piece;
    }
    return TRUE;
}

}  // namespace tavl::gr
