// Text the printer draws from character codes (one run where the positions allow, else one record
// per character) and text sent as glyph outlines.
#include <cstdlib>

#include "gr2k/device_memory_pool.h"
#include "gr2k/device_record.h"
#include "gr2k/paths/path_records.h"
#include "gr2k/records/command_records.h"
#include "gr2k/records/path_support.h"
#include "gr2k/text/angles.h"
#include "gr2k/text/text_output.h"

namespace tavl::gr {
namespace {

constexpr int32_t kAdvanceLimit = 0x10000;
// A run record counts its characters in 16 bits.
constexpr ULONG kMaxRunGlyphs = 0xFFFF;

// The glyphs of the string with their codes, from the pool; null when memory is short.
GatheredGlyph* GatherFromPool(DeviceRecord* record, STROBJ* text, ULONG* count) {
    // Null stands for an empty string, one above 65535 glyphs and a failed allocation alike, and
    // the callers report each as short memory. On success the caller owns the block and must
    // return it to the pool.
    if (text->cGlyphs == 0 || text->cGlyphs > kMaxRunGlyphs) return nullptr;
    auto* glyphs = static_cast<GatheredGlyph*>(AllocFromPool(record->pool, sizeof(GatheredGlyph) * text->cGlyphs));
    if (!glyphs) return nullptr;
    if (!GatherGlyphs(text, glyphs, text->cGlyphs, count)) {
        FreeToPool(record->pool, glyphs);
        return nullptr;
    }
    return glyphs;
}

BOOL OutOfMemory() {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return FALSE;
}

}  // namespace

// The out array must have room for capacity entries; glyphs beyond that are dropped without an
// error.
bool GatherGlyphs(STROBJ* text, GatheredGlyph* out, ULONG capacity, ULONG* count) {
    ULONG n = 0;
    // The index n runs on across batches, because codes are numbered over the whole string:
    // batches of 3 and 2 fill entries 0 to 2, then 3 and 4. A glyph without a code gets 0.
    auto take = [&](const GLYPHPOS* positions, ULONG batch) {
        for (ULONG i = 0; i < batch && n < capacity; ++i, ++n) {
            out[n].position = positions[i];
            out[n].code = text->pwszOrg && n < text->cGlyphs ? text->pwszOrg[n] : 0;
        }
    };
    if (text->pgp) {
        take(text->pgp, text->cGlyphs);
    } else {
        // Without a position array the engine hands the glyphs out in batches, and the enumeration
        // must be rewound first.
        STROBJ_vEnumStart(text);
        BOOL more = TRUE;
        while (more && n < capacity) {
            ULONG batch = 0;
            GLYPHPOS* positions = nullptr;
            more = STROBJ_bEnum(text, &batch, &positions);
            // An empty batch ends the loop even if more is still TRUE; otherwise n would not
            // advance and the loop could spin forever.
            if (batch == 0 || !positions) break;
            take(positions, batch);
        }
    }
    *count = n;
    return n > 0;
}

// Chooses among three routes: one shared advance for fixed pitch, one advance per glyph for
// straight unrotated text, and single character records for the rest.
BOOL SendTextRun(DeviceRecord* record, FONTOBJ*, STROBJ* text, const TextMetrics& metrics,
                 const FontSelection& selection) {
    const auto* codes = reinterpret_cast<const uint16_t*>(text->pwszOrg);
    if (IsFixedPitchString(text)) {
        if (text->cGlyphs > kMaxRunGlyphs || !codes) return OutOfMemory();
        // Reversed text steps backwards: an increment of 12 becomes -12, stored in 16 bits as
        // 65524.
        const int32_t increment = (text->flAccel & SO_REVERSED) ? -static_cast<int32_t>(text->ulCharInc)
                                                               : static_cast<int32_t>(text->ulCharInc);
        const auto advance = static_cast<uint16_t>(increment);
        return WriteGlyphStringRecord(&record->stream, text->rclBkGround, text->rclBkGround.left,
                                      text->rclBkGround.top, codes, &advance, static_cast<uint16_t>(text->cGlyphs), 1)
                   ? TRUE
                   : FALSE;
    }
    // Advances describe steps along one axis only, so rotated text or text with neither direction
    // flag goes out by position. The null makes the callee gather the glyphs itself.
    if (selection.angle != 0 || !(text->flAccel & (SO_HORIZONTAL | SO_VERTICAL))) {
        return SendPositionedChars(record, text, metrics, selection, nullptr, 0);
    }
    ULONG count = 0;
    GatheredGlyph* glyphs = GatherFromPool(record, text, &count);
    if (!glyphs) return OutOfMemory();
    // One block holds two arrays, advances first and codes after them: for 5 glyphs, codes start
    // at element 5. Freeing advances therefore frees both.
    auto* advances = static_cast<uint16_t*>(AllocFromPool(record->pool, sizeof(uint16_t) * 2 * count));
    if (!advances) {
        FreeToPool(record->pool, glyphs);
        return OutOfMemory();
    }
    uint16_t* runCodes = advances + count;
    const bool vertical = (text->flAccel & SO_VERTICAL) != 0;
    bool fits = true;
    for (ULONG i = 0; i < count; ++i) {
        runCodes[i] = glyphs[i].code;
        // The last glyph has no successor to measure against.
        if (i + 1 == count) {
            advances[i] = 0;
            continue;
        }
        const POINTL& here = glyphs[i].position.ptl;
        const POINTL& next = glyphs[i + 1].position.ptl;
        // The 64-bit difference cannot overflow, however far apart two 32-bit coordinates lie.
        const int64_t step = vertical ? int64_t{next.y} - here.y : int64_t{next.x} - here.x;
        const bool sameLine = vertical ? next.x == here.x : next.y == here.y;
        // One bad step rules out the run for good. Glyphs at x 100, 112 and 130 on one line give
        // advances 12, 18 and 0.
        fits = fits && sameLine && std::llabs(step) < kAdvanceLimit;
        advances[i] = static_cast<uint16_t>(step);
    }
    BOOL answer = TRUE;
    if (fits) {
        // Glyph positions lie on the baseline while the run is placed by its top: y 500 with
        // ascender 40 gives 460.
        const POINTL origin = glyphs[0].position.ptl;
        if (!WriteGlyphStringRecord(&record->stream, text->rclBkGround, origin.x, origin.y - metrics.ascender,
                                    runCodes, advances, static_cast<uint16_t>(count), static_cast<uint16_t>(count))) {
            answer = FALSE;
        }
    } else {
        // SendPositionedChars takes a plain GLYPHPOS array, but the gathered entries have codes
        // between the positions, so they are copied out.
        GLYPHPOS* positions = static_cast<GLYPHPOS*>(AllocFromPool(record->pool, sizeof(GLYPHPOS) * count));
        if (positions) {
            for (ULONG i = 0; i < count; ++i) positions[i] = glyphs[i].position;
            answer = SendPositionedChars(record, text, metrics, selection, positions, count);
            FreeToPool(record->pool, positions);
        } else {
            answer = OutOfMemory();
        }
    }
    FreeToPool(record->pool, advances);
    FreeToPool(record->pool, glyphs);
    return answer;
}

BOOL SendPositionedChars(DeviceRecord* record, STROBJ* text, const TextMetrics& metrics,
                         const FontSelection& selection, const GLYPHPOS* positions, ULONG count) {
    GatheredGlyph* gathered = nullptr;
    if (!positions) {
        gathered = GatherFromPool(record, text, &count);
        if (!gathered) return OutOfMemory();
    }
    // Sine and cosine are used with 14 fraction bits, hence the shifts. They turn the
    // baseline-to-top offset with the text: at angle 0 with ascender 40, x stays and y drops by
    // 40.
    const int64_t sine = FixedSine(selection.angle);
    const int64_t cosine = FixedCosine(selection.angle);
    BOOL answer = TRUE;
    for (ULONG i = 0; i < count && answer; ++i) {
        const POINTL at = gathered ? gathered[i].position.ptl : positions[i].ptl;
        const auto x = static_cast<int32_t>(at.x - ((metrics.ascender * sine) >> 14));
        const auto y = static_cast<int32_t>(at.y - ((metrics.ascender * cosine) >> 14));
        const uint16_t code = text->pwszOrg && i < text->cGlyphs ? text->pwszOrg[i] : 0;
        if (!WriteTextRecord(&record->stream, RECTL{x, y, x + metrics.emWidth, y + metrics.emHeight}, x, y, code)) {
            answer = FALSE;
        }
    }
    if (gathered) FreeToPool(record->pool, gathered);
    return answer;
}

BOOL SendGlyphOutlines(DeviceRecord* record, FONTOBJ* font, STROBJ* text) {
    ULONG count = 0;
    GatheredGlyph* glyphs = GatherFromPool(record, text, &count);
    if (!glyphs) return OutOfMemory();
    BOOL answer = TRUE;
    for (ULONG i = 0; i < count && answer; ++i) {
        HGLYPH handle = glyphs[i].position.hg;
        void* data = nullptr;
        // The engine owns the glyph data returned here, so it is not freed.
        if (FONTOBJ_cGetGlyphs(font, FO_PATHOBJ, 1, &handle, &data) != 1 || !data) {
            answer = FALSE;
            break;
        }
        PATHOBJ* path = static_cast<GLYPHDATA*>(data)->gdf.ppo;
        // A glyph without a path sends no record and does not count as a failure.
        if (!path) continue;
        RECTFX bounds{};
        PATHOBJ_vGetBounds(path, &bounds);
        POINTL at = glyphs[i].position.ptl;
        // Fixed-pitch glyphs are placed from the first one: start 300 and increment 20 put glyph 3
        // at 360.
        if (IsFixedPitchString(text) && i > 0) {
            at = glyphs[0].position.ptl;
            const auto step = static_cast<LONG>(i * text->ulCharInc);
            if (text->flAccel & SO_HORIZONTAL) at.x += step;
            else at.y += step;
        }
        // Path bounds are in sixteenths of a pixel, and the shift rounds down: 40 becomes 2, so
        // with the glyph at 100 the left edge is 102.
        const int32_t left = (bounds.xLeft >> 4) + at.x;
        const int32_t top = (bounds.yTop >> 4) + at.y;
        const RECTL box{left, top, left + ((bounds.xRight - bounds.xLeft) >> 4),
                        top + ((bounds.yBottom - bounds.yTop) >> 4)};
        auto* buffer = static_cast<uint8_t*>(AllocPathScratch(record, path->cCurves));
        if (!buffer) {
            answer = FALSE;
            break;
        }
        uint32_t closed = 0;
        // Subtracting the bounds makes the points relative to the box's top left corner.
        const size_t length = PathToPoints(record, path, &closed, buffer, PathRecordBound(4, path->cCurves),
                                           -bounds.xLeft, -bounds.yTop);
        if (length != 0 && !WriteTextDataRecord(&record->stream, box, left, top, glyphs[i].code, buffer, length)) {
            answer = FALSE;
        }
        // Reached after a failed write too, since that only clears answer; the breaks above happen
        // before a buffer exists.
        FreeToPool(record->pool, buffer);
    }
    FreeToPool(record->pool, glyphs);
    return answer;
}

}  // namespace tavl::gr
