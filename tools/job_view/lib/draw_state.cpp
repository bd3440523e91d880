// The state records: colour (its three bytes red, green, blue, as the renderer sends a colour with red
// and blue exchanged), raster operation, paint mode, the line records and the brush pattern.
#include "draw_state.h"

#include "image_record.h"

namespace tavl::view {
namespace {

using decoder::ReadU16;
using decoder::ReadU32;
using decoder::ReadU8;

// Keeps the drawing state up to date from state records and answers which colour the brush gives
// at a page position. DrawState::Read picks the fields to replace by the opcode in byte 0, and
// they hold until a later record of that kind. BrushAt combines the last brush with the current
// colours and paint mode, so a colour record also changes how an earlier 1-bit brush paints.
Rgb ColourAt(std::string_view record, size_t at) {
    return {static_cast<uint8_t>(ReadU8(record, at)), static_cast<uint8_t>(ReadU8(record, at + 1)),
            static_cast<uint8_t>(ReadU8(record, at + 2))};
}

void ReadColour(DrawState& state, std::string_view r) {
    const uint32_t flags = ReadU8(r, 2);
    state.colour = ColourAt(r, 4);
    size_t at = 7;
    state.patternColour = {255, 255, 255};
    // The optional colours are packed: with flags 0x18 the background is at 10, with 0x10 alone it
    // moves up to 7.
    if (flags & 0x08) state.patternColour = ColourAt(r, at), at += 3;
    state.background.reset();
    if (flags & 0x10) state.background = ColourAt(r, at);
}

void ReadBrush(DrawState& state, std::string_view r) {
    const uint32_t flags = ReadU8(r, 1), size = ReadU8(r, 2), length = ReadU16(r, 4);
    // Cleared before the checks, so a brush record that fails one leaves solid colour, not the
    // previous pattern.
    state.brush = {};
    if (!(flags & 0x80) || size == 0) return;
    const uint32_t bits = flags & 0x01 ? 24 : 1;
    // For size 32, a 1-bit pattern needs 128 bytes and a 24-bit one 3072.
    const size_t needed = bits == 24 ? size_t{size} * size * 3 : size_t{size} * size / 8;
    if (bits == 1 && size % 8 != 0) return;
    if (needed == 0 || length < needed || 6 + needed > r.size()) return;  // a pattern the record does not hold
    const auto* data = reinterpret_cast<const uint8_t*>(r.data()) + 6;
    state.brush = {bits, size, std::vector<uint8_t>(data, data + needed)};
}

}  // namespace

std::optional<Rgb> DrawState::BrushAt(int64_t x, int64_t y) const {
    if (brush.bitsPerPixel == 0) return colour;
    const auto size = static_cast<int64_t>(brush.size);
    // The remainder of a negative position is negative, so size is added and reduced again: x = -3
    // with size 8 gives 5.
    const int64_t px = ((x % size) + size) % size, py = ((y % size) + size) % size;
    if (brush.bitsPerPixel == 24) {
        const uint8_t* pixel = brush.bits.data() + (py * size + px) * 3;
        return Rgb{pixel[2], pixel[1], pixel[0]};
    }
    // The leftmost pixel is the top bit: px = 10 tests 0x20 in the row's second byte.
    const bool set = brush.bits[static_cast<size_t>(py * (size / 8) + px / 8)] & (0x80 >> (px % 8));
    if (set) return colour;
    if (paintMode == 2) return patternColour;
    return std::nullopt;
}

bool DrawState::Read(std::string_view r) {
    switch (ReadU8(r, 0)) {
        case 0x30: ReadColour(*this, r); return true;
        case 0x31: rop = static_cast<uint8_t>(ReadU8(r, 1)); return true;
        case 0x32: paintMode = static_cast<uint8_t>(ReadU8(r, 1)); return true;
        case 0x33:
            // A dash unit of 0 is taken as 1, so a pattern bit always covers at least one dot.
            line.dashUnit = ReadU8(r, 1) ? ReadU8(r, 1) : 1;
            line.width = ReadU16(r, 2);
            line.dashPattern = ReadU32(r, 4);
            return true;
        case 0x34: line.dashOffset = ReadU8(r, 1); return true;
        case 0x35: line.cap = ReadU8(r, 1); return true;
        case 0x36:
            line.join = ReadU8(r, 1);
            line.miterLimit256 = ReadU32(r, 4);
            return true;
        case 0x40: ReadBrush(*this, r); return true;
        default: return false;
    }
}

}  // namespace tavl::view
