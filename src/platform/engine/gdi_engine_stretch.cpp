// The engine's stretching block transfer between bitmap surfaces: each target pixel takes the
// nearest source pixel; an inverted rectangle mirrors along its axis. In HALFTONE mode a 1-bit
// target gets the source's grey levels as an ordered dither.
#include <algorithm>
#include <cstdlib>

#include "engine/gdi_engine_blits.h"
#include "engine/gdi_engine_objects.h"
#include "engine/gdi_engine_pixels.h"
#include "engine/gdi_engine_spans.h"
#include "platform/base/kernel32.h"
#include "platform/engine/winddi.h"

namespace tavl::platform {
namespace {

// The source coordinate for the target coordinate t of a span: the span's pixel centres mapped
// from [targetFrom, targetTo) onto [sourceFrom, sourceTo), either of them possibly inverted.
int64_t MapCoordinate(int64_t t, int64_t targetFrom, int64_t targetTo, int64_t sourceFrom, int64_t sourceTo) {
    const int64_t targetSpan = targetTo - targetFrom;
    const int64_t sourceSpan = sourceTo - sourceFrom;
    const int64_t offset = targetSpan > 0 ? t - targetFrom : targetFrom - 1 - t;  // 0 at the span's start
    // Wide arithmetic: coordinates far off the surface must not overflow the product.
    const auto scaled = static_cast<int64_t>(static_cast<__int128>(2 * offset + 1) * std::llabs(sourceSpan) /
                                             (2 * std::llabs(targetSpan)));
    return sourceSpan > 0 ? sourceFrom + scaled : sourceFrom - 1 - scaled;
}

// The source pixel's colour for halftoning: its own colour when the engine made the translation.
ULONG SourceRgb(ULONG pixel, ULONG sourceFormat, XLATEOBJ* translation) {
    EngineXlate* own = XlateOf(translation);
    if (own && pixel < own->sourceColours.size()) return own->sourceColours[pixel];
    if (BitsPerPixel(sourceFormat) >= 16) return RgbOfPixel(sourceFormat, pixel);
    return RgbOfPixel(BMF_24BPP, ConvertPixel(pixel, sourceFormat, BMF_24BPP, translation));
}

}  // namespace
}  // namespace tavl::platform

using namespace tavl::platform;

BOOL EngStretchBlt(SURFOBJ* psoDest, SURFOBJ* psoSrc, SURFOBJ* psoMask, CLIPOBJ* pco, XLATEOBJ* pxlo,
                   COLORADJUSTMENT*, POINTL* pptlHTOrg, RECTL* prclDest, RECTL* prclSrc, POINTL*, ULONG iMode) {
    if (!IsDrawableBitmap(psoDest) || !IsDrawableBitmap(psoSrc) || psoMask || !prclDest || !prclSrc ||
        prclDest->left == prclDest->right || prclDest->top == prclDest->bottom ||
        prclSrc->left == prclSrc->right || prclSrc->top == prclSrc->bottom) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const RECTL& to = *prclDest;
    const RECTL& from = *prclSrc;
    const RECTL ordered{std::min(to.left, to.right), std::min(to.top, to.bottom), std::max(to.left, to.right),
                        std::max(to.top, to.bottom)};
    const ULONG targetBits = BitsPerPixel(psoDest->iBitmapFormat);
    const ULONG sourceBits = BitsPerPixel(psoSrc->iBitmapFormat);
    const bool halftone = iMode == HALFTONE && targetBits == 1;
    const POINTL origin = pptlHTOrg ? *pptlHTOrg : POINTL{0, 0};
    ForEachClipPiece(psoDest, pco, ordered, [&](const RECTL& rect) {
        for (LONG y = rect.top; y < rect.bottom; ++y) {
            const int64_t sy = MapCoordinate(y, to.top, to.bottom, from.top, from.bottom);
            if (sy < 0 || sy >= psoSrc->sizlBitmap.cy) continue;
            const uint8_t* sourceRow = ScanLine(psoSrc, static_cast<LONG>(sy));
            uint8_t* row = ScanLine(psoDest, y);
            for (LONG x = rect.left; x < rect.right; ++x) {
                const int64_t sx = MapCoordinate(x, to.left, to.right, from.left, from.right);
                if (sx < 0 || sx >= psoSrc->sizlBitmap.cx) continue;
                const ULONG pixel = GetPixel(sourceRow, static_cast<LONG>(sx), sourceBits);
                if (halftone) {
                    const ULONG level = DitherLevel(GreyOf(SourceRgb(pixel, psoSrc->iBitmapFormat, pxlo)));
                    const uint8_t threshold = kDitherMatrix[(y - origin.y) & 7][(x - origin.x) & 7];
                    SetPixel(row, x, 1, level > threshold ? 1 : 0);
                } else {
                    SetPixel(row, x, targetBits, ConvertPixel(pixel, psoSrc->iBitmapFormat, psoDest->iBitmapFormat, pxlo));
                }
            }
        }
    });
    ++psoDest->iUniq;
    return TRUE;
}
