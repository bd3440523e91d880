// The copied-image writer (DrvCopyBits and the band images) and the straight 24-bit record.
#include <cstring>

#include "gr2k/device_record.h"
#include "gr2k/image/image_surface.h"
#include "gr2k/image/image_writers.h"
#include "gr2k/stream/output_stream.h"

namespace tavl::gr {
namespace {

// 24-bit pixels hold their own colours, so the record is marked as having no palette.
constexpr uint8_t kDirect24Format = kImageFormat24Bit | kImageNoPalette;
constexpr size_t kBytesPer24BitPixel = 3;

bool SameSize(const SURFOBJ* surface, const ImagePlacement& placement) {
    return surface->sizlBitmap.cx == placement.width && surface->sizlBitmap.cy == placement.height;
}

}  // namespace

// Takes one of three routes: the surface as it stands, a rectangle cut straight from 24-bit
// memory, or a temporary surface filled by EngCopyBits.
BOOL WriteCopyImage(DeviceRecord* record, XLATEOBJ* translation, SURFOBJ* source, POINTL* sourcePoint,
                    RECTL* destination) {
    if (!record || !source || !sourcePoint || !destination) return FALSE;
    const ImagePlacement placement = AbsolutePlacement(*destination);
    uint8_t sourceCode = kImageFormat24Bit;
    const bool knownFormat = ImageFormatOf(source->iBitmapFormat, &sourceCode);
    bool convert = !knownFormat || source->sizlBitmap.cx < 0;
    if (!convert && !SameSize(source, placement)) {
        if (sourceCode == kImageFormat24Bit && source->sizlBitmap.cx > 0 && source->sizlBitmap.cy > 0) {
            // Copies the wanted rectangle without a temporary surface. The result is final: when
            // the rectangle does not lie inside the source, the call returns FALSE and does not
            // try the conversion below.
            return WriteDirect24Image(record, source, sourcePoint, destination) != nullptr;
        }
        // For the other formats EngCopyBits cuts out the rectangle at sourcePoint, giving a
        // surface of exactly the destination's size.
        convert = true;
    }
    // Scan lines longer than a record's rows go through a temporary surface as well.
    if (!convert && !IsSendableAsItIs(source, sourceCode)) convert = true;
    if (!convert) return WriteSurfaceRecord(record, source, translation, sourceCode, 0, placement);

    TempSurface converted(record, placement.width, placement.height, EngineFormatOf(sourceCode));
    RECTL whole{0, 0, placement.width, placement.height};
    // The translation is applied in the copy only for an unknown format; known formats keep their
    // pixel values and pass it on with the record.
    if (!converted || !EngCopyBits(converted.get(), source, nullptr, knownFormat ? nullptr : translation, &whole,
                                   sourcePoint)) {
        return FALSE;
    }
    return WriteSurfaceRecord(record, converted.get(), translation, sourceCode, 0, placement);
}

ImageRecordHeader* WriteDirect24Image(DeviceRecord* record, SURFOBJ* source, POINTL* sourcePoint, RECTL* destination) {
    if (!record || !source || !sourcePoint || !destination || !source->pvScan0 ||
        source->iBitmapFormat != BMF_24BPP) {
        return nullptr;
    }
    const ImagePlacement placement = AbsolutePlacement(*destination);
    const POINTL at = *sourcePoint;
    // The whole rectangle must lie inside the source, because the rows are read directly from its
    // memory. At x 10 a width of 100 needs a source at least 110 wide; the 64-bit sums cannot wrap
    // past this test.
    if (at.x < 0 || at.y < 0 || int64_t{at.x} + placement.width > source->sizlBitmap.cx ||
        int64_t{at.y} + placement.height > source->sizlBitmap.cy) {
        return nullptr;
    }
    const size_t pixelBytes = static_cast<size_t>(placement.width) * kBytesPer24BitPixel;
    // Rows are padded to a multiple of 4: 5 pixels take 15 bytes and a row of 16, so 3 such rows
    // make a record of 56 + 48 = 104 bytes.
    const size_t rowLength = (pixelBytes + 3) & ~size_t{3};
    const uint64_t length = sizeof(ImageRecordHeader) + uint64_t{rowLength} * static_cast<uint32_t>(placement.height);
    if (length > UINT32_MAX) return nullptr;
    auto* bytes = static_cast<uint8_t*>(ReserveStreamBytes(&record->stream, static_cast<size_t>(length)));
    if (!bytes) return nullptr;
    // The source origin is 0, 0 because the record holds only the cut-out rows. The bits and
    // palette stay null, since FillImageHeader reads only the geometry.
    const ImageRecordSource shape{placement.x, placement.y, placement.width, placement.height, 0, 0,
                                  static_cast<uint32_t>(placement.width), static_cast<uint32_t>(placement.height),
                                  0, nullptr, nullptr, false};
    auto* header = reinterpret_cast<ImageRecordHeader*>(bytes);
    FillImageHeader(header, shape, kDirect24Format, 0, 0, length);
    uint8_t* rows = bytes + sizeof(ImageRecordHeader);
    // Clears the padding at the row ends, which the copy below does not write.
    std::memset(rows, 0, static_cast<size_t>(length) - sizeof(ImageRecordHeader));
    for (LONG y = 0; y < placement.height; ++y) {
        // pvScan0 is the top line and lDelta is signed, so a bottom-up bitmap is walked backwards
        // in memory and the record still comes out top-down.
        const uint8_t* line = static_cast<const uint8_t*>(source->pvScan0) +
                              static_cast<int64_t>(at.y + y) * source->lDelta + static_cast<size_t>(at.x) * kBytesPer24BitPixel;
        std::memcpy(rows + static_cast<size_t>(y) * rowLength, line, pixelBytes);
    }
    return header;
}

}  // namespace tavl::gr
