// The output stream of a device record: the chain of memory blocks that gathers a page's command
// records, and the output plug-in the bytes leave through.
#pragma once

#include <cstdint>

#include "platform/base/win_types.h"

namespace tavl::gr {

struct DeviceRecord;

// The data area of the inline first block, and the unit further blocks are sized in.
inline constexpr uint32_t kStreamBlockBytes = 10240;

// The header of a block of the chain; its data area follows it.
struct StreamBlock {
    StreamBlock* next;
    uint8_t* writePosition;
    uint8_t* end;
    size_t capacity;  // data bytes the block was made with (end may stop short of them on reuse)
};

// Blocks an output stream keeps from a flush for the next fill.
inline constexpr int kSpareStreamBlocks = 8;

// The plug-in's write entry: (plug-in job, bytes, byte count, out bytes written) → BOOL.
using PluginWriteEntry = BOOL (*)(HANDLE pluginJob, LPVOID bytes, DWORD count, LPDWORD written);

struct OutputStream {
    HANDLE ownerHandle;          // the printer handle of the device record
    DeviceRecord* owner;
    StreamBlock firstBlock;      // the inline first block of the chain ...
    uint8_t firstBlockData[kStreamBlockBytes];  // ... and its data area
    StreamBlock* head;           // always the inline block
    StreamBlock* tail;           // the block being filled
    uint32_t pendingBytes;       // reserved since the last flush
    int32_t recordCount;         // reservations since the last flush
    HMODULE pluginModule;        // the loaded output plug-in
    HANDLE pluginJob;            // the job handle of the plug-in's start-document entry
    PluginWriteEntry writeEntry;  // "DrvSplWritePrinter", or null
    // Blocks kept from the last flush for the next fill, so that a long job reuses its memory
    // instead of taking it from the system again for every flush; null slots are empty.
    StreamBlock* spareBlocks[kSpareStreamBlocks];
    // Flushes since the stream was made: a record that failed half-way can be taken back only
    // when none of it has been sent.
    uint32_t flushCount;
    // The reservations the last flush sent: when they are those before a record's mark, the
    // flush (started by the record's own first reservation) sent nothing of the record.
    int32_t recordsAtLastFlush;
};

}  // namespace tavl::gr
