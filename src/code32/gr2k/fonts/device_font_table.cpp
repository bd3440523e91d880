// Building and freeing the device-font table, and loading its glyph sets.
#include "gr2k/fonts/device_font_table.h"

#include <cstring>
#include <string>

#include "gr2k/device_memory_pool.h"
#include "gr2k/device_record.h"
#include "gr2k/renderer_needs.h"
#include "platform/base/kernel32.h"

namespace tavl::gr {
namespace {

// The glyph-set resource and the row that keeps it, by symbol-set index.
struct GlyphSetSource {
    int resource;
    size_t row;
};
constexpr GlyphSetSource kGlyphSetSources[] = {{2, 0}, {2, 0}, {3, 2}, {3, 3}};

// A copy of the resource in the pool; null when it is missing or memory is short.
uint8_t* CopyResource(DeviceRecord* record, HMODULE module, int id, int type, size_t* size) {
    ULONG length = 0;
    const void* bytes = EngFindResource(module, id, type, &length);
    if (!bytes || length == 0) return nullptr;
    auto* copy = static_cast<uint8_t*>(AllocFromPool(record->pool, length));
    if (copy) std::memcpy(copy, bytes, length);
    *size = length;
    return copy;
}

// The font-resource PE beside the module's file, loaded as a data file; null when there is none.
HMODULE OpenCarrierBeside(HMODULE module) {
    WCHAR path[MAX_PATH];
    const DWORD length = GetModuleFileNameW(module, path, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return nullptr;
    std::u16string beside(reinterpret_cast<const char16_t*>(path), length);
    const size_t slash = beside.find_last_of(u"\\/");
    beside = (slash == std::u16string::npos ? std::u16string() : beside.substr(0, slash + 1)) + kRendererFontsFile;
    return LoadLibraryExW(reinterpret_cast<LPCWSTR>(beside.c_str()), nullptr, LOAD_LIBRARY_AS_DATAFILE);
}

}  // namespace

void* LoadDeviceFontTable(DeviceRecord* record, HMODULE module, uint32_t* fontCount) {
    *fontCount = 0;
    // A module without the resources (the renderer's own library) reads them from its carrier.
    HMODULE carrier = nullptr;
    ULONG probe = 0;
    if (!EngFindResource(module, 1, kFontDescriptorResource, &probe)) {
        carrier = OpenCarrierBeside(module);
        if (!carrier) return nullptr;
        module = carrier;
    }
    auto* table = static_cast<DeviceFontTable*>(AllocFromPool(record->pool, sizeof(DeviceFontTable)));
    if (!table) {
        if (carrier) FreeLibrary(carrier);
        return nullptr;
    }
    std::memset(static_cast<void*>(table), 0, sizeof *table);
    table->module = module;
    table->carrier = carrier;
    for (size_t row = 0; row < kSymbolSetRows; ++row) table->rows[row] = SymbolSetTable()[row];
    for (uint32_t face = 0; face < kDeviceFontCount; ++face) {
        size_t size = 0;
        uint8_t* copy = CopyResource(record, module, static_cast<int>(face + 1), kFontDescriptorResource, &size);
        DeviceFontEntry& entry = table->fonts[face];
        if (!copy || !ReadDeviceFontDescriptor(copy, size, &entry.view)) {
            if (carrier) FreeLibrary(carrier);
            return nullptr;  // the copies stay in the pool until it is released
        }
        entry.descriptor = copy;
        entry.symbolSetIndex = FindSymbolSetIndex(entry.view.symbolSet);
    }
    table->fontCount = kDeviceFontCount;
    *fontCount = kDeviceFontCount;
    return table;
}

void FreeDeviceFontTable(DeviceRecord* record, void* opaque) {
    auto* table = static_cast<DeviceFontTable*>(opaque);
    if (!table) return;
    for (size_t row = 0; row < kSymbolSetRows; ++row) {
        FD_GLYPHSET* set = table->rows[row].glyphSet;
        if (!set) continue;
        // A set recorded in two rows is freed once.
        for (size_t later = row; later < kSymbolSetRows; ++later) {
            if (table->rows[later].glyphSet == set) table->rows[later].glyphSet = nullptr;
        }
        FreeToPool(record->pool, set);
    }
    for (DeviceFontEntry& entry : table->fonts) FreeToPool(record->pool, entry.descriptor);
    if (table->carrier) FreeLibrary(table->carrier);
    FreeToPool(record->pool, table);
}

const DeviceFontEntry* GetDeviceFontDescriptor(const DeviceFontTable* table, ULONG face) {
    if (!table || face == 0 || face > table->fontCount) return nullptr;
    return &table->fonts[face - 1];
}

FD_GLYPHSET* GetFaceGlyphSet(DeviceRecord* record, DeviceFontTable* table, ULONG face) {
    const DeviceFontEntry* entry = GetDeviceFontDescriptor(table, face);
    if (!entry || entry->symbolSetIndex >= std::size(kGlyphSetSources)) return nullptr;
    const GlyphSetSource source = kGlyphSetSources[entry->symbolSetIndex];
    SymbolSetRow& row = table->rows[source.row];
    if (!row.glyphSet) {
        ULONG size = 0;
        const auto* stored = static_cast<const uint8_t*>(EngFindResource(table->module, source.resource,
                                                                         kGlyphSetResource, &size));
        const size_t room = stored ? NativeGlyphSetBytes(stored, size) : 0;
        void* out = room ? AllocFromPool(record->pool, room) : nullptr;
        if (!out) return nullptr;
        row.glyphSet = BuildNativeGlyphSet(stored, size, out, room);
        if (!row.glyphSet) {
            FreeToPool(record->pool, out);
            return nullptr;
        }
    }
    if (entry->symbolSetIndex == 1) table->rows[1].glyphSet = row.glyphSet;
    return row.glyphSet;
}

}  // namespace tavl::gr
