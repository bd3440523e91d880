// The dash conversion: a style array of any length and unit becomes 32 pattern bits of one unit
// length, the first bit in bit 31.
#include "gr2k/paths/line_dash.h"

#include <cmath>
#include <vector>

#include "gr2k/device_record.h"

namespace tavl::gr {
namespace {

constexpr int32_t kNoTransform = -1;
constexpr uint32_t kSolid = 0xFFFFFFFF;
constexpr uint32_t kPatternBits = 32;
constexpr uint32_t kDefaultMiter = 2560;    // 10.0 × 256
constexpr float kMaxMiter = 32767.0f;
constexpr int32_t kMaxWidth = 0x7FFF;        // the record's width field
constexpr uint32_t kMaxStyleEntries = 64;    // more entries than pattern bits cannot be shown
constexpr int32_t kMaxDashUnit = 255;
constexpr int64_t kMaxEntry = int64_t{1} << 24;

// A style entry as a whole number of device dots; false when it is not a length.
bool StyleEntry(const LINEATTRS& line, uint32_t i, bool geometric, int32_t scale, uint32_t unit, int64_t& entry) {
    if (geometric) {
        const float value = line.pstyle[i].e;
        if (!std::isfinite(value) || value < 0 || value > float(kMaxEntry)) return false;
        entry = static_cast<int64_t>(value);
        if (scale > 0) entry = (entry * scale) >> 8;
        return true;
    }
    const LONG value = line.pstyle[i].l;
    if (value < 0 || value > kMaxEntry) return false;
    entry = int64_t{value} * unit;
    return true;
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

// Bits shifted into the pattern from the right.
void ShiftIn(uint32_t& pattern, uint32_t& filled, bool bit, int64_t count) {
    for (int64_t i = 0; i < count && filled < kPatternBits; ++i, ++filled) pattern = pattern << 1 | (bit ? 1u : 0u);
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
    if (state.width != 1) return FALSE;
    uint32_t n = line->cstyle;
    if (n < 2) return TRUE;
    if (n > kMaxStyleEntries) return geometric ? FALSE : TRUE;
    const uint32_t unit = record && record->resolution >= 50 ? record->resolution / 50 : 1;
    std::vector<int64_t> entries(n);
    for (uint32_t i = 0; i < n; ++i) {
        if (!StyleEntry(*line, i, geometric, scale, unit, entries[i])) return FALSE;
    }
    int64_t startGap = 0;
    if (line->fl & LA_STARTGAP) {
        startGap = geometric ? entries[0] : (entries[0] & 0xFF);
        entries.erase(entries.begin());
        --n;
        if (n < 2) return TRUE;
    }
    int64_t sum = 0;
    for (int64_t e : entries) sum += e;
    if (sum == 0) return TRUE;
    state.dashOffset = static_cast<int16_t>((startGap * kPatternBits / sum) & 0x7FFF);
    for (uint32_t i = 0; i < n; ++i) {
        if (entries[i] == 0) entries[i] = i + 1 < n ? entries[i + 1] : entries[i - 1];
    }
    sum = 0;
    for (int64_t e : entries) sum += e;
    if (sum == 0) return TRUE;
    int64_t dashUnit = 1;
    if (sum > kPatternBits) {
        dashUnit = sum / kPatternBits;
        if (dashUnit > kMaxDashUnit) {
            if (geometric) return FALSE;
            dashUnit = kMaxDashUnit;
        }
        int64_t total = 0;
        for (int64_t& e : entries) {
            e = (e * kPatternBits / sum) & 0xFF;
            if (e < 1) e = 1;
            total += e;
        }
        if (total > kPatternBits) return geometric ? FALSE : TRUE;
        for (uint32_t i = 0; i < n && i < kPatternBits - total; ++i) ++entries[i];
        int64_t others = 0;
        for (uint32_t i = 0; i + 1 < n; ++i) others += entries[i];
        entries[n - 1] = kPatternBits - others;
        if (entries[n - 1] < 0) return geometric ? FALSE : TRUE;
        sum = kPatternBits;
    }
    int64_t r = kPatternBits / sum;
    int64_t rest = kPatternBits % sum;
    if (r > 1) {
        std::vector<int64_t> repeated;
        for (int64_t k = 0; k < r; ++k) repeated.insert(repeated.end(), entries.begin(), entries.end());
        entries = repeated;
        n = static_cast<uint32_t>(entries.size());
        r = 1;
        for (int64_t& e : entries) e += rest / n;
        for (int64_t i = 0; i < rest % n; ++i) ++entries[static_cast<size_t>(i)];
        rest = 0;
    }
    uint32_t pattern = 0, filled = 0;
    bool last = true;
    for (uint32_t i = 0; i < n; i += 2) {
        int64_t ones = entries[i] * r;
        if (rest > 0) ++ones, --rest;
        ShiftIn(pattern, filled, true, ones);
        last = true;
        if (i + 1 < n) {
            int64_t zeros = entries[i + 1] * r;
            if (rest > 0) ++zeros, --rest;
            ShiftIn(pattern, filled, false, zeros);
            last = false;
        }
    }
    ShiftIn(pattern, filled, last, kPatternBits);  // the remaining units repeat the last bit
    state.dashPattern = pattern;
    state.dashUnit = static_cast<int16_t>(dashUnit);
    *out = state;
    return TRUE;
}

}  // namespace tavl::gr
