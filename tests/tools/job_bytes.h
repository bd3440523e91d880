// Building job streams byte by byte for the decoder and viewer tests: packets and command records in
// the stream's little-endian layout.
#pragma once

#include <cstdint>
#include <string>

namespace tavl::test {

inline std::string U16(uint32_t v) { return {static_cast<char>(v), static_cast<char>(v >> 8)}; }
inline std::string U32(uint32_t v) {
    return {static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16), static_cast<char>(v >> 24)};
}
inline std::string PacketHeader(uint8_t type, uint32_t length) { return std::string(1, static_cast<char>(type)) + std::string(3, '\0') + U32(length); }
inline std::string Packet(uint8_t type, const std::string& body) { return PacketHeader(type, static_cast<uint32_t>(body.size())) + body; }
inline std::string PageSetup(uint32_t width = 4960, uint32_t height = 7016) {
    return std::string("\x60\0\0\0", 4) + U32(width) + U32(height) + std::string("\x58\x02\x58\x02", 4);
}
inline std::string PageEnd() { return std::string("\x61\0\0\0", 4); }
// An image record's 56-byte header: format byte, mode byte, record length, destination and source.
inline std::string ImageHeader(uint8_t flags, uint8_t format, uint8_t mode, uint32_t length, int32_t left, int32_t top,
                               int32_t destWidth, int32_t destHeight, uint32_t width, uint32_t rows) {
    return std::string{'\x20', static_cast<char>(flags), static_cast<char>(format), static_cast<char>(mode)} + U32(length) +
           U32(left) + U32(top) + U32(left + destWidth) + U32(top + destHeight) + U32(0) + U32(0) + U32(width) + U32(rows) +
           U32(left) + U32(top) + U32(destWidth) + U32(destHeight);
}
// An image record of 1 x 2 pixels of 24 bits: 56-byte header and two rows of 4 bytes.
inline std::string Image() {
    std::string record = std::string("\x20\0\x04\x04", 4) + U32(64) + std::string(24, '\0') + U32(1) + U32(2) + std::string(16, '\0');
    return record + std::string(8, '\x7F');
}
inline std::string Rop(uint8_t rop) { return std::string{'\x31', static_cast<char>(rop), '\0', '\0'}; }
// A colour record of one colour, its three bytes as the record holds them.
inline std::string Colour(uint8_t b0, uint8_t b1, uint8_t b2) {
    return std::string{'\x30', '\x08', '\x01', '\0', static_cast<char>(b0), static_cast<char>(b1),
                       static_cast<char>(b2), '\0'};
}
inline std::string Rect(uint8_t kind, int32_t left, int32_t top, int32_t right, int32_t bottom) {
    const std::string rect = U32(left) + U32(top) + U32(right) + U32(bottom);
    const bool clip = kind == 5 || kind == 6;
    return std::string{'\x10', '\0', static_cast<char>(kind), '\0'} + U32(clip ? 24 : 40) + rect + (clip ? "" : rect);
}
// A path record of one subpath of lines through the points (x, y) in whole dots.
inline std::string LinePath(uint8_t kind, std::initializer_list<std::pair<int32_t, int32_t>> points) {
    std::string body = U32(static_cast<uint32_t>(points.size() - 1));
    bool first = true;
    for (const auto& [x, y] : points) {
        if (!first) body += U32(0);
        body += U32(x * 16) + U32(y * 16);
        first = false;
    }
    return std::string{'\x12', '\0', static_cast<char>(kind), '\0'} + U32(static_cast<uint32_t>(28 + body.size())) +
           std::string(16, '\0') + U32(0) + body;
}

}  // namespace tavl::test
