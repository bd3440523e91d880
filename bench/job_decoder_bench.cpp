// The job decoder's cost against reading the same bytes: a job decoded in 1 MiB pieces, as the tool
// reads a file, into a sink that drops the text, against a memcpy of the same pieces into a 1 MiB
// buffer (counter "ratio"). The job is built at 1, 4 and 16 times a base size: a ratio that stays
// the same across sizes shows the decoder linear in its input. Two jobs: blocks of one small record
// each (the job that once took time growing with the square of its size) and band images.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <string>
#include <vector>

#include "job_stream_decoder.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace tavl::decoder;

std::string U32(uint32_t v) {
    return {static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16), static_cast<char>(v >> 24)};
}
std::string Packet(uint8_t type, const std::string& body) {
    return std::string(1, static_cast<char>(type)) + std::string(3, '\0') + U32(static_cast<uint32_t>(body.size())) + body;
}

std::string PageStart() {
    return Packet(0xF4, "@PJL\r\n") + Packet(0xF0, "") +
           Packet(0xF5, std::string("\x60\0\0\0", 4) + U32(4960) + U32(7016) + std::string("\x58\x02\x58\x02", 4));
}

// About megabytes MB of command blocks holding one raster-operation record each.
std::string OneRecordBlocks(size_t megabytes) {
    std::string job = PageStart();
    const std::string block = Packet(0xF5, std::string("\x31\xCC\0\0", 4));
    while (job.size() < megabytes << 20) job += block;
    return job + Packet(0xF1, "\f");
}

// About megabytes MB of 1-bit band images of 1 MiB rows each, one image record per command block.
std::string BandImages(size_t megabytes) {
    std::string job = PageStart();
    constexpr uint32_t kRowLength = 4096, kRows = 256, kData = kRowLength * kRows;
    std::string record = std::string("\x20\0\x20\x04", 4) + U32(56 + kData) + std::string(24, '\0') + U32(kRowLength * 8) +
                         U32(kRows) + std::string(16, '\0');
    for (uint32_t i = 0; i < kData; ++i) record += static_cast<char>(i * 2654435761u >> 24);
    const std::string block = Packet(0xF5, record);
    while (job.size() < megabytes << 20) job += block;
    return job + Packet(0xF1, "\f");
}

class DroppingSink : public TextSink {
public:
    void Write(std::string_view text) override { bytes += text.size(); }
    size_t bytes = 0;
};

void Measure(benchmark::State& state, const std::string& job) {
    constexpr size_t kPiece = size_t{1} << 20;
    std::vector<char> buffer(kPiece);
    double decodeSeconds = 0, copySeconds = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        DroppingSink sink;
        JobStreamPrinter printer(sink, Ending::Whole);
        for (size_t at = 0; at < job.size(); at += kPiece) printer.Read(std::string_view(job).substr(at, kPiece));
        if (!printer.Finish()) state.SkipWithError(printer.Reader().Fault());
        benchmark::DoNotOptimize(sink.bytes);
        const auto decoded = Clock::now();
        for (size_t at = 0; at < job.size(); at += kPiece) {
            const size_t n = std::min(kPiece, job.size() - at);
            std::memcpy(buffer.data(), job.data() + at, n);
            benchmark::DoNotOptimize(buffer.data());
            benchmark::ClobberMemory();
        }
        const auto copied = Clock::now();
        decodeSeconds += std::chrono::duration<double>(decoded - start).count();
        copySeconds += std::chrono::duration<double>(copied - decoded).count();
    }
    state.counters["ratio"] = decodeSeconds / copySeconds;
    state.counters["MB"] = static_cast<double>(job.size()) / 1e6;
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * job.size()));
}

void BM_OneRecordBlocksVersusMemcpy(benchmark::State& state) {
    Measure(state, OneRecordBlocks(static_cast<size_t>(state.range(0))));
}
BENCHMARK(BM_OneRecordBlocksVersusMemcpy)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond);

void BM_BandImagesVersusMemcpy(benchmark::State& state) { Measure(state, BandImages(static_cast<size_t>(state.range(0)))); }
BENCHMARK(BM_BandImagesVersusMemcpy)->Arg(4)->Arg(16)->Arg(64)->Unit(benchmark::kMillisecond);

}  // namespace
