// The blit-image writer (DrvBitBlt): the source, or for the masked copy the mask and then the
// source through it, as records marked as coming from a blit.
#include <cstdlib>

#include "gr2k/device_record.h"
#include "gr2k/image/image_surface.h"
#include "gr2k/image/image_writers.h"
#include "gr2k/image/image_needs.h"
#include "gr2k/records/state_setters.h"

namespace tavl::gr {
namespace {

constexpr ROP4 kMaskedCopy = 0xAACC;    // the source where the mask is 1, the target elsewhere
constexpr ROP4 kCopyRop4 = 0xCCCC;
constexpr ULONG kSourceOr = 0xEE0086;   // SRCPAINT: the mask record ORs into the page
constexpr ULONG kSourceAnd = 0x8800C6;  // SRCAND: the image record ANDs onto it
constexpr ULONG kWhite = 0xFFFFFF;

}  // namespace

BOOL WriteBltImage(DeviceRecord* record, XLATEOBJ* translation, SURFOBJ* source, RECTL* destination,
                   POINTL* sourcePoint, SURFOBJ* mask, POINTL* maskPoint, ROP4 rop4) {
    if (!record || !source || !sourcePoint || !destination) return FALSE;
    // The differences are taken in 64 bits so that the subtraction itself cannot overflow. A
    // rectangle with swapped edges keeps its negative extent in the placement, while the temporary
    // surfaces use the absolute size.
    const ImagePlacement placement{destination->left, destination->top,
                                   static_cast<int32_t>(int64_t{destination->right} - destination->left),
                                   static_cast<int32_t>(int64_t{destination->bottom} - destination->top)};
    const LONG width = std::abs(placement.width), height = std::abs(placement.height);
    // The start value makes 24 bits the fallback when ImageFormatOf stores no code.
    uint8_t sourceCode = kImageFormat24Bit;
    const bool knownFormat = ImageFormatOf(source->iBitmapFormat, &sourceCode);
    // The masked ROP without a mask surface is handled as a plain copy.
    const bool masked = rop4 == kMaskedCopy && mask;
    const bool convert = !knownFormat || masked || source->sizlBitmap.cx != width || source->sizlBitmap.cy != height ||
                         !IsSendableAsItIs(source, sourceCode);
    if (!convert) {
        return WriteSurfaceRecord(record, source, translation, sourceCode | kImageFromBlit, 0, placement);
    }
    RECTL whole{0, 0, width, height};
    // With a known format the copy keeps the pixel values and the translation is left to the final
    // record. An unknown format has its colours translated during the copy.
    XLATEOBJ* copyTranslation = knownFormat ? nullptr : translation;
    TempSurface image(record, width, height, EngineFormatOf(sourceCode));
    if (!image) return FALSE;
    if (masked) {
        POINTL maskOrigin = maskPoint ? *maskPoint : POINTL{0, 0};
        TempSurface maskBits(record, width, height, BMF_1BPP);
        // The steps run in this order and stop at the first failure. Mask bits of 1 are ORed in as
        // white, then the image is ANDed over them; where the mask is 0 the image keeps its white
        // fill, which leaves the page alone. For a page byte 0x35 and source 0x80, mask 1 gives
        // 0xFF and then 0x80, while mask 0 gives 0x35 both times.
        if (!maskBits ||
            !EngBitBlt(maskBits.get(), mask, nullptr, nullptr, nullptr, &whole, &maskOrigin, nullptr, nullptr, nullptr,
                       kCopyRop4) ||
            !SetRop(record, RopByte(kSourceOr)) ||
            !WriteSurfaceRecord(record, maskBits.get(), nullptr, kImageFormat1Bit | kImageFromBlit, 0, placement) ||
            !SetRop(record, RopByte(kSourceAnd)) || !EngEraseSurface(image.get(), &whole, kWhite) ||
            !EngBitBlt(image.get(), source, mask, nullptr, copyTranslation, &whole, sourcePoint, &maskOrigin, nullptr,
                       nullptr, kMaskedCopy)) {
            return FALSE;
        }
    } else if (!EngBitBlt(image.get(), source, nullptr, nullptr, copyTranslation, &whole, sourcePoint, nullptr, nullptr,
                          nullptr, kCopyRop4)) {
        return FALSE;
    }
    // For a masked copy this record relies on the AND operation set above.
    return WriteSurfaceRecord(record, image.get(), translation, sourceCode | kImageFromBlit, 0, placement);
}

}  // namespace tavl::gr
