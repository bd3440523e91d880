// The font records: font selection (0x50) and font definition (0x56).
#include "gr2k/records/command_record_layout.h"
#include "gr2k/records/command_records.h"
#include "gr2k/records/record_bytes.h"

namespace tavl::gr {
namespace {

// The face name's 16-bit units before its first zero unit.
size_t FaceNameUnits(const FontSelection& font) {
    // A unit ends the name only when both its bytes are 0, so a five-byte name in an otherwise
    // zero array counts as 3 units, its terminating zero included. Without a zero unit the count
    // stops at 130, the end of the array.
    size_t units = 0;
    while (units < kFontNameBytes / 2 && (font.faceName[2 * units] != 0 || font.faceName[2 * units + 1] != 0)) ++units;
    return units;
}

// The layout both font records share; the face name's units follow the header, then a zero byte.
void* WriteFontRecord(OutputStream* stream, const FontSelection& font, uint8_t opcode, size_t extraBytes) {
    const size_t units = FaceNameUnits(font);
    // Rounding down still leaves at least two zero bytes behind the name. With 3 units a selection
    // record takes 6 + 28 = 34, cut to 32, and header and name fill 30 of them.
    const size_t size = (2 * units + extraBytes) & ~size_t{3};
    uint8_t* bytes = ReserveRecord(stream, size);
    if (!bytes) return nullptr;
    FontRecordHeader header{};
    header.opcode = opcode;
    // The two opcodes place the same pair one byte apart: bytes 2 and 3 in a selection, bytes 1
    // and 2 in a definition.
    if (opcode == kOpFontSelect) {
        header.byte2 = font.charSet;
        header.byte3 = font.pitchAndFamily;
    } else {
        header.byte1 = font.charSet;
        header.byte2 = font.pitchAndFamily;
    }
    header.flags = FontRecordFlags(font);
    // The width goes before the height.
    header.values[0] = font.weight;
    header.values[1] = static_cast<uint16_t>(font.angle);
    header.values[2] = static_cast<uint16_t>(font.width);
    header.values[3] = static_cast<uint16_t>(font.height);
    // The 16-bit field cannot overflow: the longest name gives 260 + 36 = 296 bytes.
    header.length = static_cast<uint16_t>(size);
    header.further[0] = static_cast<uint16_t>(font.internalLeading);
    header.further[1] = font.defaultChar;
    PutHeader(bytes, header);
    // No terminator is copied, because the reservation already zeroed the bytes after the name.
    std::memcpy(bytes + sizeof header, font.faceName, 2 * units);
    return bytes;
}

}  // namespace

uint16_t FontRecordFlags(const FontSelection& font) {
    uint16_t flags = 0;
    if (font.bold) flags += 0x2;
    if (font.italic) flags += 0x1;
    if (font.emboldened) flags += 0x20;
    switch (font.fontKind) {
        case 1: flags += 0x4; break;
        case 2: flags += 0x8; break;
        case 3: flags += 0x10; break;
        case 4: flags += 0x200; break;
        default: break;
    }
    if (font.outlineKind == 3) flags += 0x10;
    if (font.vertical) flags += 0x80;
    if (font.reserved == 1) flags += 0x40;
    // Kind 2 alone goes without this bit; kinds outside 1 to 4 get it although the switch adds
    // nothing for them.
    if (font.fontKind != 2) flags += 0x2000;
    return flags;
}

void* WriteFontSelectRecord(OutputStream* stream, const FontSelection& font) {
    return WriteFontRecord(stream, font, kOpFontSelect, kFontSelectExtraBytes);
}

void* WriteFontDefinitionRecord(OutputStream* stream, const FontSelection& font) {
    return WriteFontRecord(stream, font, kOpFontDefinition, kFontDefinitionExtraBytes);
}

}  // namespace tavl::gr
