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

// The error codes of a status record's items that the status tests expect.
inline constexpr int kErrorVersion = 6;
inline constexpr int kErrorNotAllowed = 7;
inline constexpr int kErrorFont = 8;
inline constexpr int kErrorFile = 10;

// The custom paper the sample model's paper sizes leave out, and the line of the model's default paper.
inline constexpr char kCustomPaperOption[] = "*TPD_IDC_PAPER_CHOICE_PAPERSIZE IDS_FREESIZE_INPUT: \"CUSTOM\"\n";
inline constexpr char kPaperDefaultLine[] = "*DefaultTPD_IDC_PAPER_CHOICE_PAPERSIZE: IDS_PAPERSIZE_A4";

}  // namespace tavl::test
