// Formats, placements, temporary surfaces and whole-surface records of the image writers.
#include "gr2k/image/image_surface.h"

#include <cstdlib>

#include "gr2k/device_record.h"
#include "gr2k/image/image_needs.h"
#include "gr2k/image/image_palette.h"
#include "gr2k/stream/output_stream.h"

namespace tavl::gr {
namespace {

// Pairs an engine bitmap format with its record code. ImageFormatOf and EngineFormatOf read the
// same rows in opposite directions, so a new row serves both.
struct FormatRow {
    ULONG engineFormat;
    uint8_t formatCode;
};
constexpr FormatRow kFormats[] = {
    {BMF_1BPP, kImageFormat1Bit},
    {BMF_4BPP, kImageFormat4Bit},
    {BMF_8BPP, kImageFormat8Bit},
    {BMF_24BPP, kImageFormat24Bit},
};

int32_t Magnitude(int64_t value) { return static_cast<int32_t>(value < 0 ? -value : value); }

}  // namespace

// Leaves *formatCode untouched on false. WriteStretchImage counts on that: it presets the 24-bit
// code and keeps it for unlisted formats.
bool ImageFormatOf(ULONG engineFormat, uint8_t* formatCode) {
    for (const FormatRow& row : kFormats) {
        if (row.engineFormat == engineFormat) {
            *formatCode = row.formatCode;
            return true;
        }
    }
    return false;
}

ULONG EngineFormatOf(uint8_t formatCode) {
    for (const FormatRow& row : kFormats) {
        if (row.formatCode == formatCode) return row.engineFormat;
    }
    // A code without a row falls back to 24 bits, so the caller gets no failure signal.
    return BMF_24BPP;
}

// Subtracts in 64 bits so the difference itself cannot overflow. Left 100 and right 40 give x 40
// and width -60; the sign is how a caller learns of mirroring.
ImagePlacement SignedPlacement(const RECTL& rect) {
    return {rect.left < rect.right ? rect.left : rect.right, rect.top < rect.bottom ? rect.top : rect.bottom,
            static_cast<int32_t>(int64_t{rect.right} - rect.left), static_cast<int32_t>(int64_t{rect.bottom} - rect.top)};
}

ImagePlacement AbsolutePlacement(const RECTL& rect) {
    ImagePlacement placement = SignedPlacement(rect);
    placement.width = Magnitude(int64_t{rect.right} - rect.left);
    placement.height = Magnitude(int64_t{rect.bottom} - rect.top);
    return placement;
}

TempSurface::TempSurface(DeviceRecord* record, LONG width, LONG height, ULONG format) {
    object_ = CreateTempSurface(record, &handle_, width, height, format);
}

TempSurface::~TempSurface() {
    // The lock is released before the surface is deleted. The checks are separate, so a handle
    // whose object is null is still deleted.
    if (object_) EngUnlockSurface(object_);
    if (handle_) EngDeleteSurface(handle_);
}

bool IsSendableAsItIs(const SURFOBJ* surface, uint8_t formatCode) {
    if (!surface->pvScan0 || surface->sizlBitmap.cx <= 0) return false;
    const size_t rowLength = ImageRowLength(static_cast<uint32_t>(surface->sizlBitmap.cx), ImageBitsPerPixel(formatCode));
    // The stride is negative for a bottom-up surface, hence the absolute value. The lengths must
    // be equal because ImageRecordSource is given a bits pointer but no stride.
    return static_cast<size_t>(std::llabs(surface->lDelta)) == rowLength;
}

BOOL WriteSurfaceRecord(DeviceRecord* record, const SURFOBJ* surface, const XLATEOBJ* translation, uint8_t format,
                        uint8_t scaling, const ImagePlacement& destination) {
    ImagePalette palette;
    const uint8_t mode = HasHostManagedColours(translation) ? kImageHostManagedColours : 0;
    // The whole format value goes into the format word, while the palette is chosen by its code
    // bits alone. The palette buffer has to outlive both write attempts, since the source may
    // point into it.
    const ImageRecordSource source{destination.x,
                                   destination.y,
                                   destination.width,
                                   destination.height,
                                   0,
                                   0,
                                   static_cast<uint32_t>(surface->sizlBitmap.cx),
                                   static_cast<uint32_t>(surface->sizlBitmap.cy),
                                   ImageFormatWord(format, mode, scaling),
                                   static_cast<const uint8_t*>(surface->pvScan0),
                                   BuildImagePalette(translation, format & kImageFormatCodeMask, palette),
                                   surface->lDelta < 0};
    // The record is tried again row by row only when its failure left the job able to go on.
    if (WriteImageRecord(&record->stream, source)) return TRUE;
    return !OutputAborted(&record->stream) && WriteImageRecordByRows(&record->stream, source) ? TRUE : FALSE;
}

}  // namespace tavl::gr
