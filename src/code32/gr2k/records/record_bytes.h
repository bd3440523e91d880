// What every command-record writer does first: reserve the record's bytes zero-filled, then lay
// its fixed header over them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "gr2k/stream/output_stream.h"

namespace tavl::gr {

// size bytes of the stream, all 0; null when the stream has no room.
inline uint8_t* ReserveRecord(OutputStream* stream, size_t size) {
    auto* bytes = static_cast<uint8_t*>(ReserveStreamBytes(stream, size));
    if (bytes) std::memset(bytes, 0, size);
    return bytes;
}

template <typename Header>
void PutHeader(uint8_t* at, const Header& header) {
    std::memcpy(at, &header, sizeof header);
}

// The low three bytes of a colour, least significant first.
inline void PutColour24(uint8_t* at, uint32_t colour) {
    at[0] = static_cast<uint8_t>(colour);
    at[1] = static_cast<uint8_t>(colour >> 8);
    at[2] = static_cast<uint8_t>(colour >> 16);
}

}  // namespace tavl::gr
