// Text sent as glyph bitmaps the engine rasterizes: each glyph's bitmap goes to the printer once per
// page (0x54, or 0x53 for a glyph drawn at its place) and later strings refer to it by code (0x55,
// or 0x53 without data); glyphs that cannot be kept are drawn once (0x57).
#include <cstring>

#include "gr2k/device_memory_pool.h"
#include "gr2k/device_record.h"
#include "gr2k/image/run_length.h"
#include "gr2k/records/command_record_layout.h"
#include "gr2k/records/command_records.h"
#include "gr2k/renderer_needs.h"
#include "gr2k/text/angles.h"
#include "gr2k/text/glyph_table.h"
#include "gr2k/text/text_output.h"

namespace tavl::gr {
namespace {

constexpr uint8_t kFlagsGlyphIndices = 4;
constexpr uint8_t kFlagsCharacters = 8;
constexpr uint8_t kFlagReference = 0x40;
constexpr uint8_t kCompressionNone = 0;
constexpr uint8_t kCompressionRunLength = 2;
constexpr size_t kMetricsEntryBytes = 6;
// A glyph bitmap of more than this many bytes is not sent (a record's data is held to 16 bits of
// length by the run-length coding and to the stream's reservation limit anyway).
constexpr size_t kMaxGlyphBitmapBytes = size_t{1} << 22;

uint8_t StringFlags(const STROBJ* text) {
    return (text->flAccel & SO_GLYPHINDEX_TEXTOUT) ? kFlagsGlyphIndices : kFlagsCharacters;
}

uint8_t GlyphModeOf(const STROBJ* text) { return (text->flAccel & SO_GLYPHINDEX_TEXTOUT) ? 3 : 2; }

// A glyph's bits as the printer takes them: run-length coded when that codes (kind 2), else raw
// (kind 0), in a zeroed pool buffer the caller frees.
struct StoredBits {
    uint8_t* buffer = nullptr;
    uint32_t length = 0;
    uint8_t kind = kCompressionNone;
};

// null in buffer when the pool is exhausted (after emptying the table and one more try when
// retry is set).
StoredBits StoreBits(DeviceRecord* record, const GLYPHBITS* bits, bool retry) {
    StoredBits stored;
    const size_t rowBytes = (static_cast<size_t>(bits->sizlBitmap.cx) + 7) / 8;
    const size_t raw = rowBytes * static_cast<size_t>(bits->sizlBitmap.cy);
    if (raw == 0 || raw > kMaxGlyphBitmapBytes) return stored;
    const size_t room = GlyphRoom(raw);
    stored.buffer = static_cast<uint8_t*>(AllocFromPool(record->pool, room));
    if (!stored.buffer && retry) {
        ClearDownloadedGlyphs(record);
        stored.buffer = static_cast<uint8_t*>(AllocFromPool(record->pool, room));
    }
    if (!stored.buffer) return stored;
    std::memset(stored.buffer, 0, room);
    const size_t coded = RunLengthEncodeBitmap(record, bits->aj, stored.buffer, room, rowBytes,
                                               static_cast<size_t>(bits->sizlBitmap.cy));
    if (coded != 0) {
        stored.length = static_cast<uint32_t>(coded);
        stored.kind = kCompressionRunLength;
    } else {
        std::memset(stored.buffer, 0, room);
        std::memcpy(stored.buffer, bits->aj, raw);
        stored.length = static_cast<uint32_t>(raw);
        stored.kind = kCompressionNone;
    }
    return stored;
}

const GLYPHBITS* BitsOf(FONTOBJ* font, HGLYPH handle) {
    void* data = nullptr;
    if (FONTOBJ_cGetGlyphs(font, FO_GLYPHBITS, 1, &handle, &data) != 1 || !data) return nullptr;
    const GLYPHBITS* bits = static_cast<GLYPHDATA*>(data)->gdf.pgb;
    return bits && bits->sizlBitmap.cx > 0 && bits->sizlBitmap.cy > 0 ? bits : nullptr;
}

// The glyph's place: its position, or for a fixed-pitch string the first position plus i steps.
POINTL GlyphPlace(const STROBJ* text, const GatheredGlyph* glyphs, ULONG i) {
    if (!IsFixedPitchString(text) || i == 0) return glyphs[i].position.ptl;
    POINTL at = glyphs[0].position.ptl;
    const auto step = static_cast<LONG>(i * text->ulCharInc);
    if (text->flAccel & SO_HORIZONTAL) at.x += step;
    else at.y += step;
    return at;
}

GatheredGlyph* Gather(DeviceRecord* record, STROBJ* text, ULONG* count) {
    if (text->cGlyphs == 0 || text->cGlyphs > 0xFFFF) return nullptr;
    auto* glyphs = static_cast<GatheredGlyph*>(AllocFromPool(record->pool, sizeof(GatheredGlyph) * text->cGlyphs));
    if (glyphs && !GatherGlyphs(text, glyphs, text->cGlyphs, count)) {
        FreeToPool(record->pool, glyphs);
        return nullptr;
    }
    return glyphs;
}

BOOL SendGlyphBitmaps(DeviceRecord* record, FONTOBJ* font, STROBJ* text, const TextMetrics& metrics, bool useTable,
                      const FontSelection& selection) {
    ULONG count = 0;
    GatheredGlyph* glyphs = Gather(record, text, &count);
    if (!glyphs) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return FALSE;
    }
    const int64_t sine = FixedSine(selection.angle);
    const int64_t cosine = FixedCosine(selection.angle);
    const uint8_t glyphMode = GlyphModeOf(text);
    BOOL answer = TRUE;
    for (ULONG i = 0; i < count; ++i) {
        const GLYPHBITS* bits = BitsOf(font, glyphs[i].position.hg);
        if (!bits) continue;
        const POINTL at = GlyphPlace(text, glyphs, i);
        const LONG left = at.x + bits->ptlOrigin.x;
        const LONG top = at.y + bits->ptlOrigin.y;
        GlyphDownload glyph{};
        glyph.flags = StringFlags(text);
        glyph.rect = {left, top, left + bits->sizlBitmap.cx, top + bits->sizlBitmap.cy};
        glyph.originX = static_cast<int32_t>(at.x - ((metrics.ascender * sine) >> 14));
        glyph.originY = static_cast<int32_t>(at.y - ((metrics.ascender * cosine) >> 14));
        glyph.values[0] = left;
        glyph.values[1] = top;
        glyph.values[2] = bits->sizlBitmap.cx;
        glyph.values[3] = bits->sizlBitmap.cy;
        glyph.code = glyphs[i].code;
        const size_t bucket = GlyphHash(font->iUniq, record->glyphGeneration, glyph.code);
        if (useTable && IsGlyphDownloaded(record, bucket, font->iUniq, record->glyphGeneration, glyph.code, glyphMode)) {
            glyph.opcode = kOpGlyphDownload;
            glyph.flags = static_cast<uint8_t>((glyph.flags | kFlagReference) & ~1u);
            if (!WriteGlyphDownloadRecord(&record->stream, glyph)) {
                answer = FALSE;
                break;
            }
            continue;
        }
        const StoredBits stored = StoreBits(record, bits, true);
        if (!stored.buffer) {
            answer = FALSE;
            break;
        }
        glyph.opcode = useTable ? kOpGlyphDownload : kOpGlyphDraw;
        glyph.data = stored.buffer;
        glyph.dataLength = stored.length;
        glyph.room = static_cast<uint32_t>(GlyphRoom(stored.length));
        glyph.byte62 = stored.kind;
        const bool written = WriteGlyphDownloadRecord(&record->stream, glyph) != nullptr;
        FreeToPool(record->pool, stored.buffer);
        if (!written) {
            answer = FALSE;
            break;
        }
        if (useTable && !AddDownloadedGlyph(record, bucket, font->iUniq, record->glyphGeneration, glyph.code, glyphMode)) {
            ClearDownloadedGlyphs(record);
        }
    }
    FreeToPool(record->pool, glyphs);
    return answer;
}

// The first pass of a downloaded string: every glyph with bits the table lacks goes out as 0x54.
bool DownloadMissingGlyphs(DeviceRecord* record, FONTOBJ* font, STROBJ* text, const GatheredGlyph* glyphs,
                           ULONG count) {
    const uint8_t glyphMode = GlyphModeOf(text);
    for (ULONG i = 0; i < count; ++i) {
        const GLYPHBITS* bits = BitsOf(font, glyphs[i].position.hg);
        if (!bits) continue;
        const uint16_t code = glyphs[i].code;
        const size_t bucket = GlyphHash(font->iUniq, record->glyphGeneration, code);
        if (IsGlyphDownloaded(record, bucket, font->iUniq, record->glyphGeneration, code, glyphMode)) continue;
        const StoredBits stored = StoreBits(record, bits, false);
        if (!stored.buffer) return false;
        GlyphBitmap glyph{};
        glyph.flags = StringFlags(text);
        glyph.values[0] = static_cast<uint32_t>(bits->sizlBitmap.cx);
        glyph.values[1] = static_cast<uint32_t>(bits->sizlBitmap.cy);
        glyph.code = code;
        glyph.byte26 = stored.kind;
        glyph.data = stored.buffer;
        glyph.dataLength = stored.length;
        glyph.room = static_cast<uint32_t>(GlyphRoom(stored.length));
        const bool written = WriteGlyphBitmapRecord(&record->stream, glyph) != nullptr;
        FreeToPool(record->pool, stored.buffer);
        if (!written) return false;
        if (!AddDownloadedGlyph(record, bucket, font->iUniq, record->glyphGeneration, code, glyphMode)) return false;
    }
    return true;
}

bool FitsInt16(int64_t v) { return v >= -32768 && v <= 32767; }

// 0x55: the string as steps between the glyphs' bitmap corners. Answers -1 when a step does not
// fit 16 bits (nothing written), else whether the record was written.
int SendGlyphMetrics(DeviceRecord* record, FONTOBJ* font, STROBJ* text, const GatheredGlyph* glyphs, ULONG count) {
    auto* entries = static_cast<uint8_t*>(AllocFromPool(record->pool, GlyphRoom(kMetricsEntryBytes * count)));
    if (!entries) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return 0;
    }
    POINTL start{text->rclBkGround.left, text->rclBkGround.top};
    POINTL previous = start;
    bool first = true;
    bool fits = true;
    for (ULONG i = 0; i < count; ++i) {
        int16_t step[2] = {0, 0};
        if (const GLYPHBITS* bits = BitsOf(font, glyphs[i].position.hg)) {
            const POINTL at = GlyphPlace(text, glyphs, i);
            const POINTL point{at.x + bits->ptlOrigin.x, at.y + bits->ptlOrigin.y};
            if (first && i == 0) {
                start = point;
            } else {
                const int64_t dx = int64_t{point.x} - previous.x;
                const int64_t dy = int64_t{point.y} - previous.y;
                fits = fits && FitsInt16(dx) && FitsInt16(dy);
                step[0] = static_cast<int16_t>(dx);
                step[1] = static_cast<int16_t>(dy);
            }
            previous = point;
        }
        first = false;
        std::memcpy(entries + kMetricsEntryBytes * i, step, sizeof step);
        std::memcpy(entries + kMetricsEntryBytes * i + 4, &glyphs[i].code, 2);
    }
    int answer = -1;
    if (fits) {
        answer = WriteGlyphMetricsRecord(&record->stream, StringFlags(text), text->rclBkGround,
                                         static_cast<uint32_t>(start.x), static_cast<uint32_t>(start.y), entries,
                                         static_cast<uint16_t>(count))
                     ? 1
                     : 0;
    }
    FreeToPool(record->pool, entries);
    return answer;
}

BOOL SendDownloadedText(DeviceRecord* record, FONTOBJ* font, STROBJ* text, const TextMetrics& metrics,
                        const FontSelection& selection) {
    ULONG count = 0;
    GatheredGlyph* glyphs = Gather(record, text, &count);
    if (!glyphs) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return FALSE;
    }
    if (!DownloadMissingGlyphs(record, font, text, glyphs, count)) {
        FreeToPool(record->pool, glyphs);
        ClearDownloadedGlyphs(record);
        return SendGlyphBitmaps(record, font, text, metrics, false, selection);
    }
    const int written = SendGlyphMetrics(record, font, text, glyphs, count);
    FreeToPool(record->pool, glyphs);
    // Steps beyond 16 bits: each glyph at its own place, referring to the glyphs just kept.
    if (written < 0) return SendGlyphBitmaps(record, font, text, metrics, true, selection);
    return written ? TRUE : FALSE;
}

}  // namespace

BOOL SendBitmapText(DeviceRecord* record, FONTOBJ* font, STROBJ* text, const TextMetrics& metrics,
                    const XFORML& transform, const FontSelection& selection) {
    const bool eudc = std::strcmp(selection.familyName, "EUDC") == 0 || std::strcmp(selection.faceName, "EUDC") == 0;
    const bool useTable = !eudc && !IsMirroringTransform(transform);
    if (!useTable || selection.angle != 0 || (text->flAccel & SO_VERTICAL)) {
        return SendGlyphBitmaps(record, font, text, metrics, useTable, selection);
    }
    return SendDownloadedText(record, font, text, metrics, selection);
}

}  // namespace tavl::gr
