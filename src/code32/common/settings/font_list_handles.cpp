// The per-context table of font-list buffers and the operations over a context's font lists.
#include "common/settings/font_list_handles.h"

#include <cstring>
#include <new>

#include "common/context/printer_context.h"
#include "common/settings/setting_access.h"

namespace tavl {
namespace {

constexpr FontListSetting kFontListSettings[] = {
    {10006, 10007, kDeviceFontRowBytes},
    {10008, 10009, kDeviceFontRowBytes},
    {10004, 10005, kFontSubstitutionRowBytes},
};

FontListTable* TableOf(const PrinterContext* context) {
    return context && context->workArea ? &context->workArea->fontLists : nullptr;
}

}  // namespace

std::span<const FontListSetting> GetFontListSettings() { return kFontListSettings; }

uint32_t FontListTable::Allocate(size_t bytes) {
    if (bytes == 0) return 0;
    MemoryBlock<BYTE[]> block = AllocArrayBlock<BYTE>(bytes);
    if (!block) return 0;
    // A freed slot is reused first, so a long session does not grow the table.
    for (size_t i = 0; i < entries_.size(); ++i) {
        if (!entries_[i].block) {
            entries_[i] = Entry{std::move(block), bytes};
            return static_cast<uint32_t>(i + 1);
        }
    }
    if (entries_.size() >= UINT32_MAX - 1) return 0;
    try {
        entries_.push_back(Entry{std::move(block), bytes});
    } catch (const std::bad_alloc&) {
        return 0;
    }
    return static_cast<uint32_t>(entries_.size());
}

uint32_t FontListTable::Store(const void* data, size_t bytes) {
    const uint32_t handle = Allocate(bytes);
    if (handle != 0 && data != nullptr) std::memcpy(Find(handle), data, bytes);
    return handle;
}

const FontListTable::Entry* FontListTable::EntryOf(uint32_t handle) const {
    if (handle == 0 || handle > entries_.size()) return nullptr;
    const Entry& entry = entries_[handle - 1];
    return entry.block ? &entry : nullptr;
}

BYTE* FontListTable::Find(uint32_t handle) const {
    const Entry* entry = EntryOf(handle);
    return entry ? entry->block.get() : nullptr;
}

size_t FontListTable::SizeOf(uint32_t handle) const {
    const Entry* entry = EntryOf(handle);
    return entry ? entry->bytes : 0;
}

bool FontListTable::Free(uint32_t handle) {
    if (EntryOf(handle) == nullptr) return false;
    entries_[handle - 1] = Entry{};
    return true;
}

size_t FontListTable::LiveCount() const {
    size_t count = 0;
    for (const Entry& entry : entries_) count += entry.block ? 1 : 0;
    return count;
}

uint32_t AllocFontListBuffer(PrinterContext* context, size_t bytes) {
    FontListTable* table = TableOf(context);
    return table ? table->Allocate(bytes) : 0;
}

uint32_t CopyFontListBuffer(PrinterContext* context, const void* data, size_t bytes) {
    FontListTable* table = TableOf(context);
    return table ? table->Store(data, bytes) : 0;
}

BYTE* GetFontListBuffer(const PrinterContext* context, uint32_t handle) {
    const FontListTable* table = TableOf(context);
    return table ? table->Find(handle) : nullptr;
}

size_t GetFontListBufferSize(const PrinterContext* context, uint32_t handle) {
    const FontListTable* table = TableOf(context);
    return table ? table->SizeOf(handle) : 0;
}

void FreeFontListBuffer(PrinterContext* context, uint32_t handle) {
    if (FontListTable* table = TableOf(context)) table->Free(handle);
}

void FreeFontItemBuffers(PrinterContext* context) {
    for (uint16_t id : {uint16_t{10007}, uint16_t{10009}, uint16_t{10005}}) {
        const auto handle = static_cast<uint32_t>(GetItemValue(context, id));
        if (handle == 0) continue;
        FreeFontListBuffer(context, handle);
        SetItemValue(context, id, 0);
    }
}

}  // namespace tavl
