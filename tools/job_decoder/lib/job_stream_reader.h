// Reading a job stream in one pass: packet framing and the records of each page's command blocks,
// handed to a visitor as they are read. The reader keeps at most one record's start in memory,
// whatever the size of the job or of its records, so a job of any size is read with bounded memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tavl::decoder {

// Whether the bytes hold a whole job or may end anywhere (a job cut short, as an aborted job leaves it).
// A whole job holds at least one packet, and each of its pages ends with its page trailer before
// the next page header or the end of the job.
enum class Ending { Whole, MayBeCut };

// The bytes of a record the reader hands over at once: enough for every fixed field and list that a
// record's description reads. The rest of a longer record (image rows, path points) follows in pieces.
constexpr size_t kRecordHeadBytes = (size_t{1} << 18) + 64;

struct PacketKind {
    uint8_t type;
    const char* name;
    bool text;          // the body is PJL text
    bool commandBlock;  // the body holds command records
};

// What the reader meets, in stream order. Offsets are those of the input.
class JobStreamVisitor {
public:
    virtual ~JobStreamVisitor() = default;
    virtual void OnPacket(uint64_t /*offset*/, const PacketKind& /*kind*/, uint32_t /*length*/) {}
    // A piece of a text packet's body; the pieces of a body follow each other.
    virtual void OnPacketText(std::string_view /*piece*/) {}
    virtual void OnPacketEnd(const PacketKind& /*kind*/) {}
    // A record: its first min(size, kRecordHeadBytes) bytes, then the rest in pieces, then its end.
    virtual void OnRecordStart(uint64_t /*offset*/, std::string_view /*head*/, uint64_t /*size*/) {}
    virtual void OnRecordBytes(std::string_view /*piece*/) {}
    virtual void OnRecordEnd() {}
    // The bytes of a job read with Ending::MayBeCut end inside a packet or a record starting at offset.
    virtual void OnCut(uint64_t /*offset*/) {}
};

class JobStreamReader {
public:
    JobStreamReader(JobStreamVisitor& visitor, Ending ending) : visitor_(visitor), ending_(ending) {}

    // Reads the next bytes of the job; false once the job is refused (nothing more is read then).
    bool Read(std::string_view bytes);
    // The end of the job; false when the job is refused, or when it ends where it may not.
    bool Finish();

    bool Refused() const { return fault_ != nullptr; }
    const char* Fault() const { return fault_; }
    uint64_t FaultOffset() const { return faultOffset_; }
    uint64_t BytesRead() const { return position_; }
    uint64_t Packets() const { return packets_; }
    uint64_t Pages() const { return pages_; }
    uint64_t Records() const { return records_; }
    bool Cut() const { return cut_; }

private:
    bool Refuse(uint64_t offset, const char* why);
    bool HeaderComplete();
    void EndPacket();
    bool ReadCommandBytes(std::string_view bytes);
    bool StartRecordHead();
    bool CloseRecords();  // a page's records end: an open record is a fault
    bool PageHasEnded();  // a page header or the end of a whole job: the page before had its trailer

    JobStreamVisitor& visitor_;
    Ending ending_;
    uint64_t position_ = 0;  // input offset of the next byte

    // The packet being read.
    unsigned char header_[8] = {};
    size_t headerBytes_ = 0;
    uint64_t packetOffset_ = 0;
    const PacketKind* packet_ = nullptr;  // set while its body is read
    uint64_t bodyLeft_ = 0;
    // The page being read: from its page header to its page trailer.
    bool pageOpen_ = false;
    uint64_t pageOffset_ = 0;

    // The record being read from the command blocks.
    bool recordOpen_ = false;
    uint64_t recordOffset_ = 0;
    uint64_t recordSize_ = 0;  // 0 until its size field has been read
    uint64_t recordRead_ = 0;
    bool headGiven_ = false;
    std::string head_;

    const char* fault_ = nullptr;
    uint64_t faultOffset_ = 0;
    uint64_t packets_ = 0, pages_ = 0, records_ = 0;
    bool cut_ = false;
};

}  // namespace tavl::decoder
