// Building status records in tests: a zeroed record of a version, and ANSI texts copied into their
// fixed fields.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

namespace tavl::test {

template <typename Record>
Record MakeRecord(uint32_t version) {
    Record record;
    std::memset(&record, 0, sizeof record);
    record.version = version;
    return record;
}

// Copies text into the field, cut to its size (a text as long as the field keeps no terminator).
template <size_t N>
void CopyText(char (&field)[N], const std::string& text) {
    std::memset(field, 0, N);
    std::memcpy(field, text.data(), std::min(text.size(), N));
}

}  // namespace tavl::test
