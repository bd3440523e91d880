// The engine's block transfers into bitmap surfaces: any ROP4 over pattern, source and target
// (with a mask choosing between its two ROP3s), whole-row fills and copies where the operation
// allows, and one-pixel lines; each bounded to the target surface and the clip.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/gdi_engine_blits.h"
#include "engine/gdi_engine_common.h"
#include "engine/gdi_engine_objects.h"
#include "engine/gdi_engine_pixels.h"
#include "engine/gdi_engine_spans.h"
#include "platform/base/kernel32.h"
#include "platform/engine/winddi.h"

namespace tavl::platform {
namespace {

// The longest line drawn: far beyond any page, so the work of one call stays bounded.
constexpr int64_t kMaxLineSteps = int64_t{1} << 24;

// Below 16 bits this is the highest pixel value: 1 for one bit, 15 for four, 255 for eight. From
// 16 bits up it is 24 set bits, which leaves the top byte of a 32-bit pixel zero.
ULONG White(ULONG bits) { return bits >= 16 ? 0xFFFFFF : (ULONG{1} << bits) - 1; }

// The coordinates are 64-bit because callers add offsets to caller-given points, and a sum that
// wrapped could appear to lie on the surface.
bool InSurface(const SURFOBJ* surface, int64_t x, int64_t y) {
    return x >= 0 && y >= 0 && x < surface->sizlBitmap.cx && y < surface->sizlBitmap.cy;
}

// Which operands a ROP3 reads.
bool UsesSource(uint8_t rop3) { return ((rop3 >> 2) & 0x33) != (rop3 & 0x33); }
// Pattern is the top bit of the ROP3's index, so the two halves of the byte are the results with
// pattern 1 and pattern 0. Equal halves mean it has no effect: 0xF0 has F against 0 and reads it,
// 0xCC has C twice and does not.
bool UsesPattern(uint8_t rop3) { return ((rop3 >> 4) & 0x0F) != (rop3 & 0x0F); }

// The brush's colour at a target pixel: solid, or the engine's pattern pixels.
struct PatternSource {
    // Null for a solid brush, in which case the colour below is used at each pixel.
    const EngineBrush* brush = nullptr;
    ULONG solid = 0;
    POINTL origin{0, 0};
    ULONG At(LONG x, LONG y) const { return brush ? BrushPixel(*brush, x, y, origin) : solid; }
};

// The rows of a copy within one surface run away from the rows they read.
bool CopiesUpward(const SURFOBJ* target, const SURFOBJ* source, const RECTL& piece, int64_t sy) {
    // Moving rows 0 to 9 down to 5 to 14 from the top would overwrite row 5 before it is read for
    // row 10. Starting with the last row reads each row before it is replaced.
    return target == source && sy < piece.top;
}

// A straight copy of whole bytes: same format, no translation, source wholly on its surface.
bool CopyRowsAsBytes(SURFOBJ* target, const RECTL& piece, SURFOBJ* source, int64_t sx, int64_t sy) {
    const ULONG bits = BitsPerPixel(target->iBitmapFormat);
    // Pixels under 8 bits share bytes and cannot be moved as whole bytes. Checking the first and
    // last source pixel is enough, since a rectangle with both corners on the surface lies wholly
    // on it.
    if (bits < 8 || !InSurface(source, sx, sy) ||
        !InSurface(source, sx + (piece.right - piece.left) - 1, sy + (piece.bottom - piece.top) - 1)) {
        // Nothing has been written yet, so the caller can still do the piece pixel by pixel.
        return false;
    }
    const size_t bytes = bits / 8;
    const size_t length = static_cast<size_t>(piece.right - piece.left) * bytes;
    const bool upward = CopiesUpward(target, source, piece, sy);
    const LONG rows = piece.bottom - piece.top;
    for (LONG i = 0; i < rows; ++i) {
        const LONG r = upward ? rows - 1 - i : i;
        // memmove rather than memcpy, because a sideways move within one surface has source and
        // target overlapping in the same row.
        std::memmove(ScanLine(target, piece.top + r) + static_cast<size_t>(piece.left) * bytes,
                     ScanLine(source, static_cast<LONG>(sy + r)) + static_cast<size_t>(sx) * bytes, length);
    }
    return true;
}

struct BlitOperands {
    // Set only when one of the two ROP3s reads the source. The same holds for its point and
    // translation.
    SURFOBJ* source = nullptr;
    POINTL sourcePoint{0, 0};
    XLATEOBJ* translation = nullptr;
    // Null when one operation serves all pixels, or when the hatch brush's gaps make the choice.
    SURFOBJ* mask = nullptr;
    POINTL maskPoint{0, 0};
    PatternSource pattern;
    ROP4 rop4 = 0;
};

// One clipped piece of a transfer whose destination rectangle is whole.
void BlitPiece(SURFOBJ* target, const RECTL& piece, const RECTL& whole, const BlitOperands& op) {
    const ULONG bits = BitsPerPixel(target->iBitmapFormat);
    const ULONG mask = PixelMask(bits);
    // The low byte applies where the mask is set, the next byte where it is clear.
    const auto foreground = static_cast<uint8_t>(op.rop4 & 0xFF);
    const auto background = static_cast<uint8_t>((op.rop4 >> 8) & 0xFF);
    const bool masked = foreground != background;
    // The source point matches the corner of the whole rectangle, not of this piece. With the
    // whole starting at 100, the piece at 130 and the source point at 5, reading starts at 35.
    const int64_t sx0 = int64_t{op.sourcePoint.x} + (piece.left - whole.left);
    const int64_t sy0 = int64_t{op.sourcePoint.y} + (piece.top - whole.top);
    // Whole rows where the operation allows.
    if (!masked) {
        switch (foreground) {
            case 0x00: FillRectangle(target, piece, 0); return;
            case 0xFF: FillRectangle(target, piece, White(bits)); return;
            // 0xAA is the target itself, so there is nothing to write.
            case 0xAA: return;
            case 0xF0:
                if (!op.pattern.brush) {
                    FillRectangle(target, piece, op.pattern.solid);
                    return;
                }
                break;
            case 0xCC:
                // Equal formats are not enough: a translation table can still remap indices
                // between two surfaces of one format. The source is not null here, since EngBitBlt
                // requires one for 0xCC.
                if (op.source->iBitmapFormat == target->iBitmapFormat &&
                    (!op.translation || !(op.translation->flXlate & XO_TABLE)) &&
                    CopyRowsAsBytes(target, piece, op.source, sx0, sy0)) {
                    return;
                }
                // Also reached when the byte copy declines, and the pixel loop below then does the
                // work.
                break;
            default: break;
        }
    }
    const bool readsSource = UsesSource(foreground) || UsesSource(background);
    const ULONG sourceBits = op.source ? BitsPerPixel(op.source->iBitmapFormat) : 0;
    const ULONG maskBits = op.mask ? BitsPerPixel(op.mask->iBitmapFormat) : 0;
    const LONG rows = piece.bottom - piece.top;
    // The row order matters only when source pixels are read from the surface being written.
    const bool upward = readsSource && CopiesUpward(target, op.source, piece, sy0);
    for (LONG i = 0; i < rows; ++i) {
        const LONG y = piece.top + (upward ? rows - 1 - i : i);
        const int64_t sy = sy0 + (y - piece.top);
        // Counted from the whole rectangle, so the mask stays aligned across all clip pieces.
        const int64_t my = int64_t{op.maskPoint.y} + (y - whole.top);
        uint8_t* row = ScanLine(target, y);
        for (LONG x = piece.left; x < piece.right; ++x) {
            uint8_t rop3 = foreground;
            if (masked && op.mask) {
                const int64_t mx = int64_t{op.maskPoint.x} + (x - whole.left);
                // A pixel beyond the mask's edge counts as clear and gets the background
                // operation.
                const bool on = InSurface(op.mask, mx, my) &&
                                GetPixel(ScanLine(op.mask, static_cast<LONG>(my)), static_cast<LONG>(mx), maskBits) != 0;
                rop3 = on ? foreground : background;
            } else if (masked) {
                // EngBitBlt lets two operations through without a mask only for a brush with gaps,
                // so the pointer is valid here. With 0xAAF0 the hatch lines take the brush colour
                // and the gaps keep the target.
                rop3 = BrushGap(*op.pattern.brush, x, y, op.pattern.origin) ? background : foreground;
            }
            if (rop3 == 0xAA) continue;
            ULONG s = 0;
            if (readsSource && UsesSource(rop3)) {
                const int64_t sx = sx0 + (x - piece.left);
                if (!InSurface(op.source, sx, sy)) continue;  // nothing to read there
                const ULONG raw = GetPixel(ScanLine(op.source, static_cast<LONG>(sy)), static_cast<LONG>(sx), sourceBits);
                s = ConvertPixel(raw, op.source->iBitmapFormat, target->iBitmapFormat, op.translation);
            }
            // An operand the operation does not read stays 0, which cannot change the result.
            const ULONG p = UsesPattern(rop3) ? op.pattern.At(x, y) : 0;
            const ULONG d = GetPixel(row, x, bits);
            // Inverting operations can set bits above the pixel's depth, so the result is cut to
            // its width.
            SetPixel(row, x, bits, ApplyRop3(rop3, p, s, d) & mask);
        }
    }
}

}  // namespace

void ForEachClipPiece(const SURFOBJ* surface, CLIPOBJ* clip, const RECTL& rect,
                      const std::function<void(const RECTL&)>& draw) {
    // Only a complex clip carries a list of rectangles. Simpler clips, and a complex one without a
    // list, are handled as a single piece.
    EngineClip* region = clip && clip->iDComplexity == DC_COMPLEX ? ClipOf(clip) : nullptr;
    if (!region || region->rects.empty()) {
        const RECTL piece = ClipToSurface(surface, clip, rect);
        if (!IsEmpty(piece)) draw(piece);
        return;
    }
    for (const RECTL& r : region->rects) {
        // Each rectangle is wrapped as a simple clip so that the same clipping routine serves both
        // cases.
        CLIPOBJ single{};
        single.iDComplexity = DC_RECT;
        single.rclBounds = r;
        const RECTL piece = ClipToSurface(surface, &single, rect);
        // Empty pieces are dropped here, so the callback can rely on at least one pixel.
        if (!IsEmpty(piece)) draw(piece);
    }
}

ULONG ConvertPixel(ULONG pixel, ULONG sourceFormat, ULONG targetFormat, const XLATEOBJ* translation) {
    // The table comes before the format check because two indexed surfaces of one format may have
    // different palettes.
    if (translation && (translation->flXlate & XO_TABLE) && translation->pulXlate) return Translate(translation, pixel);
    if (sourceFormat == targetFormat) return pixel;
    // Without a table, pixels of different formats are converted by way of their RGB colour.
    return DeviceColour(targetFormat, RgbOfPixel(sourceFormat, pixel));
}

}  // namespace tavl::platform

using namespace tavl::platform;

BOOL EngBitBlt(SURFOBJ* psoTrg, SURFOBJ* psoSrc, SURFOBJ* psoMask, CLIPOBJ* pco, XLATEOBJ* pxlo, RECTL* prclTrg,
               POINTL* pptlSrc, POINTL* pptlMask, BRUSHOBJ* pbo, POINTL* pptlBrush, ROP4 rop4) {
    // All checks come before the first write, so a rejected call leaves the target unchanged.
    if (!IsDrawableBitmap(psoTrg) || !prclTrg) return FailInvalid();
    const auto foreground = static_cast<uint8_t>(rop4 & 0xFF);
    const auto background = static_cast<uint8_t>((rop4 >> 8) & 0xFF);
    BlitOperands op;
    op.rop4 = rop4 & 0xFFFF;
    if (UsesSource(foreground) || UsesSource(background)) {
        // A source is demanded only if an operation reads it; otherwise whatever was passed is
        // ignored.
        if (!IsDrawableBitmap(psoSrc) || !pptlSrc) return FailInvalid();
        op.source = psoSrc;
        op.sourcePoint = *pptlSrc;
        op.translation = pxlo;
    }
    if (UsesPattern(foreground) || UsesPattern(background)) {
        if (!pbo) return FailInvalid();
        if (pbo->iSolidColor == kPatternBrushColour) {
            op.pattern.brush = BrushOf(pbo);
            // A pattern brush must already have its pixels, since the pixel loop reads them
            // without checking again.
            if (!op.pattern.brush || op.pattern.brush->pixels.empty()) return FailInvalid();
        }
        op.pattern.solid = pbo->iSolidColor;
        op.pattern.origin = pptlBrush ? *pptlBrush : POINTL{0, 0};
    }
    // Two operations need a mask: the one given, or else the hatch brush's own (its lines 1, its
    // gaps 0).
    if (foreground != background) {
        if (psoMask) {
            if (!IsDrawableBitmap(psoMask)) return FailInvalid();
            op.mask = psoMask;
            // A missing mask point means the mask's top left matches the destination's.
            op.maskPoint = pptlMask ? *pptlMask : POINTL{0, 0};
        } else if (!op.pattern.brush || op.pattern.brush->gaps.empty()) {
            return FailInvalid();
        }
    }
    // The destination as given; a source copy reads from the point that matches its top left.
    const RECTL whole{std::min(prclTrg->left, prclTrg->right), std::min(prclTrg->top, prclTrg->bottom),
                      std::max(prclTrg->left, prclTrg->right), std::max(prclTrg->top, prclTrg->bottom)};
    ForEachClipPiece(psoTrg, pco, whole, [&](const RECTL& piece) { BlitPiece(psoTrg, piece, whole, op); });
    // Drivers may cache a surface by this number, so it changes with each accepted blit, even one
    // the clip removed entirely.
    ++psoTrg->iUniq;
    return TRUE;
}

BOOL EngCopyBits(SURFOBJ* psoDest, SURFOBJ* psoSrc, CLIPOBJ* pco, XLATEOBJ* pxlo, RECTL* prclDest, POINTL* pptlSrc) {
    return EngBitBlt(psoDest, psoSrc, nullptr, pco, pxlo, prclDest, pptlSrc, nullptr, nullptr, nullptr, 0xCCCC);
}

BOOL EngLineTo(SURFOBJ* pso, CLIPOBJ* pco, BRUSHOBJ* pbo, LONG x1, LONG y1, LONG x2, LONG y2, RECTL*, MIX mix) {
    if (!IsDrawableBitmap(pso)) return FailInvalid();
    const ULONG bits = BitsPerPixel(pso->iBitmapFormat);
    SpanPaint paint;
    paint.rop2 = mix & 0xFF;
    // A mix that draws nothing is refused, except R2_NOP, which is valid and simply leaves the
    // pixels alone.
    if (!MixDraws(paint.rop2) && (paint.rop2 & 0xFF) != R2_NOP) return FailInvalid();
    // Mixes that do not use the pen, such as inverting the target, work without a brush.
    if (MixUsesPen(paint.rop2)) {
        if (!pbo) return FailInvalid();
        if (pbo->iSolidColor == kPatternBrushColour) {
            paint.brush = BrushOf(pbo);
            if (!paint.brush || paint.brush->pixels.empty()) return FailInvalid();
        }
        paint.colour = pbo->iSolidColor & PixelMask(bits);
    }
    // Widened to 64 bits before subtracting, because the distance between two LONG values may not
    // fit in a LONG.
    const int64_t dx = std::llabs(int64_t{x2} - x1), dy = std::llabs(int64_t{y2} - y1);
    const int64_t steps = dx > dy ? dx : dy;
    if (steps > kMaxLineSteps) return FailInvalid();
    const int64_t stepX = x2 >= x1 ? 1 : -1, stepY = y2 >= y1 ? 1 : -1;
    int64_t x = x1, y = y1, error = dx - dy;
    // The pieces of the surface the clip leaves, found once for the whole line.
    std::vector<RECTL> pieces;
    ForEachClipPiece(pso, pco, RECTL{0, 0, pso->sizlBitmap.cx, pso->sizlBitmap.cy},
                     [&](const RECTL& piece) { pieces.push_back(piece); });
    // The end point is left out, as GDI lines do, so joined lines do not paint their shared pixel
    // twice. A line whose ends coincide draws nothing.
    for (int64_t step = 0; step < steps; ++step) {
        for (const RECTL& piece : pieces) {
            if (x >= piece.left && x < piece.right && y >= piece.top && y < piece.bottom) {
                PaintSpan(pso, static_cast<LONG>(y), static_cast<LONG>(x), static_cast<LONG>(x + 1), paint);
                // A pixel is painted once even if pieces overlap, which matters for mixes such as
                // XOR where a second pass would undo the first.
                break;
            }
        }
        // Both tests use the error from before either update. From (0, 0) to (4, 2) the error
        // starts at 2 and the pixels are (0, 0), (1, 0), (2, 1) and (3, 1).
        const int64_t twice = 2 * error;
        if (twice > -dy) error -= dy, x += stepX;
        if (twice < dx) error += dx, y += stepY;
    }
    ++pso->iUniq;
    return TRUE;
}
