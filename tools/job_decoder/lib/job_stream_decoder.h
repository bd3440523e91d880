// Reading a job stream back: packets, the PJL text of the template packets and the command
// records of the command blocks, printed readably; malformed input is refused with its offset.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tavl::decoder {

// The largest job the decoder reads: a printed page of the sample printer is far below it.
constexpr size_t kMaxJobBytes = size_t{256} << 20;

struct DecodeResult {
    bool ok = false;
    size_t faultOffset = 0;  // offset of the fault in the input, when not ok
    std::string fault;       // what is wrong there
    std::string text;        // the readable form of what was read (up to the fault)
    size_t packets = 0;
    size_t records = 0;
    size_t pages = 0;         // page-header packets
    bool cut = false;         // (prefix decoding) the bytes end inside a packet or a record
};

// Decodes a whole job stream. Work and memory are bounded by the input's size, which must not
// exceed kMaxJobBytes.
DecodeResult DecodeJobStream(std::string_view bytes);
// Decodes the start of a job stream, as an aborted job leaves it: everything read must be sound,
// but the bytes may end anywhere, inside a packet header, a body or a record (then cut is set).
DecodeResult DecodeJobPrefix(std::string_view bytes);

}  // namespace tavl::decoder
