// The engine's font queries about the resident faces, answered from the device-font table:
// metrics, glyph sets, kerning pairs, device metrics, glyph advances and widths.
#include <algorithm>

#include "gr2k/device_record.h"
#include "gr2k/driver_hooks.h"
#include "gr2k/fonts/device_font_table.h"
#include "gr2k/text/angles.h"

namespace tavl::gr {
namespace {

constexpr LONG kUnitVector = 4096;
constexpr ULONG kConstantWidth = 0x1000;
constexpr ULONG kKeepDescender = 0x10000000;

BOOL InvalidQuery() {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
}

// A 28.4 value rounded to whole pixels.
LONG RoundedFix(int64_t fix) { return static_cast<LONG>((fix + 8) & ~int64_t{15}); }

POINTFIX FixOf(XFORMOBJ* transform, LONG x, LONG y) {
    POINTL in{x, y};
    POINTFIX out{};
    XFORMOBJ_bApplyXform(transform, XF_LTOFX, 1, &in, &out);
    return out;
}
// Measures the whole transformed vector, so a rotated font keeps its length where x or y alone
// would be too short. The result has no sign; callers that need one put it back.
int64_t FixLength(XFORMOBJ* transform, LONG x, LONG y) {
    const POINTFIX p = FixOf(transform, x, y);
    return IntegerHypot(p.x, p.y);
}
POINTL LogicalOf(XFORMOBJ* transform, LONG x, LONG y) {
    POINTL in{x, y};
    POINTL out{};
    XFORMOBJ_bApplyXform(transform, XF_LTOL, 1, &in, &out);
    return out;
}

// May be null; the face lookups accept that and answer null.
DeviceFontTable* TableOf(DeviceRecord* record) { return static_cast<DeviceFontTable*>(record->deviceFontTable); }

DeviceFontWidths WidthsOf(const IFIMETRICS& ifi) { return {ifi.fwdAveCharWidth, ifi.fwdMaxCharInc}; }

// The high 32 bits of a POINTQF coordinate.
LONGLONG HighPart(LONG value) { return static_cast<LONGLONG>(static_cast<uint64_t>(static_cast<uint32_t>(value)) << 32); }

// Gives metrics only. The return value is 0 with or without data, as there is no bitmap to size,
// and the face's font box stands in for the ink box of each glyph.
LONG GlyphAndBitmap(XFORMOBJ* transform, const IFIMETRICS& ifi, HGLYPH glyph, GLYPHDATA* data) {
    if (!data) return 0;
    const int64_t w = GetDeviceCharWidth(WidthsOf(ifi), glyph);
    const int64_t a = FixLength(transform, kUnitVector, 0);
    const LONG top = ifi.rclFontBox.top;
    const LONG bottom = ifi.rclFontBox.bottom;
    const int64_t inkTop = FixLength(transform, 0, top);
    const int64_t inkBottom = FixLength(transform, 0, bottom);
    *data = {};
    // The sign lost in measuring comes back from the font box: with a bottom of -100 and a tenth
    // of a pixel per unit, the length 160 becomes -160, ten pixels below the baseline.
    data->fxInkTop = RoundedFix(top < 0 ? -inkTop : inkTop);
    data->fxInkBottom = RoundedFix(bottom < 0 ? -inkBottom : inkBottom);
    // At a tenth of a pixel per unit, a is about 6554, so a width of 500 gives 500 * 6554 >> 12 =
    // 800, which is 50 pixels.
    data->fxD = RoundedFix((w * a) >> 12);
    data->fxA = 0;
    data->fxAB = data->fxD;
    data->hg = glyph;
    const POINTFIX along = FixOf(transform, kUnitVector, 0);
    // Unlike fxD, this advance keeps its direction, so x and y are scaled separately and may be
    // negative.
    data->ptqD.x = HighPart(RoundedFix((w * along.x) >> 12));
    data->ptqD.y = HighPart(RoundedFix((w * along.y) >> 12));
    return 0;
}

void MaxExtents(XFORMOBJ* transform, const IFIMETRICS& ifi, FD_DEVICEMETRICS* metrics) {
    metrics->flRealizedType = 0;
    const POINTFIX base = FixOf(transform, 1000, 0);
    const auto baseLength = static_cast<float>(IntegerHypot(base.x, base.y));
    const POINTFIX side = FixOf(transform, 0, -1000);
    const auto sideLength = static_cast<float>(IntegerHypot(side.x, side.y));
    // Dividing by the length leaves a unit vector; a transform that collapses the vector to
    // nothing gives zeros instead of a division by zero.
    metrics->pteBase = {baseLength != 0 ? base.x / baseLength : 0.0f, baseLength != 0 ? base.y / baseLength : 0.0f};
    metrics->pteSide = {sideLength != 0 ? side.x / sideLength : 0.0f, sideLength != 0 ? side.y / sideLength : 0.0f};
    const POINTL widest = LogicalOf(transform, ifi.fwdMaxCharInc, 0);
    metrics->cxMax = static_cast<ULONG>(IntegerHypot(widest.x, widest.y));
    // A common advance is reported only for a face flagged as constant width; 0 leaves the advance
    // to each glyph.
    metrics->lD = (ifi.flInfo & kConstantWidth) ? static_cast<LONG>(metrics->cxMax) : 0;
    const LONG top = ifi.rclFontBox.top;
    const LONG bottom = ifi.rclFontBox.bottom;
    int64_t descender = bottom < 0 ? -int64_t{bottom} : bottom;
    if ((ifi.jWinPitchAndFamily & 1) && !(ifi.flInfo & kKeepDescender)) {
        // The part of the font box beyond 1000 units is taken off the descender. A top of 900 and
        // bottom of -200 span 1100, so 200 becomes 100; with a bottom of -100 the span is exactly
        // 1000 and 100 stays. A box shorter than 1000 makes the descender larger.
        descender = std::max<int64_t>(0, descender - (int64_t{top} - bottom - 1000));
    }
    metrics->fxMaxAscender = RoundedFix(FixLength(transform, 0, top));
    metrics->fxMaxDescender = RoundedFix(FixLength(transform, 0, static_cast<LONG>(descender)));
    // Positions are negated before the transform, as for the upward side vector above: an
    // underscore position of -93 goes in as 93.
    metrics->ptlUnderline1 = LogicalOf(transform, 0, -ifi.fwdUnderscorePosition);
    metrics->ptlStrikeOut = LogicalOf(transform, 0, -ifi.fwdStrikeoutPosition);
    metrics->ptlULThickness = LogicalOf(transform, 0, ifi.fwdUnderscoreSize);
    metrics->ptlSOThickness = metrics->ptlULThickness;
}

}  // namespace

ULONG DrvGetGlyphMode(DHPDEV device, FONTOBJ*) {
    CheckDeviceRecord(device);
    return FO_GLYPHBITS;
}

IFIMETRICS* DrvQueryFont(DHPDEV device, ULONG_PTR, ULONG face, ULONG_PTR* id) {
    if (id) *id = 0;
    DeviceRecord* record = CheckDeviceRecord(device);
    const DeviceFontEntry* entry = record ? GetDeviceFontDescriptor(TableOf(record), face) : nullptr;
    if (!entry) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // Points into the pool's copy of the descriptor, so it is valid only until the font table is
    // freed and the engine must not change it.
    return const_cast<IFIMETRICS*>(entry->view.ifi);
}

LPVOID DrvQueryFontTree(DHPDEV device, ULONG_PTR, ULONG face, ULONG mode, ULONG_PTR* id) {
    if (id) *id = 0;
    DeviceRecord* record = CheckDeviceRecord(device);
    if (!record) return nullptr;
    // The face is not looked at here, since the faces share one list of pairs.
    if (mode == QFT_KERNPAIRS) return const_cast<FD_KERNINGPAIR*>(ResidentKerningPairs());
    // The first request for a symbol set allocates from the record's pool, so this query can fail
    // for lack of memory.
    if (mode == QFT_GLYPHSET) return GetFaceGlyphSet(record, TableOf(record), face);
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
}

LONG DrvQueryFontData(DHPDEV device, FONTOBJ* font, ULONG mode, HGLYPH glyph, GLYPHDATA* data, LPVOID buffer,
                      ULONG size) {
    constexpr auto kFailed = static_cast<LONG>(DDI_ERROR);
    DeviceRecord* record = CheckDeviceRecord(device);
    if (!record) return kFailed;
    const DeviceFontEntry* entry = font ? GetDeviceFontDescriptor(TableOf(record), font->iFace) : nullptr;
    if (!entry) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return kFailed;
    }
    XFORMOBJ* transform = FONTOBJ_pxoGetXform(font);
    const IFIMETRICS& ifi = *entry->view.ifi;
    if (mode == QFD_GLYPHANDBITMAP) return GlyphAndBitmap(transform, ifi, glyph, data);
    if (mode == QFD_MAXEXTENTS) {
        // The size is returned even when the buffer is null or too small, so a caller can ask for
        // it first; the buffer is then left untouched.
        if (buffer && size >= sizeof(FD_DEVICEMETRICS)) {
            MaxExtents(transform, ifi, static_cast<FD_DEVICEMETRICS*>(buffer));
        }
        return static_cast<LONG>(sizeof(FD_DEVICEMETRICS));
    }
    return kFailed;
}

BOOL DrvQueryAdvanceWidths(DHPDEV device, FONTOBJ* font, ULONG mode, HGLYPH* glyphs, LPVOID widths, ULONG count) {
    auto* record = reinterpret_cast<DeviceRecord*>(device);
    if (!IsValidDeviceRecord(record)) return FALSE;
    if (mode != QAW_GETWIDTHS && mode != QAW_GETEASYWIDTHS) return InvalidQuery();
    // An empty request succeeds before the font is looked up, but only after the mode has been
    // accepted.
    if (count == 0) return TRUE;
    const DeviceFontEntry* entry = font ? GetDeviceFontDescriptor(TableOf(record), font->iFace) : nullptr;
    if (!entry) return InvalidQuery();
    XFORMOBJ* transform = FONTOBJ_pxoGetXform(font);
    if (!transform || !glyphs || !widths) return FALSE;
    // The scale depends on the font alone, so it is measured once for the whole run of glyphs.
    const int64_t s = FixLength(transform, kUnitVector, 0);
    auto* out = static_cast<USHORT*>(widths);
    for (ULONG i = 0; i < count; ++i) {
        const int64_t w = GetDeviceCharWidth(WidthsOf(*entry->view.ifi), glyphs[i]);
        out[i] = static_cast<USHORT>((((w * s) >> 12) + 8) & ~int64_t{15});
    }
    return TRUE;
}

}  // namespace tavl::gr
