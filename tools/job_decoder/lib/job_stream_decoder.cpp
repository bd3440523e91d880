// The job-stream printer: a line per packet, the PJL lines of text packets, a line per record.
#include "job_stream_decoder.h"

#include <cstdio>

#include "shown_text.h"

namespace tavl::decoder {
namespace {

std::string Offset(uint64_t offset) {
    char text[24];
    std::snprintf(text, sizeof text, "%08llX", static_cast<unsigned long long>(offset));
    return text;
}

// The text is handed to the sink in pieces of about this size.
constexpr size_t kSinkPieceBytes = 1 << 16;

}  // namespace

void JobStreamPrinter::OnPacket(uint64_t offset, const PacketKind& kind, uint32_t length) {
    char header[96];
    std::snprintf(header, sizeof header, " packet %02X %s, %u bytes\n", kind.type, kind.name, length);
    sink_.Write(Offset(offset) + header);
    lineOpen_ = false;
    line_.clear();
}

// PJL text, one indented line per line of the body: "\r\n" and "\n" end a line. The text is
// Shift-JIS (the job name, font names): each line is shown decoded as UTF-8, with control bytes (a
// lone carriage return too) and bytes that are no Shift-JIS text shown as \xNN.
void JobStreamPrinter::OnPacketText(std::string_view piece) {
    for (const char c : piece) {
        if (c == '\n') {
            const bool returned = !line_.empty() && line_.back() == '\r';
            if (returned) line_.pop_back();
            EndLine(true);
            continue;
        }
        line_ += c;
        // A line without end is shown in pieces, so the text kept stays small.
        if (line_.size() >= kSinkPieceBytes) EndLine(false);
    }
}

void JobStreamPrinter::EndLine(bool lineEnds) {
    if (!lineOpen_) pending_ += "    ";
    pending_ += tools::ShownText(line_, tools::kJobCodePage);
    line_.clear();
    lineOpen_ = !lineEnds;
    if (lineEnds) pending_ += '\n';
    if (pending_.size() >= kSinkPieceBytes) {
        sink_.Write(pending_);
        pending_.clear();
    }
}

void JobStreamPrinter::OnPacketEnd(const PacketKind& kind) {
    if (!kind.text) return;
    if (!line_.empty() || lineOpen_) EndLine(true);
    lineOpen_ = false;
    sink_.Write(pending_);
    pending_.clear();
}

void JobStreamPrinter::OnRecordStart(uint64_t offset, std::string_view head, uint64_t size) {
    recordOffset_ = offset;
    record_.Start(head, size);
}

void JobStreamPrinter::OnRecordEnd() {
    sink_.Write("  " + Offset(recordOffset_) + " record " + record_.Finish() + "\n");
}

void JobStreamPrinter::OnCut(uint64_t offset) {
    if (!line_.empty()) EndLine(true);
    if (!pending_.empty()) sink_.Write(pending_);
    pending_.clear();
    sink_.Write(Offset(offset) + " the job is cut here\n");
}

namespace {

class StringSink : public TextSink {
public:
    void Write(std::string_view text) override { text_.append(text); }
    std::string text_;
};

DecodeResult Decode(std::string_view bytes, Ending ending) {
    StringSink sink;
    JobStreamPrinter printer(sink, ending);
    DecodeResult result;
    result.ok = printer.Read(bytes) && printer.Finish();
    const JobStreamReader& reader = printer.Reader();
    if (!result.ok) {
        result.faultOffset = static_cast<size_t>(reader.FaultOffset());
        result.fault = reader.Fault();
    }
    result.text = std::move(sink.text_);
    result.packets = static_cast<size_t>(reader.Packets());
    result.records = static_cast<size_t>(reader.Records());
    result.pages = static_cast<size_t>(reader.Pages());
    result.cut = reader.Cut();
    return result;
}

}  // namespace

DecodeResult DecodeJobStream(std::string_view bytes) { return Decode(bytes, Ending::Whole); }

DecodeResult DecodeJobPrefix(std::string_view bytes) { return Decode(bytes, Ending::MayBeCut); }

}  // namespace tavl::decoder
