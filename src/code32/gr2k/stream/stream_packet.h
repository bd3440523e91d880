// The 8-byte packet framing of the job stream: packet types and the little-endian header.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tavl::gr {

// Packet types of the job stream.
enum class PacketType : uint8_t {
    Separator = 0xF0,
    PageTrailer = 0xF1,
    JobHeader = 0xF3,  // also the job-name packet
    PageHeader = 0xF4,
    CommandBlock = 0xF5,
};

// {type, 3 reserved zero bytes, u32 body length}; the body follows.
struct StreamPacketHeader {
    uint8_t bytes[8];
};
static_assert(sizeof(StreamPacketHeader) == 8);

constexpr size_t kPacketHeaderBytes = sizeof(StreamPacketHeader);

// The header of a packet of this type with a body of length bytes.
constexpr StreamPacketHeader MakePacketHeader(PacketType type, uint32_t length) {
    return StreamPacketHeader{{static_cast<uint8_t>(type), 0, 0, 0, static_cast<uint8_t>(length),
                               static_cast<uint8_t>(length >> 8), static_cast<uint8_t>(length >> 16),
                               static_cast<uint8_t>(length >> 24)}};
}

}  // namespace tavl::gr
