// Reading a job stream back: packets, the PJL text of the template packets and the command
// records of the command blocks, printed readably as they are read; malformed input is refused
// with its offset.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "command_records.h"
#include "job_stream_reader.h"

namespace tavl::decoder {

// Where the readable text goes, piece by piece.
class TextSink {
public:
    virtual ~TextSink() = default;
    virtual void Write(std::string_view text) = 0;
};

// Prints a job as it is read: one pass, memory bounded whatever the job's size.
class JobStreamPrinter : private JobStreamVisitor {
public:
    JobStreamPrinter(TextSink& sink, Ending ending) : sink_(sink), reader_(*this, ending) {}

    // The next bytes of the job; false once it is refused.
    bool Read(std::string_view bytes) { return reader_.Read(bytes); }
    // The end of the job; false when it is refused.
    bool Finish() { return reader_.Finish(); }
    const JobStreamReader& Reader() const { return reader_; }

private:
    void OnPacket(uint64_t offset, const PacketKind& kind, uint32_t length) override;
    void OnPacketText(std::string_view piece) override;
    void OnPacketEnd(const PacketKind& kind) override;
    void OnRecordStart(uint64_t offset, std::string_view head, uint64_t size) override;
    void OnRecordBytes(std::string_view piece) override { record_.Add(piece); }
    void OnRecordEnd() override;
    void OnCut(uint64_t offset) override;

    // Shows the line gathered so far; lineEnds: it ended (else it goes on in the next piece).
    void EndLine(bool lineEnds);

    TextSink& sink_;
    JobStreamReader reader_;
    // The PJL text being printed: the bytes of the line not yet shown, and whether part of the line
    // was shown already.
    std::string line_;
    bool lineOpen_ = false;
    std::string pending_;  // text gathered for the sink
    uint64_t recordOffset_ = 0;
    RecordDescriber record_;
};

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

// Decodes a whole job stream held in memory, its text gathered in the result.
DecodeResult DecodeJobStream(std::string_view bytes);
// Decodes the start of a job stream, as an aborted job leaves it: everything read must be sound,
// but the bytes may end anywhere, inside a packet header, a body or a record (then cut is set).
DecodeResult DecodeJobPrefix(std::string_view bytes);

}  // namespace tavl::decoder
