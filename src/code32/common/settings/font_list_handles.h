// The per-context table of font-list buffers that the font-list settings name by 32-bit handle.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "common/base/owned_handles.h"
#include "platform/base/win_types.h"

// The font-list settings (10005, 10007, 10009, 10011) keep 4-byte fields in the device mode. They
// hold a handle into their context's FontListTable, never a pointer, so that device modes,
// snapshots and the device-mode stack can be copied byte for byte on any build. Handle 0 is none.

namespace tavl {

struct PrinterContext;

// Row sizes of the lists: a device or option font (u32 id, 32 wide characters) and a font
// substitution (two names of 32 wide characters).
constexpr size_t kDeviceFontRowBytes = 68;
constexpr size_t kFontSubstitutionRowBytes = 128;

// One font list held in the device mode: its count setting, its buffer setting and its row size.
struct FontListSetting {
    uint16_t countId;
    uint16_t bufferId;
    size_t rowBytes;
};
// The device-font, option-font and substitution lists, in the order they are copied and freed.
std::span<const FontListSetting> GetFontListSettings();

// Owner of a context's font-list buffers.
class FontListTable {
public:
    // A handle of a new zero-filled buffer of bytes; 0 for 0 bytes or when it cannot be allocated.
    uint32_t Allocate(size_t bytes);
    // A handle of a new buffer holding a copy of bytes of data; 0 as Allocate.
    uint32_t Store(const void* data, size_t bytes);
    // The buffer of a handle; null for 0 or a handle the table does not hold.
    BYTE* Find(uint32_t handle) const;
    // The size of a handle's buffer; 0 when the table does not hold it.
    size_t SizeOf(uint32_t handle) const;
    // Frees a handle's buffer; false when the table does not hold it.
    bool Free(uint32_t handle);
    // The number of buffers held.
    size_t LiveCount() const;

private:
    struct Entry {
        MemoryBlock<BYTE[]> block;
        size_t bytes = 0;
    };
    const Entry* EntryOf(uint32_t handle) const;
    std::vector<Entry> entries_;  // handle = index + 1
};

// The context's table operations; a null context or a context without work area holds nothing
// (allocations give 0, look-ups null).
uint32_t AllocFontListBuffer(PrinterContext* context, size_t bytes);
uint32_t CopyFontListBuffer(PrinterContext* context, const void* data, size_t bytes);
BYTE* GetFontListBuffer(const PrinterContext* context, uint32_t handle);
size_t GetFontListBufferSize(const PrinterContext* context, uint32_t handle);
void FreeFontListBuffer(PrinterContext* context, uint32_t handle);

// For the buffer settings 10007, 10009 and 10005: frees the buffer the setting names and sets the
// setting to 0.
void FreeFontItemBuffers(PrinterContext* context);

}  // namespace tavl
