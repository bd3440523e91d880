// The character records: one character (0x51) and a character string (0x52).
#include "gr2k/records/command_record_layout.h"
#include "gr2k/records/command_records.h"
#include "gr2k/records/record_bytes.h"

namespace tavl::gr {
namespace {

// The largest data a character record carries: its length must fit the u32 field.
constexpr size_t kMaxCharacterData = 0x7FFF0000;

// Both forms of the 0x51 record are built here. The kind byte follows the data pointer, not the
// length: null gives kind 0 and a bare header, any other pointer gives kind 1 even with length 0.
// Null comes back when the data is too long or no space could be reserved.
void* WriteCharacterRecord(OutputStream* stream, const RECTL& cell, int32_t originX, int32_t originY, uint16_t code,
                           const void* data, size_t length) {
    if (length > kMaxCharacterData) return nullptr;
    const uint8_t kind = data ? 1 : 0;
    const size_t size = data ? RoundUp4(sizeof(CharacterRecordHeader) + length) : sizeof(CharacterRecordHeader);
    uint8_t* bytes = ReserveRecord(stream, size);
    if (!bytes) return nullptr;
    PutHeader(bytes, CharacterRecordHeader{kOpCharacter, 0, kind, 0, static_cast<uint32_t>(size), cell, originX,
                                           originY, code, 0});
    if (data && length) std::memcpy(bytes + sizeof(CharacterRecordHeader), data, length);
    return bytes;
}

}  // namespace

void* WriteTextRecord(OutputStream* stream, const RECTL& cell, int32_t originX, int32_t originY, uint16_t code) {
    return WriteCharacterRecord(stream, cell, originX, originY, code, nullptr, 0);
}

void* WriteTextDataRecord(OutputStream* stream, const RECTL& cell, int32_t originX, int32_t originY, uint16_t code,
                          const void* data, size_t length) {
    // The address of a static byte replaces null data so that the record still gets kind 1; the
    // length is forced to 0 along with it, so that byte is never copied.
    static const uint8_t kNoData = 0;
    return WriteCharacterRecord(stream, cell, originX, originY, code, data ? data : &kNoData, data ? length : 0);
}

void* WriteGlyphStringRecord(OutputStream* stream, const RECTL& rect, int32_t originX, int32_t originY,
                             const uint16_t* codes, const uint16_t* glyphs, uint16_t codeCount, uint16_t glyphCount) {
    // The 16-bit counts bound the size: at most 65535 * 2 bytes per array, so the sum fits the u32
    // size field without a length check.
    const size_t glyphBytes = size_t{glyphCount} * 2;
    const size_t codeBytes = size_t{codeCount} * 2;
    const size_t size = RoundUp4(sizeof(CharacterRecordHeader) + glyphBytes + codeBytes);
    uint8_t* bytes = ReserveRecord(stream, size);
    if (!bytes) return nullptr;
    const uint8_t flags = glyphCount == codeCount ? kGlyphStringPerCharacter : 0;
    // Only codeCount goes into the header; the glyph count shows there just as the flag for equal
    // counts.
    PutHeader(bytes, CharacterRecordHeader{kOpGlyphString, 0, flags, 0, static_cast<uint32_t>(size), rect, originX,
                                           originY, codeCount, 0});
    uint8_t* at = bytes + sizeof(CharacterRecordHeader);
    // Glyphs come first and the codes follow without padding: 3 glyphs put the codes 6 bytes
    // behind the header.
    if (glyphBytes) std::memcpy(at, glyphs, glyphBytes);
    if (codeBytes) std::memcpy(at + glyphBytes, codes, codeBytes);
    return bytes;
}

}  // namespace tavl::gr
