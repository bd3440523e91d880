// Fixed-point sines from the generated table, vector directions by a quarter-narrowing search of
// the tangent table, and the integer length of a vector.
#include "gr2k/text/angles.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace tavl::gr {
namespace {

#include "gr2k_trig_tables.inc"

static_assert(kSineTable[30] == 8192 && kSineTable[90] == kFixedOne && kSineTable[1] == 286);
static_assert(kTangentTable[0] == 0 && kTangentTable[449] < 32767);

// The sine of degrees counted from a quarter-turn count q already taken off (n < 90).
int32_t SineFromQuarters(int32_t quarters, int32_t degrees) {
    while (degrees >= 90) {
        degrees -= 90;
        ++quarters;
    }
    const int32_t index = (quarters & 1) ? 90 - degrees : degrees;
    const int32_t value = kSineTable[index];
    return (quarters & 2) ? -value : value;
}

// Degrees brought into 0…359, so a negative angle or a large one costs no more than one turn.
int32_t NormalisedDegrees(int32_t degrees) {
    const int32_t turn = degrees % 360;
    return turn < 0 ? turn + 360 : turn;
}

}  // namespace

std::span<const int32_t, 91> SineTable() { return std::span<const int32_t, 91>(kSineTable); }
std::span<const int16_t, 450> TangentTable() { return std::span<const int16_t, 450>(kTangentTable); }

int32_t FixedSine(int32_t degrees) { return SineFromQuarters(0, NormalisedDegrees(degrees)); }
int32_t FixedCosine(int32_t degrees) { return SineFromQuarters(1, NormalisedDegrees(degrees)); }

int32_t TangentSearch(int32_t low, int32_t high, int32_t value) {
    const int32_t last = static_cast<int32_t>(std::size(kTangentTable)) - 1;
    low = std::clamp(low, 0, last + 1);
    high = std::clamp(high, 0, last + 1);
    while (std::abs(low - high) > 1) {
        const int32_t q3 = (low + 3 * high) >> 2;
        const int32_t half = (low + high) >> 1;
        const int32_t q1 = (3 * low + high) >> 2;
        auto below = [&](int32_t index) { return kTangentTable[std::min(index, last)] < value; };
        if (below(q3)) {
            low = q3;
        } else if (below(half)) {
            low = half;
            high = q3;
        } else if (below(q1)) {
            low = q1;
            high = half;
        } else {
            high = q1;
        }
    }
    return low;
}

int32_t VectorAngle(int32_t x, int32_t y) {
    if (y == 0) return x < 0 ? 180 : 0;
    if (x == 0) return y < 0 ? -90 : 90;
    // Magnitudes in 64 bits, so the most negative component has one too.
    const int64_t x64 = x;
    const int64_t y64 = y;
    int32_t base;
    int64_t e;
    int64_t f;
    if (y > 0) {
        if (x > 0) {
            base = 0, e = x64, f = y64;
        } else {
            base = 90, e = y64, f = -x64;
        }
    } else if (x > 0) {
        base = -90, e = -y64, f = x64;
    } else {
        base = -180, e = -x64, f = -y64;
    }
    if (e == f) return base + 45;
    // Only the ratio counts: larger components are halved until both fit the 15-bit scale.
    while (e > 32767 || f > 32767) {
        e >>= 1;
        f >>= 1;
    }
    if (e > 0 && f > 0) {
        const int64_t scale = std::min(32767 / e, 32767 / f);
        e *= scale;
        f *= scale;
    }
    const int64_t larger = std::max(e, f);
    const int64_t smaller = std::min(e, f);
    const auto ratio = static_cast<int32_t>((smaller * 32767 + larger / 2) / larger);
    const int32_t tenths = TangentSearch(0, 450, ratio);
    const int32_t angle = e >= f ? tenths : 900 - tenths;
    return base + (angle + 5) / 10;
}

int64_t IntegerHypot(int64_t a, int64_t b) {
    const uint64_t ua = a < 0 ? 0 - static_cast<uint64_t>(a) : static_cast<uint64_t>(a);
    const uint64_t ub = b < 0 ? 0 - static_cast<uint64_t>(b) : static_cast<uint64_t>(b);
    if (ub == 0) return static_cast<int64_t>(ua);
    if (ua == 0) return static_cast<int64_t>(ub);
    // Components beyond 2^31 would overflow the squares; the text paths never come near them.
    const uint64_t ca = std::min<uint64_t>(ua, 0x7FFFFFFF);
    const uint64_t cb = std::min<uint64_t>(ub, 0x7FFFFFFF);
    const uint64_t target = ca * ca + cb * cb;
    auto r = static_cast<uint64_t>(std::sqrt(static_cast<double>(target)));
    while (r > 0 && (r - 1) * (r - 1) >= target) --r;
    while (r * r < target) ++r;
    return static_cast<int64_t>(r);
}

float ScaleFloat(float f, int32_t n) { return f * static_cast<float>(n); }

float RatioFloat(int32_t a, int32_t b) { return b == 0 ? 0.0f : static_cast<float>(a) / static_cast<float>(b); }

}  // namespace tavl::gr
