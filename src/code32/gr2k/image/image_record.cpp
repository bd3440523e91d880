// The image-record writers: header, palette and rows into the command stream, in chunks, in one
// piece or row by row, with the grey conversion of 24-bit images for monochrome jobs.
#include "gr2k/image/image_record.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "gr2k/device_record.h"
#include "gr2k/image/grey_level.h"
#include "gr2k/stream/output_stream.h"

namespace tavl::gr {
namespace {

constexpr size_t kChunkBytes = 1048576;     // rows are reserved in pieces of about this size
// The largest record: its length must fit the device's signed 32-bit lengths.
constexpr uint64_t kMaxRecordBytes = uint64_t{1} << 31;
constexpr uint32_t kPrintMethodWhole[] = {5, 7};
constexpr uint32_t kPlainColourFormat = kImageFormat24Bit;  // the only format word converted to grey
constexpr uint8_t kGreyFormat = kImageGreyConverted | kImageFormat8Bit;

// How a record is laid out and written.
struct RecordPlan {
    bool grey = false;
    bool rasterBit = false;
    size_t chunkRows = 0;      // rows per reservation; 0: header and rows in one reservation
    uint8_t format = 0;
    size_t paletteBytes = 0;
    size_t rowLength = 0;      // bytes of a record row
    size_t sourceRowLength = 0;
    size_t headerPart = 0;     // header + palette (+ the 2 shifted image bytes), a multiple of 4
    uint64_t length = 0;
};

enum class Layout { Chunked, Whole, ByRows };

bool IsMonochromeJob(const DeviceRecord& record) { return record.machineColourType == 0 || record.colour == 1; }

bool PrintsWhole(const DeviceRecord& record) {
    return std::find(std::begin(kPrintMethodWhole), std::end(kPrintMethodWhole), record.printMethod) !=
               std::end(kPrintMethodWhole) ||
           record.apiFlag != 0;
}

// The plan of a record; false when its rows have no length or it does not fit a record length.
bool PlanRecord(const DeviceRecord& record, const ImageRecordSource& source, Layout layout, RecordPlan& plan) {
    const auto formatByte = static_cast<uint8_t>(source.formatWord);
    const auto code = static_cast<uint8_t>(formatByte & kImageFormatCodeMask);
    plan.paletteBytes = source.palette ? ImagePaletteBytes(code) : 0;
    plan.sourceRowLength = ImageRowLength(source.sourceWidth, ImageBitsPerPixel(code));
    if (plan.sourceRowLength == 0) return false;
    plan.grey = layout == Layout::Chunked && source.formatWord == kPlainColourFormat && IsMonochromeJob(record);
    plan.rasterBit = layout != Layout::ByRows && record.rasterMode != 0;
    plan.format = plan.grey ? static_cast<uint8_t>((formatByte & 0xE0) | kGreyFormat) : formatByte;
    if (plan.grey) plan.paletteBytes = 0;
    if (plan.paletteBytes == 0) plan.format |= kImageNoPalette;
    plan.rowLength = plan.grey ? (size_t{source.sourceWidth} + 3) & ~size_t{3} : plan.sourceRowLength;
    plan.headerPart = (plan.paletteBytes + sizeof(ImageRecordHeader) + 3) & ~size_t{3};
    plan.length = plan.headerPart + uint64_t{plan.rowLength} * source.rows;
    if (plan.length > kMaxRecordBytes) return false;
    if (layout == Layout::Chunked) plan.chunkRows = std::max<size_t>(1, kChunkBytes / plan.rowLength);
    if (layout == Layout::ByRows) plan.chunkRows = 1;
    return true;
}

const uint8_t* SourceRow(const ImageRecordSource& source, const RecordPlan& plan, size_t row) {
    const auto step = static_cast<ptrdiff_t>(plan.sourceRowLength);
    return source.bits + static_cast<ptrdiff_t>(row) * (source.bottomUp ? -step : step);
}

// One grey row from a row of (blue, green, red) pixels; the rest of the row is 0.
void ConvertRowToGrey(uint8_t* out, const uint8_t* pixels, uint32_t width, size_t rowLength) {
    for (uint32_t x = 0; x < width; ++x, pixels += 3) {
        out[x] = GreyLevel(pixels[2], pixels[1], pixels[0]);
    }
    std::memset(out + width, 0, rowLength - width);
}

// Bytes [from, from + count) of the record's image data: the rows one after the other, then zeros.
void CopyImageBytes(const ImageRecordSource& source, const RecordPlan& plan, size_t from, size_t count, uint8_t* out) {
    while (count > 0) {
        const size_t row = from / plan.rowLength;
        const size_t column = from % plan.rowLength;
        const size_t take = std::min(count, plan.rowLength - column);
        if (row >= source.rows) {
            std::memset(out, 0, take);
        } else if (plan.grey) {
            ConvertRowToGrey(out, SourceRow(source, plan, row), source.sourceWidth, plan.rowLength);
        } else {
            std::memcpy(out, SourceRow(source, plan, row) + column, take);
        }
        out += take;
        from += take;
        count -= take;
    }
}

// Header, palette and the image bytes that share the header part.
void FillHeaderPart(uint8_t* bytes, const ImageRecordSource& source, const RecordPlan& plan) {
    std::memset(bytes, 0, plan.headerPart);
    const uint8_t mode = static_cast<uint8_t>(source.formatWord >> 8) | (plan.rasterBit ? kImageRasterBand : 0);
    FillImageHeader(reinterpret_cast<ImageRecordHeader*>(bytes), source, plan.format, mode,
                    static_cast<uint8_t>(source.formatWord >> 16), plan.length);
    if (plan.paletteBytes) std::memcpy(bytes + sizeof(ImageRecordHeader), source.palette, plan.paletteBytes);
    const size_t shared = plan.headerPart - sizeof(ImageRecordHeader) - plan.paletteBytes;
    if (shared > 0 && source.rows > 0) CopyImageBytes(source, plan, 0, shared, bytes + plan.headerPart - shared);
}

ImageRecordHeader* WriteRecord(OutputStream* stream, const ImageRecordSource& source, Layout layout) {
    RecordPlan plan;
    if (!stream->owner || !PlanRecord(*stream->owner, source, layout, plan)) return nullptr;
    const StreamMark mark = MarkOutputStream(stream);
    const size_t imageBytes = plan.rowLength * source.rows;
    const size_t firstReservation = plan.chunkRows == 0 ? plan.headerPart + imageBytes : plan.headerPart;
    auto* first = static_cast<uint8_t*>(ReserveStreamBytes(stream, firstReservation));
    if (!first) return nullptr;
    FillHeaderPart(first, source, plan);
    // The image bytes that follow the header part start this far into the image data.
    const size_t shared = plan.headerPart - sizeof(ImageRecordHeader) - plan.paletteBytes;
    if (plan.chunkRows == 0) {
        CopyImageBytes(source, plan, shared, imageBytes, first + plan.headerPart);
        return reinterpret_cast<ImageRecordHeader*>(first);
    }
    for (size_t row = 0; row < source.rows; row += plan.chunkRows) {
        const size_t bytes = std::min(plan.chunkRows, source.rows - row) * plan.rowLength;
        auto* chunk = static_cast<uint8_t*>(ReserveStreamBytes(stream, bytes));
        if (!chunk) {
            // A record cut short would be read with the next records as its rows.
            RewindOutputStream(stream, mark);
            return nullptr;
        }
        CopyImageBytes(source, plan, row * plan.rowLength + shared, bytes, chunk);
    }
    return reinterpret_cast<ImageRecordHeader*>(first);
}

}  // namespace

uint32_t ImageBitsPerPixel(uint8_t formatCode) {
    constexpr uint32_t kBits[] = {1, 4, 8};
    return formatCode < 3 ? kBits[formatCode] : 24;
}

size_t ImagePaletteBytes(uint8_t formatCode) {
    constexpr size_t kPaletteBytes[] = {6, 48, 768};
    return formatCode < 3 ? kPaletteBytes[formatCode] : 0;
}

size_t ImageRowLength(uint32_t width, uint32_t bitsPerPixel) {
    const uint64_t length = (uint64_t{width} * bitsPerPixel + 31) / 32 * 4;
    return length > UINT32_MAX ? 0 : static_cast<size_t>(length);
}

void FillImageHeader(ImageRecordHeader* header, const ImageRecordSource& source, uint8_t format, uint8_t mode,
                     uint8_t scaling, uint64_t length) {
    std::memset(header, 0, sizeof *header);
    header->opcode = kImageOpcode;
    header->scaling = scaling;
    header->format = format;
    header->mode = mode;
    header->length = static_cast<uint32_t>((length + 3) & ~uint64_t{3});
    const int32_t left = source.destinationX, top = source.destinationY;
    header->destinationRect[0] = left;
    header->destinationRect[1] = top;
    header->destinationRect[2] = static_cast<int32_t>(static_cast<int64_t>(left) + source.destinationWidth);
    header->destinationRect[3] = static_cast<int32_t>(static_cast<int64_t>(top) + source.destinationHeight);
    header->sourceX = source.sourceX;
    header->sourceY = source.sourceY;
    header->sourceWidth = source.sourceWidth;
    header->sourceRows = source.rows;
    header->destinationLeft = left;
    header->destinationTop = top;
    header->destinationWidth = source.destinationWidth;
    header->destinationHeight = source.destinationHeight;
}

ImageRecordHeader* WriteImageRecord(OutputStream* stream, const ImageRecordSource& source) {
    if (stream->owner && PrintsWhole(*stream->owner)) return WriteImageRecordWhole(stream, source);
    return WriteRecord(stream, source, Layout::Chunked);
}

ImageRecordHeader* WriteImageRecordWhole(OutputStream* stream, const ImageRecordSource& source) {
    return WriteRecord(stream, source, Layout::Whole);
}

ImageRecordHeader* WriteImageRecordByRows(OutputStream* stream, const ImageRecordSource& source) {
    return WriteRecord(stream, source, Layout::ByRows);
}

}  // namespace tavl::gr
