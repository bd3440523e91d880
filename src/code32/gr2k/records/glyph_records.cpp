// The glyph records: download (0x53 / 0x57), bitmap (0x54) and metrics (0x55). The caller gives
// the room a record keeps for its data apart from the data's exact length.
#include "gr2k/records/command_record_layout.h"
#include "gr2k/records/command_records.h"
#include "gr2k/records/record_bytes.h"

namespace tavl::gr {
namespace {

// The largest room a glyph record keeps for data: its length must fit the u32 field.
constexpr uint32_t kMaxGlyphRoom = 0x7FFF0000;

// The record's size for its header and the room (the room's last bytes rounded away, as the
// device expects), and the data bytes that fit in it.
size_t GlyphRecordSize(size_t headerBytes, uint32_t room) { return (headerBytes + room + 3) & ~size_t{3}; }

void CopyData(uint8_t* bytes, size_t headerBytes, size_t size, const void* data, uint32_t dataLength) {
    const size_t fits = size - headerBytes < dataLength ? size - headerBytes : dataLength;
    if (data && fits) std::memcpy(bytes + headerBytes, data, fits);
}

}  // namespace

void* WriteGlyphDownloadRecord(OutputStream* stream, const GlyphDownload& glyph) {
    if (glyph.room > kMaxGlyphRoom) return nullptr;
    const size_t size = GlyphRecordSize(sizeof(GlyphDownloadHeader), glyph.room);
    uint8_t* bytes = ReserveRecord(stream, size);
    if (!bytes) return nullptr;
    GlyphDownloadHeader header{};
    header.opcode = glyph.opcode;
    header.flags = glyph.flags;
    header.length = static_cast<uint32_t>(size);
    header.rect = glyph.rect;
    header.originX = glyph.originX;
    header.originY = glyph.originY;
    header.dataOffset = glyph.data ? sizeof(GlyphDownloadHeader) : 0;
    for (int i = 0; i < 4; ++i) header.values[i] = glyph.values[i];
    header.dataLength = glyph.dataLength;
    header.code = glyph.code;
    header.byte62 = glyph.byte62;
    PutHeader(bytes, header);
    CopyData(bytes, sizeof header, size, glyph.data, glyph.dataLength);
    return bytes;
}

void* WriteGlyphBitmapRecord(OutputStream* stream, const GlyphBitmap& glyph) {
    // An empty bitmap has nothing to send.
    if (!glyph.data || glyph.dataLength == 0 || glyph.room == 0 || glyph.room > kMaxGlyphRoom) return nullptr;
    const size_t size = GlyphRecordSize(sizeof(GlyphBitmapHeader), glyph.room);
    uint8_t* bytes = ReserveRecord(stream, size);
    if (!bytes) return nullptr;
    GlyphBitmapHeader header{};
    header.opcode = kOpGlyphBitmap;
    header.flags = glyph.flags;
    header.length = static_cast<uint32_t>(size);
    header.dataLength = glyph.dataLength;
    header.values[0] = glyph.values[0];
    header.values[1] = glyph.values[1];
    header.code = glyph.code;
    header.byte26 = glyph.byte26;
    PutHeader(bytes, header);
    CopyData(bytes, sizeof header, size, glyph.data, glyph.dataLength);
    return bytes;
}

void* WriteGlyphMetricsRecord(OutputStream* stream, uint8_t flags, const RECTL& rect, uint32_t value24,
                              uint32_t value28, const void* entries, uint16_t count) {
    const size_t entryBytes = size_t{count} * kGlyphMetricsEntryBytes;
    const size_t size = RoundUp4(sizeof(GlyphMetricsHeader) + entryBytes);
    uint8_t* bytes = ReserveRecord(stream, size);
    if (!bytes) return nullptr;
    PutHeader(bytes, GlyphMetricsHeader{kOpGlyphMetrics, 0, flags, 0, static_cast<uint32_t>(size), rect,
                                        {value24, value28}, count, 0});
    if (entries && entryBytes) std::memcpy(bytes + sizeof(GlyphMetricsHeader), entries, entryBytes);
    return bytes;
}

}  // namespace tavl::gr
