// The downloaded-glyph table's chains in the device record, their entries from its pool.
#include "gr2k/text/glyph_table.h"

#include "gr2k/device_memory_pool.h"
#include "gr2k/device_record.h"
#include "gr2k/renderer_needs.h"

namespace tavl::gr {

size_t GlyphHash(uint32_t fontId, uint16_t generation, uint16_t code) {
    return (fontId + generation + code) & (kGlyphBucketCount - 1);
}

bool IsGlyphDownloaded(const DeviceRecord* record, size_t bucket, uint32_t fontId, uint16_t generation, uint16_t code,
                       uint8_t glyphMode) {
    if (!record || bucket >= kGlyphBucketCount) return false;
    for (auto* entry = static_cast<const DownloadedGlyphEntry*>(record->glyphBuckets[bucket]); entry;
         entry = entry->next) {
        if (entry->fontId == fontId && entry->generation == generation && entry->code == code &&
            entry->glyphMode == glyphMode) {
            return true;
        }
    }
    return false;
}

DownloadedGlyphEntry* AddDownloadedGlyph(DeviceRecord* record, size_t bucket, uint32_t fontId, uint16_t generation,
                                         uint16_t code, uint8_t glyphMode) {
    if (!record || bucket >= kGlyphBucketCount) return nullptr;
    auto* entry = static_cast<DownloadedGlyphEntry*>(AllocFromPool(record->pool, sizeof(DownloadedGlyphEntry)));
    if (!entry) return nullptr;
    *entry = {fontId, generation, code, nullptr, glyphMode};
    void** link = &record->glyphBuckets[bucket];
    while (*link) link = reinterpret_cast<void**>(&static_cast<DownloadedGlyphEntry*>(*link)->next);
    *link = entry;
    return entry;
}

void ClearDownloadedGlyphs(DeviceRecord* record) {
    if (!record) return;
    for (void*& head : record->glyphBuckets) {
        auto* entry = static_cast<DownloadedGlyphEntry*>(head);
        while (entry) {
            DownloadedGlyphEntry* next = entry->next;
            FreeToPool(record->pool, entry);
            entry = next;
        }
        head = nullptr;
    }
    ++record->glyphGeneration;
}

}  // namespace tavl::gr
