// The job-stream decoder over any bytes, whole and as a prefix: it reads them or refuses them at an
// offset inside them, and what it reads whole it also reads as a prefix. The bytes are also read in
// pieces (sizes taken from the bytes themselves), which must give the same text, counts and fault
// as reading them at once.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "job_stream_decoder.h"

namespace {

class Gathered : public tavl::decoder::TextSink {
public:
    void Write(std::string_view text) override { text_.append(text); }
    std::string text_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const tavl::decoder::DecodeResult result = tavl::decoder::DecodeJobStream(bytes);
    if (!result.ok && result.faultOffset > size) std::abort();
    const tavl::decoder::DecodeResult prefix = tavl::decoder::DecodeJobPrefix(bytes);
    if (!prefix.ok && prefix.faultOffset > size) std::abort();
    if (result.ok && (!prefix.ok || prefix.cut)) std::abort();

    Gathered sink;
    tavl::decoder::JobStreamPrinter printer(sink, tavl::decoder::Ending::Whole);
    bool ok = true;
    for (size_t at = 0, i = 0; at < size && ok; ++i) {
        const size_t piece = 1 + data[i % size] % 61;
        ok = printer.Read(bytes.substr(at, piece));
        at += piece;
    }
    ok = ok && printer.Finish();
    if (ok != result.ok || sink.text_ != result.text || printer.Reader().Records() != result.records) std::abort();
    if (!ok && (printer.Reader().FaultOffset() != result.faultOffset || result.fault != printer.Reader().Fault())) std::abort();
    return 0;
}
