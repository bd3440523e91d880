// The run-length encoding of glyph bitmaps: runs of equal bytes and literals, each after a count
// of zero bytes that the encoding skips.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tavl::gr {

struct DeviceRecord;

// Encodes length input bytes into output; the output length, or -1 when capacity bytes do not hold
// it or it does not fit 16 bits. Trailing zero bytes are not encoded.
int RunLengthEncode(const uint8_t* input, size_t length, uint8_t* output, size_t capacity);

// The encoding of a bitmap of rows × widthBytes bytes; 0 when it does not fit the capacity.
size_t RunLengthEncodeBitmap(DeviceRecord* record, const uint8_t* bits, uint8_t* output, size_t capacity,
                             size_t widthBytes, size_t rows);

// The most bytes the encoding of length bytes takes. A unit's control byte is paid for by the zero
// or the repeat before it (except the first unit's), and a literal of 8 or more bytes adds one
// count byte (and one more per 255): at worst 10 bytes for each 8 literal bytes and their zero.
inline constexpr size_t RunLengthEncodedBound(size_t length) { return length + length / 9 + 2; }

}  // namespace tavl::gr
