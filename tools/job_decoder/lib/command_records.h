// The command records of the job stream: their opcodes, sizes and fields, for the decoder.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "path_record.h"

namespace tavl::decoder {

// The bytes at a record's start that its size field needs; 0 for an unknown opcode.
size_t RecordSizeFieldEnd(uint8_t opcode);

// What the size rules of a record say about its start.
struct RecordSize {
    uint64_t bytes = 0;           // the record's whole size, when there is no fault
    const char* fault = nullptr;  // why the record is malformed, or null
};

// The size of the record whose first RecordSizeFieldEnd bytes (at least) start is.
RecordSize MeasureRecord(std::string_view start);

// A fault of the record's fields that no reader can get past (an image whose rows cannot be counted
// in 64 bits), or null. head is the record's first min(size, kRecordHeadBytes) bytes.
const char* RecordContentFault(std::string_view head, uint64_t size);

// One line describing a record (no trailing newline), from its bytes given in pieces: an image's
// rows are summarised and a path's points counted as they come.
class RecordDescriber {
public:
    void Start(std::string_view head, uint64_t size);
    void Add(std::string_view piece);
    std::string Finish();

private:
    void AddImageBytes(std::string_view bytes);

    enum class Kind { Whole, Image, Path };
    Kind kind_ = Kind::Whole;
    std::string line_;
    uint64_t size_ = 0;
    uint64_t read_ = 0;  // bytes of the record seen so far
    // Image rows: where they lie in the record and their summary so far.
    uint64_t dataStart_ = 0, dataEnd_ = 0;
    uint64_t zeros_ = 0, ones_ = 0;
    uint32_t checksum_ = 0;
    PathPointReader path_;
};

// The line of a whole record held in memory.
std::string DescribeRecord(std::string_view record);

}  // namespace tavl::decoder
