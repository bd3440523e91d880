// The command records of the job stream: their opcodes, sizes and fields, for the decoder.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tavl::decoder {

// What the size rules of a record say about the bytes at its start.
struct RecordSize {
    size_t bytes = 0;           // the record's whole size; 0 when it cannot be known yet
    const char* fault = nullptr;  // why the record is malformed, or null
    bool cutShort = false;        // the fault is only that the bytes end before the record does
};

// The size of the record at the start of bytes (which holds the rest of the page's records).
RecordSize MeasureRecord(std::string_view bytes);

// One line describing a record whose size MeasureRecord gave (no trailing newline).
std::string DescribeRecord(std::string_view record);

}  // namespace tavl::decoder
