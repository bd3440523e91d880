// The engine's drawing into bitmap surfaces: block transfers (solid fills, copies, masked copies)
// and one-pixel lines, each bounded to the target surface and the clip's bounds.
#include <cstdlib>

#include "engine/gdi_engine_pixels.h"
#include "platform/base/kernel32.h"
#include "platform/engine/winddi.h"

namespace tavl::platform {
namespace {

constexpr ROP4 kBlackness = 0x0000;
constexpr ROP4 kWhiteness = 0xFFFF;
constexpr ROP4 kPatternCopy = 0xF0F0;
constexpr ROP4 kSourceCopy = 0xCCCC;
constexpr ROP4 kMaskedSourceCopy = 0xAACC;  // source where the mask is 1, the target where it is 0
constexpr ULONG kPatternBrush = 0xFFFFFFFF;  // iSolidColor of a brush that is not solid
// The longest line drawn: far beyond any page, so the work of one call stays bounded.
constexpr int64_t kMaxLineSteps = int64_t{1} << 24;

BOOL Fail() {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
}

// White in a format: every bit set for the indexed formats, 0xFFFFFF for direct colour.
ULONG White(ULONG bits) { return bits >= 16 ? 0xFFFFFF : (ULONG{1} << bits) - 1; }

bool InSurface(const SURFOBJ* surface, int64_t x, int64_t y) {
    return x >= 0 && y >= 0 && x < surface->sizlBitmap.cx && y < surface->sizlBitmap.cy;
}

void FillRect(SURFOBJ* target, const RECTL& rect, ULONG colour) {
    const ULONG bits = BitsPerPixel(target->iBitmapFormat);
    for (LONG y = rect.top; y < rect.bottom; ++y) {
        uint8_t* row = ScanLine(target, y);
        for (LONG x = rect.left; x < rect.right; ++x) SetPixel(row, x, bits, colour);
    }
}

// The source's pixels (through the translation) into the clipped target rectangle; with a mask,
// only where the mask's bit is 1. Source and mask pixels outside their surfaces are skipped.
void CopyRect(SURFOBJ* target, const RECTL& rect, const RECTL& whole, SURFOBJ* source, POINTL sourcePoint,
              XLATEOBJ* translation, SURFOBJ* mask, POINTL maskPoint) {
    const ULONG targetBits = BitsPerPixel(target->iBitmapFormat);
    const ULONG sourceBits = BitsPerPixel(source->iBitmapFormat);
    const ULONG maskBits = mask ? BitsPerPixel(mask->iBitmapFormat) : 0;
    for (LONG y = rect.top; y < rect.bottom; ++y) {
        const int64_t sy = int64_t{sourcePoint.y} + (y - whole.top);
        const int64_t my = int64_t{maskPoint.y} + (y - whole.top);
        uint8_t* row = ScanLine(target, y);
        for (LONG x = rect.left; x < rect.right; ++x) {
            const int64_t sx = int64_t{sourcePoint.x} + (x - whole.left);
            if (!InSurface(source, sx, sy)) continue;
            if (mask) {
                const int64_t mx = int64_t{maskPoint.x} + (x - whole.left);
                if (!InSurface(mask, mx, my) || GetPixel(ScanLine(mask, static_cast<LONG>(my)), static_cast<LONG>(mx), maskBits) == 0) continue;
            }
            const ULONG pixel = GetPixel(ScanLine(source, static_cast<LONG>(sy)), static_cast<LONG>(sx), sourceBits);
            SetPixel(row, x, targetBits, Translate(translation, pixel));
        }
    }
}

}  // namespace
}  // namespace tavl::platform

using namespace tavl::platform;

BOOL EngBitBlt(SURFOBJ* psoTrg, SURFOBJ* psoSrc, SURFOBJ* psoMask, CLIPOBJ* pco, XLATEOBJ* pxlo, RECTL* prclTrg,
               POINTL* pptlSrc, POINTL* pptlMask, BRUSHOBJ* pbo, POINTL*, ROP4 rop4) {
    if (!IsDrawableBitmap(psoTrg) || !prclTrg) return Fail();
    const RECTL rect = ClipToSurface(psoTrg, pco, *prclTrg);
    const ULONG bits = BitsPerPixel(psoTrg->iBitmapFormat);
    const bool usesSource = rop4 == kSourceCopy || rop4 == kMaskedSourceCopy;
    if (usesSource && (!IsDrawableBitmap(psoSrc) || !pptlSrc)) return Fail();
    if (rop4 == kMaskedSourceCopy && !IsDrawableBitmap(psoMask)) return Fail();
    if (rop4 == kPatternCopy && (!pbo || pbo->iSolidColor == kPatternBrush)) return Fail();
    if (!usesSource && rop4 != kBlackness && rop4 != kWhiteness && rop4 != kPatternCopy) return Fail();
    if (IsEmpty(rect)) return TRUE;
    switch (rop4) {
        case kBlackness: FillRect(psoTrg, rect, 0); break;
        case kWhiteness: FillRect(psoTrg, rect, White(bits)); break;
        case kPatternCopy: FillRect(psoTrg, rect, pbo->iSolidColor); break;
        default: {
            const POINTL maskPoint = pptlMask ? *pptlMask : POINTL{0, 0};
            CopyRect(psoTrg, rect, *prclTrg, psoSrc, *pptlSrc, pxlo, rop4 == kMaskedSourceCopy ? psoMask : nullptr,
                     maskPoint);
            break;
        }
    }
    ++psoTrg->iUniq;
    return TRUE;
}

BOOL EngCopyBits(SURFOBJ* psoDest, SURFOBJ* psoSrc, CLIPOBJ* pco, XLATEOBJ* pxlo, RECTL* prclDest, POINTL* pptlSrc) {
    return EngBitBlt(psoDest, psoSrc, nullptr, pco, pxlo, prclDest, pptlSrc, nullptr, nullptr, nullptr, kSourceCopy);
}

BOOL EngLineTo(SURFOBJ* pso, CLIPOBJ* pco, BRUSHOBJ* pbo, LONG x1, LONG y1, LONG x2, LONG y2, RECTL*, MIX mix) {
    if (!IsDrawableBitmap(pso)) return Fail();
    const ULONG bits = BitsPerPixel(pso->iBitmapFormat);
    ULONG colour = 0;
    switch (mix & 0xFF) {
        case R2_BLACK: colour = 0; break;
        case R2_WHITE: colour = White(bits); break;
        case R2_COPYPEN:
            if (!pbo || pbo->iSolidColor == kPatternBrush) return Fail();
            colour = pbo->iSolidColor;
            break;
        default: return Fail();
    }
    const int64_t dx = std::llabs(int64_t{x2} - x1), dy = std::llabs(int64_t{y2} - y1);
    const int64_t steps = dx > dy ? dx : dy;
    if (steps > kMaxLineSteps) return Fail();
    const RECTL clip = ClipToSurface(pso, pco, RECTL{0, 0, pso->sizlBitmap.cx, pso->sizlBitmap.cy});
    const int64_t stepX = x2 >= x1 ? 1 : -1, stepY = y2 >= y1 ? 1 : -1;
    int64_t x = x1, y = y1, error = dx - dy;
    for (int64_t step = 0; step < steps; ++step) {
        if (x >= clip.left && x < clip.right && y >= clip.top && y < clip.bottom) {
            SetPixel(ScanLine(pso, static_cast<LONG>(y)), static_cast<LONG>(x), bits, colour);
        }
        const int64_t twice = 2 * error;
        if (twice > -dy) error -= dy, x += stepX;
        if (twice < dx) error += dx, y += stepY;
    }
    ++pso->iUniq;
    return TRUE;
}
