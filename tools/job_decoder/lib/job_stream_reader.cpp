// The one-pass job-stream reader: a packet header is gathered, its body passed on in the pieces the
// input comes in, and the records of command blocks are measured from their first bytes and passed on
// as they are read, so a record may continue from one block into the next.
#include "job_stream_reader.h"

#include <algorithm>

#include "command_records.h"
#include "gr2k/stream/stream_packet.h"

namespace tavl::decoder {
namespace {

using gr::PacketType;

constexpr PacketKind kPacketKinds[] = {
    {static_cast<uint8_t>(PacketType::Separator), "separator", false, false},
    {static_cast<uint8_t>(PacketType::PageTrailer), "page trailer", true, false},
    {static_cast<uint8_t>(PacketType::JobHeader), "job header", true, false},
    {static_cast<uint8_t>(PacketType::PageHeader), "page header", true, false},
    {static_cast<uint8_t>(PacketType::CommandBlock), "command block", false, true},
};

const PacketKind* FindPacketKind(uint8_t type) {
    for (const PacketKind& kind : kPacketKinds) {
        if (kind.type == type) return &kind;
    }
    return nullptr;
}

uint32_t HeaderLength(const unsigned char* header) {
    return header[4] | header[5] << 8 | header[6] << 16 | static_cast<uint32_t>(header[7]) << 24;
}

}  // namespace

bool JobStreamReader::Refuse(uint64_t offset, const char* why) {
    fault_ = why;
    faultOffset_ = offset;
    return false;
}

bool JobStreamReader::Read(std::string_view bytes) {
    if (fault_) return false;
    while (!bytes.empty()) {
        if (!packet_) {
            const size_t take = std::min(bytes.size(), gr::kPacketHeaderBytes - headerBytes_);
            if (headerBytes_ == 0) packetOffset_ = position_;
            std::copy_n(bytes.data(), take, header_ + headerBytes_);
            headerBytes_ += take;
            position_ += take;
            bytes.remove_prefix(take);
            if (headerBytes_ == gr::kPacketHeaderBytes && !HeaderComplete()) return false;
            continue;
        }
        const size_t take = static_cast<size_t>(std::min<uint64_t>(bytes.size(), bodyLeft_));
        const std::string_view piece = bytes.substr(0, take);
        if (packet_->commandBlock) {
            if (!ReadCommandBytes(piece)) return false;
        } else {
            if (packet_->text) visitor_.OnPacketText(piece);
            position_ += take;
        }
        bytes.remove_prefix(take);
        bodyLeft_ -= take;
        if (bodyLeft_ == 0) EndPacket();
    }
    return true;
}

bool JobStreamReader::HeaderComplete() {
    const PacketKind* kind = FindPacketKind(header_[0]);
    if (!kind) return Refuse(packetOffset_, "unknown packet type");
    if (header_[1] || header_[2] || header_[3]) return Refuse(packetOffset_ + 1, "reserved packet bytes not 0");
    const uint32_t length = HeaderLength(header_);
    if (kind->type == static_cast<uint8_t>(PacketType::Separator) && length != 0) {
        return Refuse(packetOffset_ + 4, "separator with a body");
    }
    if (kind->commandBlock && length % 4 != 0) return Refuse(packetOffset_ + 4, "command block length not a multiple of 4");
    if (!kind->commandBlock && !CloseRecords()) return false;
    if (kind->type == static_cast<uint8_t>(PacketType::PageHeader) && !PageHasEnded()) return false;
    visitor_.OnPacket(packetOffset_, *kind, length);
    if (kind->type == static_cast<uint8_t>(PacketType::PageHeader)) {
        pages_ += 1;
        pageOpen_ = true;
        pageOffset_ = packetOffset_;
    }
    if (kind->type == static_cast<uint8_t>(PacketType::PageTrailer)) pageOpen_ = false;
    packet_ = kind;
    bodyLeft_ = length;
    if (length == 0) EndPacket();
    return true;
}

void JobStreamReader::EndPacket() {
    visitor_.OnPacketEnd(*packet_);
    packets_ += 1;
    packet_ = nullptr;
    headerBytes_ = 0;
}

// Command-block bytes: each record is measured once the bytes of its size field are there, its
// start handed over once gathered, and the rest handed over as it comes.
bool JobStreamReader::ReadCommandBytes(std::string_view bytes) {
    while (!bytes.empty()) {
        if (!recordOpen_) {
            recordOpen_ = true;
            recordOffset_ = position_;
            recordSize_ = 0;
            recordRead_ = 0;
            headGiven_ = false;
            head_.clear();
            if (RecordSizeFieldEnd(static_cast<uint8_t>(bytes[0])) == 0) return Refuse(position_, "unknown record opcode");
        }
        if (!headGiven_) {
            const size_t fieldEnd = RecordSizeFieldEnd(static_cast<uint8_t>(head_.empty() ? bytes[0] : head_[0]));
            const size_t want = recordSize_ ? static_cast<size_t>(std::min<uint64_t>(recordSize_, kRecordHeadBytes)) : fieldEnd;
            const size_t take = std::min(bytes.size(), want - head_.size());
            head_.append(bytes.data(), take);
            position_ += take;
            recordRead_ += take;
            bytes.remove_prefix(take);
            if (head_.size() < want) continue;
            if (!recordSize_) {
                const RecordSize size = MeasureRecord(head_);
                if (size.fault) return Refuse(recordOffset_, size.fault);
                recordSize_ = size.bytes;
                continue;
            }
            if (!StartRecordHead()) return false;
        } else {
            const size_t take = static_cast<size_t>(std::min<uint64_t>(bytes.size(), recordSize_ - recordRead_));
            visitor_.OnRecordBytes(bytes.substr(0, take));
            position_ += take;
            recordRead_ += take;
            bytes.remove_prefix(take);
        }
        if (headGiven_ && recordRead_ == recordSize_) {
            visitor_.OnRecordEnd();
            records_ += 1;
            recordOpen_ = false;
        }
    }
    return true;
}

bool JobStreamReader::StartRecordHead() {
    if (const char* fault = RecordContentFault(head_, recordSize_)) return Refuse(recordOffset_, fault);
    headGiven_ = true;
    visitor_.OnRecordStart(recordOffset_, head_, recordSize_);
    return true;
}

bool JobStreamReader::CloseRecords() {
    if (!recordOpen_) return true;
    return Refuse(recordOffset_, recordSize_ ? "record runs past the page's command blocks" : "record cut short");
}

// A page of a whole job ends with its trailer; one that does not is a job cut short (or a page the
// renderer never finished), which must not pass for a whole job.
bool JobStreamReader::PageHasEnded() {
    if (ending_ != Ending::Whole || !pageOpen_) return true;
    return Refuse(pageOffset_, "page without its page trailer (its page header starts here)");
}

bool JobStreamReader::Finish() {
    if (fault_) return false;
    const bool insidePacket = packet_ || headerBytes_ > 0;
    if (ending_ == Ending::Whole) {
        if (position_ == 0) return Refuse(0, "empty file: not a job");
        if (packet_) return Refuse(packetOffset_ + 4, "packet length runs past the end of the job");
        if (headerBytes_ > 0) return Refuse(packetOffset_, "packet header cut short");
        return CloseRecords() && PageHasEnded();
    }
    if (!insidePacket) {
        // Between packets: a record the last command block left open is cut with the job.
        if (recordOpen_) {
            cut_ = true;
            visitor_.OnCut(position_);
        }
        return true;
    }
    if (!packet_) {
        // Inside a packet header: what is there of it must be sound.
        const PacketKind* kind = FindPacketKind(header_[0]);
        if (!kind) return Refuse(packetOffset_, "unknown packet type");
        for (size_t i = 1; i < 4 && i < headerBytes_; ++i) {
            if (header_[i]) return Refuse(packetOffset_ + i, "reserved packet bytes not 0");
        }
        if (!kind->commandBlock && !CloseRecords()) return false;
    }
    cut_ = true;
    visitor_.OnCut(packetOffset_);
    return true;
}

}  // namespace tavl::decoder
