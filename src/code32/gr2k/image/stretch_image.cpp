// The stretched-image writers (DrvStretchBlt, DrvStretchBltROP): the source rectangle through a
// temporary surface of its size, shrunk by an integer factor when memory is short, or copied row by
// row from the source when no temporary surface can be made.
#include <algorithm>
#include <cstring>
#include <optional>

#include "gr2k/device_record.h"
#include "gr2k/image/image_palette.h"
#include "gr2k/image/image_surface.h"
#include "gr2k/image/image_writers.h"
#include "gr2k/stream/output_stream.h"

namespace tavl::gr {
namespace {

// Tried in this order, so the least reduction that gets a surface wins.
constexpr LONG kShrinkDivisors[] = {2, 3, 4, 5};
constexpr uint64_t kMaxDirectBytes = 0xA00000;  // a 32-bit source above this (× 3) is sent halved

LONG Clamp(LONG value, LONG limit) { return std::clamp<LONG>(value, 0, limit); }

// The source rectangle cut to the surface, keeping its orientation.
RECTL ClipSourceRect(const RECTL& rect, const SURFOBJ& source) {
    const LONG cx = source.sizlBitmap.cx, cy = source.sizlBitmap.cy;
    // Each edge is clamped by itself, so a rectangle wholly outside collapses: edges 700 and 900
    // on a surface 640 wide both become 640, and the zero extent makes the writers give up.
    return {Clamp(rect.left, cx), Clamp(rect.top, cy), Clamp(rect.right, cx), Clamp(rect.bottom, cy)};
}

LONG Extent(LONG from, LONG to) { return to > from ? to - from : from - to; }

// Has to agree with CopyDirectRow, which takes any format other than 8 and 32 bits for 3-byte
// pixels.
bool IsDirectFormat(ULONG format) { return format == BMF_24BPP || format == BMF_32BPP || format == BMF_8BPP; }

// The record's pixel bytes from a source row: 3 of each 4 bytes of a 32-bit pixel, every step-th
// pixel.
void CopyDirectRow(uint8_t* out, const uint8_t* line, ULONG format, uint32_t width, uint32_t step) {
    if (format == BMF_8BPP) {
        for (uint32_t x = 0; x < width; ++x) out[x] = line[size_t{x} * step];
        return;
    }
    const size_t pixelBytes = format == BMF_32BPP ? 4 : 3;
    // With 32-bit pixels and step 2, x = 5 reads source bytes 40 to 42 and writes output bytes 15
    // to 17.
    for (uint32_t x = 0; x < width; ++x) std::memcpy(out + size_t{x} * 3, line + size_t{x} * step * pixelBytes, 3);
}

}  // namespace

ImageRecordHeader* WriteStretchDirect(DeviceRecord* record, SURFOBJ* source, RECTL* destination, RECTL* sourceRect,
                                      XLATEOBJ* translation, COLORADJUSTMENT*, POINTL*, bool grey) {
    if (!record || !source || !destination || !sourceRect || !source->pvScan0 || !IsDirectFormat(source->iBitmapFormat)) {
        return nullptr;
    }
    const RECTL rect = ClipSourceRect(*sourceRect, *source);
    // The rectangle may be flipped, so the smaller coordinate is the first pixel to read; the
    // orientation is lost here.
    const LONG left = std::min(rect.left, rect.right), top = std::min(rect.top, rect.bottom);
    const auto sourceWidth = static_cast<uint32_t>(Extent(rect.left, rect.right));
    const auto sourceRows = static_cast<uint32_t>(Extent(rect.top, rect.bottom));
    const ImagePlacement placement = AbsolutePlacement(*destination);
    const ULONG format = source->iBitmapFormat;
    // Only 32-bit sources are halved: when the destination is smaller in both directions, or when
    // the data is too large. 2000 x 2000 pixels need 12,000,000 bytes, above the limit of
    // 10,485,760, and go out as 1000 x 1000.
    const bool halve = format == BMF_32BPP && ((static_cast<uint32_t>(placement.width) < sourceWidth &&
                                                static_cast<uint32_t>(placement.height) < sourceRows) ||
                                               uint64_t{sourceWidth} * sourceRows * 3 > kMaxDirectBytes);
    const uint32_t step = halve ? 2 : 1;
    const uint32_t width = sourceWidth / step, rows = sourceRows / step;
    // Catches an empty rectangle and a one-pixel side that halving rounds to 0, before anything is
    // reserved in the stream.
    if (width == 0 || rows == 0) return nullptr;

    const uint8_t code = format == BMF_8BPP ? kImageFormat8Bit : kImageFormat24Bit;
    ImagePalette paletteBytes;
    const uint8_t* palette = grey ? nullptr : BuildImagePalette(translation, code, paletteBytes);
    const size_t paletteSize = palette ? ImagePaletteBytes(code) : 0;
    const size_t rowLength = ImageRowLength(width, ImageBitsPerPixel(code));
    const size_t headerPart = sizeof(ImageRecordHeader) + paletteSize;
    // Summed in 64 bits and checked against the 32-bit limit before it is narrowed to size_t for
    // the reservation.
    const uint64_t length = headerPart + uint64_t{rowLength} * rows;
    if (rowLength == 0 || length > UINT32_MAX) return nullptr;
    // Header, palette and rows are reserved as one block. No exit after the null check fails, so a
    // reserved block is always filled to its end.
    auto* bytes = static_cast<uint8_t*>(ReserveStreamBytes(&record->stream, static_cast<size_t>(length)));
    if (!bytes) return nullptr;
    // Row bytes that CopyDirectRow does not reach, such as padding, stay zero.
    std::memset(bytes, 0, static_cast<size_t>(length));
    // Carries only the geometry. The pixels are copied below in top-down order, so the bottom-up
    // flag is false whatever the source's stride.
    const ImageRecordSource shape{placement.x, placement.y, placement.width, placement.height, 0, 0, width, rows,
                                  0, nullptr, nullptr, false};
    const uint8_t mode = HasHostManagedColours(translation) ? kImageHostManagedColours : 0;
    auto* header = reinterpret_cast<ImageRecordHeader*>(bytes);
    FillImageHeader(header, shape, static_cast<uint8_t>(code | (palette ? 0 : kImageNoPalette)), mode,
                    halve ? kImageReduced : 0, length);
    if (palette) std::memcpy(bytes + sizeof(ImageRecordHeader), palette, paletteSize);
    const size_t pixelBytes = format == BMF_8BPP ? 1 : format == BMF_32BPP ? 4 : 3;
    for (uint32_t y = 0; y < rows; ++y) {
        const uint8_t* line = static_cast<const uint8_t*>(source->pvScan0) +
                              (int64_t{top} + int64_t{y} * step) * source->lDelta + static_cast<size_t>(left) * pixelBytes;
        CopyDirectRow(bytes + headerPart + size_t{y} * rowLength, line, format, width, step);
    }
    return header;
}

BOOL WriteStretchImage(DeviceRecord* record, XLATEOBJ* translation, SURFOBJ* source, COLORADJUSTMENT* adjustment,
                       POINTL* halftoneOrigin, RECTL* destination, RECTL* sourceRect) {
    if (!record || !source || !destination || !sourceRect) return FALSE;
    RECTL rect = ClipSourceRect(*sourceRect, *source);
    const LONG width = Extent(rect.left, rect.right), height = Extent(rect.top, rect.bottom);
    if (width == 0 || height == 0) return FALSE;
    const ImagePlacement signedPlacement = SignedPlacement(*destination);
    const ImagePlacement placement = AbsolutePlacement(*destination);
    // Stays in force when the format has no record code, so a 16- or 32-bit source is converted to
    // 24 bits.
    uint8_t sourceCode = kImageFormat24Bit;
    const bool knownFormat = ImageFormatOf(source->iBitmapFormat, &sourceCode);
    // The rectangle is already clipped, so extents equal to the surface's mean it covers the whole
    // surface; no separate check of its offset is needed.
    const bool convert = !knownFormat || source->sizlBitmap.cx != width || source->sizlBitmap.cy != height ||
                         signedPlacement.width < 0 || signedPlacement.height < 0 ||
                         !IsSendableAsItIs(source, sourceCode);
    if (!convert) return WriteSurfaceRecord(record, source, translation, sourceCode, 0, placement);

    const ULONG targetFormat = EngineFormatOf(sourceCode);
    // An optional because TempSurface can be neither copied nor moved: emplace frees the failed
    // attempt before it makes the next one.
    std::optional<TempSurface> converted(std::in_place, record, width, height, targetFormat);
    LONG targetWidth = width, targetHeight = height;
    uint8_t scaling = 0;
    if (!*converted) {
        // WriteStretchDirect orders the source corners and cannot mirror, so a flipped source
        // rectangle goes to the shrinking loop instead.
        const bool upright = rect.right > rect.left && rect.bottom > rect.top;
        if (IsDirectFormat(source->iBitmapFormat) && upright) {
            return WriteStretchDirect(record, source, destination, &rect, translation, adjustment, halftoneOrigin,
                                      false) != nullptr;
        }
        for (LONG divisor : kShrinkDivisors) {
            targetWidth = width / divisor;
            targetHeight = height / divisor;
            // Larger divisors only make the sides smaller, so the search ends here: a height of 3
            // gives 1 for divisors 2 and 3, then 0 for 4.
            if (targetWidth == 0 || targetHeight == 0) return FALSE;
            converted.emplace(record, targetWidth, targetHeight, targetFormat);
            if (*converted) break;
        }
        if (!*converted) return FALSE;
        // The surface holds fewer pixels than the source rectangle, while the record keeps the
        // full destination placement.
        scaling = kImageReduced;
    }
    // A negative destination extent mirrors the image along that axis.
    RECTL into{signedPlacement.width < 0 ? targetWidth : 0, signedPlacement.height < 0 ? targetHeight : 0,
               signedPlacement.width < 0 ? 0 : targetWidth, signedPlacement.height < 0 ? 0 : targetHeight};
    // A source with a record format is stretched without translation, because WriteSurfaceRecord
    // builds the record's palette from it; any other format has its colours translated here, on
    // the way to 24 bits.
    if (!EngStretchBlt(converted->get(), source, nullptr, nullptr, knownFormat ? nullptr : translation, adjustment,
                       halftoneOrigin, &into, &rect, nullptr, COLORONCOLOR)) {
        return FALSE;
    }
    return WriteSurfaceRecord(record, converted->get(), translation, sourceCode, scaling, placement);
}

}  // namespace tavl::gr
