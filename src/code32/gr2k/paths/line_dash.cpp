// The dash conversion: a style array becomes 32 pattern bits of one unit length, the first bit in
// bit 31, that repeat the dashes exactly as the engine draws them.
#include "gr2k/paths/line_dash.h"

#include <cmath>
#include <vector>

#include "gr2k/device_info.h"
#include "gr2k/device_record.h"

namespace tavl::gr {
namespace {

constexpr int32_t kNoTransform = -1;
constexpr uint32_t kSolid = 0xFFFFFFFF;
constexpr int64_t kPatternBits = 32;
constexpr uint32_t kDefaultMiter = 2560;    // 10.0 × 256
constexpr float kMaxMiter = 32767.0f;
constexpr int32_t kMaxWidth = 0x7FFF;        // the record's width field
constexpr uint32_t kMaxStyleEntries = 64;    // the most the engine draws
constexpr int32_t kMaxDashUnit = 255;
constexpr int64_t kMaxEntry = int64_t{1} << 24;

// Bits shifted into the pattern from the right.
void ShiftIn(uint32_t& pattern, int64_t& filled, bool bit, int64_t count) {
    for (int64_t i = 0; i < count && filled < kPatternBits; ++i, ++filled) pattern = pattern << 1 | (bit ? 1u : 0u);
}

// A style entry as a whole number of device dots; false when it is not a length or not a whole
// number of dots (the device's pattern could not repeat it exactly).
bool StyleEntry(const LINEATTRS& line, uint32_t i, bool geometric, int32_t scale, uint32_t unit, int64_t& entry) {
    if (geometric) {
        const float value = line.pstyle[i].e;
        if (!std::isfinite(value) || value < 0 || value > float(kMaxEntry) || value != std::floor(value)) return false;
        entry = static_cast<int64_t>(value);
        if (scale > 0) {
            if (entry * scale % 256 != 0) return false;
            entry = entry * scale / 256;
        }
        return true;
    }
    const LONG value = line.pstyle[i].l;
    if (value < 0 || value > kMaxEntry) return false;
    entry = int64_t{value} * unit;
    return true;
}

// The 32 pattern bits and unit length that repeat the runs (drawn first, then undrawn, in turn)
// exactly: one period of the runs takes a power of two of the bits, each bit a whole number of
// dots. False when no unit of 1 to 255 dots does.
bool ExactPattern(const std::vector<int64_t>& runs, int64_t period, uint32_t& pattern, int64_t& unit) {
    for (int64_t bits = 1; bits <= kPatternBits; bits *= 2) {
        if (period % bits != 0 || period / bits > kMaxDashUnit) continue;
        unit = period / bits;
        bool whole = true;
        for (int64_t run : runs) whole = whole && run % unit == 0;
        if (!whole) continue;
        pattern = 0;
        int64_t filled = 0;
        while (filled < kPatternBits) {
            for (size_t i = 0; i < runs.size(); ++i) ShiftIn(pattern, filled, i % 2 == 0, runs[i] / unit);
        }
        return true;
    }
    return false;
}

// The device width of a geometric line; false when the scale is 0 or the width is not a length.
bool GeometricWidth(const LINEATTRS& line, XFORMOBJ* transform, int32_t& width, int32_t& scale) {
    const float value = line.elWidth.e;
    if (!std::isfinite(value) || value < 0) return false;
    int64_t w = value >= float(kMaxWidth) ? kMaxWidth : static_cast<int64_t>(value);
    // A width of exactly 0 may carry a whole number in its bits instead.
    if (value == 0.0f) w = line.elWidth.l > 0 && line.elWidth.l <= kMaxWidth ? line.elWidth.l : 0;
    scale = GetXformScale256(transform);
    if (w < 1) {  // a width between 0 and 1 is drawn one dot wide
        width = 1;
        return true;
    }
    if (scale == 0) return false;
    if (scale == kNoTransform) {
        width = static_cast<int32_t>(w);
        return true;
    }
    const int64_t scaled = (w * scale) >> 8;
    width = scaled < 1 ? 1 : scaled > kMaxWidth ? kMaxWidth : static_cast<int32_t>(scaled);
    return true;
}

}  // namespace

int32_t GetXformScale256(XFORMOBJ* transform) {
    XFORML m{};
    const ULONG kind = transform ? XFORMOBJ_iGetXform(transform, &m) : 0;
    if (!transform || kind == 0 || kind == DDI_ERROR) return kNoTransform;
    auto scaled = [](float v) {
        const double s = std::fabs(double{v} * 256);
        return std::isfinite(s) ? (s > 1e9 ? int64_t{1000000000} : static_cast<int64_t>(s)) : int64_t{0};
    };
    return static_cast<int32_t>((scaled(m.eM11) + scaled(m.eM22)) / 2);
}

BOOL LineAttrsToDash(DeviceRecord* record, const LINEATTRS* line, uint32_t colour, XFORMOBJ* transform, LineState* out,
                     uint32_t* geometricOut) {
    if (!line || !out) return FALSE;
    LineState state{};
    state.dashPattern = kSolid;
    state.dashUnit = 1;
    const bool geometric = line->fl & LA_GEOMETRIC;
    const bool styled = line->fl & LA_STYLED;
    int32_t scale = kNoTransform;
    if (geometricOut) *geometricOut = geometric ? 1 : 0;
    if (geometric) {
        int32_t width = 1;
        if (!GeometricWidth(*line, transform, width, scale)) return FALSE;
        state.width = static_cast<int16_t>(width);
        state.join = static_cast<int16_t>(line->iJoin == JOIN_BEVEL ? 1 : line->iJoin == JOIN_MITER ? 2 : 0);
        state.endCap = static_cast<int16_t>(line->iEndCap == ENDCAP_SQUARE ? 2 : line->iEndCap == ENDCAP_BUTT ? 1 : 0);
    } else {
        state.width = 1;
    }
    if (geometric || styled) {
        float limit = std::isfinite(line->eMiterLimit) ? line->eMiterLimit : 1.0f;
        if (limit > kMaxMiter) limit = kMaxMiter;
        if (!(limit > 1.0f)) limit = 1.0f;
        state.miterLimit = static_cast<uint32_t>(limit * 256);
    } else {
        state.miterLimit = kDefaultMiter;
    }
    state.colour = colour;
    *out = state;
    if (!(geometric || styled) || line->cstyle < 1 || !line->pstyle) return TRUE;
    // Only a one-dot line is dashed by the device, and only with the dashes the engine would draw:
    // a style it cannot repeat exactly is the engine's to draw.
    if (state.width != 1 || (line->fl & LA_STARTGAP) || line->cstyle > kMaxStyleEntries) return FALSE;
    const uint32_t unit = record ? StyleStepDots(record->resolution) : 1;
    std::vector<int64_t> runs(line->cstyle);
    int64_t period = 0;
    for (uint32_t i = 0; i < line->cstyle; ++i) {
        if (!StyleEntry(*line, i, geometric, scale, unit, runs[i])) return FALSE;
        period += runs[i];
    }
    if (period == 0) return TRUE;  // no length: solid, as the engine draws it
    // An odd number of entries alternates: drawn the first time round, undrawn the next.
    if (runs.size() % 2 != 0) {
        const std::vector<int64_t> once = runs;
        runs.insert(runs.end(), once.begin(), once.end());
        period *= 2;
    }
    uint32_t pattern = 0;
    int64_t dashUnit = 1;
    if (!ExactPattern(runs, period, pattern, dashUnit)) return FALSE;
    state.dashPattern = pattern;
    state.dashUnit = static_cast<int16_t>(dashUnit);
    *out = state;
    return TRUE;
}

}  // namespace tavl::gr
