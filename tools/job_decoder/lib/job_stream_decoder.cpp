// The job-stream decoder: packet framing, PJL text and the records of each page's command blocks.
#include "job_stream_decoder.h"

#include <cstdio>
#include <vector>

#include "command_records.h"
#include "gr2k/stream/stream_packet.h"

namespace tavl::decoder {
namespace {

using gr::PacketType;

// Whether the bytes hold a whole job or may end anywhere.
enum class Ending { Whole, MayBeCut };

struct PacketKind {
    PacketType type;
    const char* name;
    bool text;  // the body is PJL text
};

constexpr PacketKind kPacketKinds[] = {
    {PacketType::Separator, "separator", false},
    {PacketType::PageTrailer, "page trailer", true},
    {PacketType::JobHeader, "job header", true},
    {PacketType::PageHeader, "page header", true},
    {PacketType::CommandBlock, "command block", false},
};

const PacketKind* FindPacketKind(uint8_t type) {
    for (const PacketKind& kind : kPacketKinds) {
        if (static_cast<uint8_t>(kind.type) == type) return &kind;
    }
    return nullptr;
}

uint32_t ReadU32(std::string_view b, size_t at) {
    uint32_t value = 0;
    for (size_t i = 0; i < 4; ++i) value |= uint32_t{static_cast<uint8_t>(b[at + i])} << (8 * i);
    return value;
}

std::string Offset(size_t offset) {
    char text[24];
    std::snprintf(text, sizeof text, "%08zX", offset);
    return text;
}

// The text of a PJL packet, one indented line per line of the body; bytes outside printable ASCII
// are shown as \xNN.
void AppendText(std::string& out, std::string_view body) {
    std::string line;
    auto endLine = [&] {
        out += "    " + line + "\n";
        line.clear();
    };
    for (size_t i = 0; i < body.size(); ++i) {
        const auto c = static_cast<unsigned char>(body[i]);
        if (c == '\r' && i + 1 < body.size() && body[i + 1] == '\n') continue;
        if (c == '\n') {
            endLine();
        } else if (c >= 0x20 && c < 0x7F) {
            line += static_cast<char>(c);
        } else {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
            line += escaped;
        }
    }
    if (!line.empty()) endLine();
}

// The command blocks of one page, joined: a record may continue from one block into the next.
class PageRecords {
public:
    void Add(std::string_view body, size_t fileOffset) {
        if (body.empty()) return;
        segments_.push_back({bytes_.size(), fileOffset});
        bytes_.append(body);
    }
    // Decodes the records gathered so far and empties the page; false with the fault filled in.
    // At the cut of a prefix the last record may end early.
    bool Decode(DecodeResult& result, Ending ending = Ending::Whole) {
        size_t at = 0;
        while (at < bytes_.size()) {
            const std::string_view rest = std::string_view(bytes_).substr(at);
            const RecordSize size = MeasureRecord(rest);
            if (size.fault && size.cutShort && ending == Ending::MayBeCut) {
                result.cut = true;
                break;
            }
            if (size.fault) {
                result.faultOffset = FileOffset(at);
                result.fault = size.fault;
                return false;
            }
            result.text += "  " + Offset(FileOffset(at)) + " record " + DescribeRecord(rest.substr(0, size.bytes)) + "\n";
            result.records += 1;
            at += size.bytes;
        }
        bytes_.clear();
        segments_.clear();
        return true;
    }

private:
    struct Segment {
        size_t pageOffset;
        size_t fileOffset;
    };
    size_t FileOffset(size_t pageOffset) const {
        size_t offset = 0;
        for (const Segment& segment : segments_) {
            if (segment.pageOffset > pageOffset) break;
            offset = segment.fileOffset + (pageOffset - segment.pageOffset);
        }
        return offset;
    }

    std::string bytes_;
    std::vector<Segment> segments_;
};

bool Refuse(DecodeResult& result, size_t offset, const char* why) {
    result.faultOffset = offset;
    result.fault = why;
    return false;
}

// The end of a prefix inside a packet: its known start must be sound. A command block's bytes join
// the page's records, whose last may then be cut short; any other packet ends the page's records.
bool EndAtCut(std::string_view rest, size_t at, PageRecords& records, DecodeResult& result) {
    result.cut = true;
    const PacketKind* kind = FindPacketKind(static_cast<uint8_t>(rest[0]));
    if (!kind) return Refuse(result, at, "unknown packet type");
    for (size_t i = 1; i < 4 && i < rest.size(); ++i) {
        if (rest[i]) return Refuse(result, at + i, "reserved packet bytes not 0");
    }
    const bool commandBlock = kind->type == PacketType::CommandBlock;
    if (commandBlock && rest.size() > gr::kPacketHeaderBytes) {
        records.Add(rest.substr(gr::kPacketHeaderBytes), at + gr::kPacketHeaderBytes);
    }
    result.text += Offset(at) + " the job is cut here\n";
    return records.Decode(result, commandBlock ? Ending::MayBeCut : Ending::Whole);
}

bool DecodePackets(std::string_view bytes, DecodeResult& result, Ending ending) {
    PageRecords records;
    size_t at = 0;
    while (at < bytes.size()) {
        const bool cutHere = bytes.size() - at < gr::kPacketHeaderBytes ||
                             ReadU32(bytes, at + 4) > bytes.size() - at - gr::kPacketHeaderBytes;
        if (cutHere && ending == Ending::MayBeCut) return EndAtCut(bytes.substr(at), at, records, result);
        if (bytes.size() - at < gr::kPacketHeaderBytes) return Refuse(result, at, "packet header cut short");
        const PacketKind* kind = FindPacketKind(static_cast<uint8_t>(bytes[at]));
        if (!kind) return Refuse(result, at, "unknown packet type");
        if (bytes[at + 1] || bytes[at + 2] || bytes[at + 3]) return Refuse(result, at + 1, "reserved packet bytes not 0");
        const uint32_t length = ReadU32(bytes, at + 4);
        const size_t bodyAt = at + gr::kPacketHeaderBytes;
        if (length > bytes.size() - bodyAt) return Refuse(result, at + 4, "packet length runs past the end of the job");
        if (kind->type == PacketType::Separator && length != 0) return Refuse(result, at + 4, "separator with a body");
        if (kind->type == PacketType::CommandBlock && length % 4 != 0) {
            return Refuse(result, at + 4, "command block length not a multiple of 4");
        }
        if (kind->type != PacketType::CommandBlock && !records.Decode(result)) return false;

        char header[96];
        std::snprintf(header, sizeof header, " packet %02X %s, %u bytes\n", static_cast<unsigned>(kind->type), kind->name,
                      length);
        result.text += Offset(at) + header;
        const std::string_view body = bytes.substr(bodyAt, length);
        if (kind->text) AppendText(result.text, body);
        if (kind->type == PacketType::CommandBlock) records.Add(body, bodyAt);
        if (kind->type == PacketType::PageHeader) result.pages += 1;
        result.packets += 1;
        at = bodyAt + length;
    }
    return records.Decode(result);
}

}  // namespace

namespace {

DecodeResult Decode(std::string_view bytes, Ending ending) {
    DecodeResult result;
    if (bytes.size() > kMaxJobBytes) {
        result.fault = "job larger than the decoder reads";
        return result;
    }
    result.ok = DecodePackets(bytes, result, ending);
    return result;
}

}  // namespace

DecodeResult DecodeJobStream(std::string_view bytes) { return Decode(bytes, Ending::Whole); }

DecodeResult DecodeJobPrefix(std::string_view bytes) { return Decode(bytes, Ending::MayBeCut); }

}  // namespace tavl::decoder
