// Image records (opcode 0x20): the 56-byte header, its format and mode bits, and the writers that
// put a block of rows of 1, 4, 8 or 24 bits per pixel, with its palette, into the command stream.
#pragma once

#include <cstddef>
#include <cstdint>

#include "gr2k/output_stream.h"

namespace tavl::gr {

inline constexpr uint8_t kImageOpcode = 0x20;

// Format codes (bits 0-2 of the format byte) and the format byte's flags.
enum : uint8_t {
    kImageFormat1Bit = 0,
    kImageFormat4Bit = 1,
    kImageFormat8Bit = 2,
    kImageFormat24Bit = 4,
    kImageFormatCodeMask = 0x07,
    kImageGreyConverted = 0x10,  // 8-bit grey converted from 24 bits (with format code 2)
    kImageNoPalette = 0x20,
    kImageFromBlit = 0x80,
};

// Mode byte (byte 3) and scaling byte (byte 1) bits.
enum : uint8_t {
    kImageRasterBand = 0x04,
    kImageHostManagedColours = 0x08,
    kImageReduced = 0x02,  // the data was reduced and is enlarged to the destination
};

struct ImageRecordHeader {
    uint8_t opcode;
    uint8_t scaling;
    uint8_t format;
    uint8_t mode;
    uint32_t length;  // header + palette + rows, rounded up to 4
    int32_t destinationRect[4];  // left, top, left + width, top + height
    int32_t sourceX;
    int32_t sourceY;
    uint32_t sourceWidth;
    uint32_t sourceRows;
    int32_t destinationLeft;
    int32_t destinationTop;
    int32_t destinationWidth;
    int32_t destinationHeight;
};
static_assert(sizeof(ImageRecordHeader) == 56);
static_assert(offsetof(ImageRecordHeader, length) == 4 && offsetof(ImageRecordHeader, destinationRect) == 8 &&
              offsetof(ImageRecordHeader, sourceX) == 24 && offsetof(ImageRecordHeader, sourceWidth) == 32 &&
              offsetof(ImageRecordHeader, destinationLeft) == 40);

// The format word of the writers: the format byte in bits 0-7, the mode byte in bits 8-15 and the
// scaling byte in bits 16-23.
inline constexpr uint32_t ImageFormatWord(uint8_t format, uint8_t mode = 0, uint8_t scaling = 0) {
    return format | uint32_t{mode} << 8 | uint32_t{scaling} << 16;
}

// What a record shows and where its rows come from. bits is the first row to send; the rows follow
// each other by the record's row length, backwards in memory for a bottom-up source.
struct ImageRecordSource {
    int32_t destinationX, destinationY, destinationWidth, destinationHeight;
    int32_t sourceX, sourceY;
    uint32_t sourceWidth, rows;
    uint32_t formatWord;
    const uint8_t* bits;
    const uint8_t* palette;  // 3 bytes an entry, or null
    bool bottomUp;
};

// Bits per pixel of a format code (24 for any code but 0, 1 and 2), and the palette bytes it carries.
uint32_t ImageBitsPerPixel(uint8_t formatCode);
size_t ImagePaletteBytes(uint8_t formatCode);
// Bytes of an image row: (width × bits + 31) ÷ 32 × 4; 0 when it does not fit 32 bits.
size_t ImageRowLength(uint32_t width, uint32_t bitsPerPixel);

// The record in chunks of about 1 MB of rows, as 8-bit grey when a plain 24-bit image goes to a
// monochrome job; whole when the print method or the application-API flag asks for it. The
// header, or null when a reservation failed.
ImageRecordHeader* WriteImageRecord(OutputStream* stream, const ImageRecordSource& source);
// The record in one reservation, without grey conversion or chunking.
ImageRecordHeader* WriteImageRecordWhole(OutputStream* stream, const ImageRecordSource& source);
// The record with one reservation for the header and one for each row, without grey conversion
// and without the raster bit: the fallback when WriteImageRecord fails.
ImageRecordHeader* WriteImageRecordByRows(OutputStream* stream, const ImageRecordSource& source);

// Fills a header (the bytes are zeroed first).
void FillImageHeader(ImageRecordHeader* header, const ImageRecordSource& source, uint8_t format, uint8_t mode,
                     uint8_t scaling, uint64_t length);

}  // namespace tavl::gr
