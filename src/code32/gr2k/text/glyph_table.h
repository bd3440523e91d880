// The table of glyphs already downloaded to the printer on this page: 1,024 chains of entries keyed
// by font id, generation, code and glyph mode. Emptying the table bumps the generation, so no entry
// of an earlier page ever matches again.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tavl::gr {

struct DeviceRecord;

struct DownloadedGlyphEntry {
    uint32_t fontId;
    uint16_t generation;
    uint16_t code;
    DownloadedGlyphEntry* next;
    uint8_t glyphMode;
};

// (font id + generation + code) AND 0x3FF.
size_t GlyphHash(uint32_t fontId, uint16_t generation, uint16_t code);
// Whether an entry of the bucket matches all four values; false for a bucket above 1023.
bool IsGlyphDownloaded(const DeviceRecord* record, size_t bucket, uint32_t fontId, uint16_t generation, uint16_t code,
                       uint8_t glyphMode);
// A new entry at the end of the bucket's chain, from the record's pool; null for a bucket of 1024
// or more or when the pool is exhausted.
DownloadedGlyphEntry* AddDownloadedGlyph(DeviceRecord* record, size_t bucket, uint32_t fontId, uint16_t generation,
                                         uint16_t code, uint8_t glyphMode);

}  // namespace tavl::gr
