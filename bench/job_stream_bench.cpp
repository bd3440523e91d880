// The output stream's throughput for a raster page: an A4 page at 600 dpi and 24 bits per pixel
// (4960 x 7016 dots, 104 MB) sent as image records into the stream, flushed through the plug-in's
// write entry in 4,096-byte pieces, against a plain memcpy of the same bytes into a page buffer
// (counter "ratio", target at most 3). The write entry takes the bytes without copying them: what
// the plug-in does with them is not the stream's cost.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <vector>

#include "gr2k/device_record.h"
#include "gr2k/stream/output_stream.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace tavl::gr;

constexpr size_t kWidth = 4960;
constexpr size_t kRows = 7016;
constexpr size_t kRowBytes = (kWidth * 24 + 31) / 32 * 4;
constexpr size_t kImageHeaderBytes = 56;
// Rows are reserved in chunks of about 1 MiB, as image records of bands are.
constexpr size_t kRowsPerChunk = 0x100000 / kRowBytes;

BOOL TakeBytes(HANDLE job, LPVOID, DWORD count, LPDWORD written) {
    *static_cast<uint64_t*>(job) += count;
    *written = count;
    return TRUE;
}

// Sends the page as one image record per chunk of rows; the band bitmap is the source of every chunk.
bool SendPage(OutputStream* stream, const std::vector<uint8_t>& band) {
    ResetOutputStream(stream);
    for (size_t row = 0; row < kRows; row += kRowsPerChunk) {
        const size_t rows = std::min(kRowsPerChunk, kRows - row);
        auto* header = static_cast<uint8_t*>(ReserveStreamBytes(stream, kImageHeaderBytes));
        if (!header) return false;
        std::memset(header, 0, kImageHeaderBytes);
        header[0] = 0x20;
        auto* data = static_cast<uint8_t*>(ReserveStreamBytes(stream, rows * kRowBytes));
        if (!data) return false;
        std::memcpy(data, band.data(), rows * kRowBytes);
    }
    return FlushOutputStream(stream);
}

void BM_RasterPageStreamVersusMemcpy(benchmark::State& state) {
    // A device record of its own pool, zeroed as DrvEnablePDEV starts one.
    DeviceMemoryPool* pool = CreateDevicePool();
    auto* record = static_cast<DeviceRecord*>(AllocFromPool(pool, sizeof(DeviceRecord)));
    std::memset(static_cast<void*>(record), 0, sizeof(DeviceRecord));
    record->pool = pool;
    uint64_t sent = 0;
    OutputStream* stream = &record->stream;
    stream->owner = record;
    stream->pluginModule = reinterpret_cast<HMODULE>(&sent);
    stream->pluginJob = &sent;
    stream->writeEntry = TakeBytes;
    std::vector<uint8_t> band(kRowsPerChunk * kRowBytes, 0x5A);
    std::vector<uint8_t> page(kRows * kRowBytes + kImageHeaderBytes * (kRows / kRowsPerChunk + 1));
    double streamSeconds = 0, copySeconds = 0;
    for (auto _ : state) {
        // Both in every iteration, so that machine noise touches both alike.
        auto start = Clock::now();
        if (!SendPage(stream, band)) state.SkipWithError("the stream refused the page");
        streamSeconds += std::chrono::duration<double>(Clock::now() - start).count();
        start = Clock::now();
        size_t at = 0;
        for (size_t row = 0; row < kRows; row += kRowsPerChunk) {
            const size_t bytes = std::min(kRowsPerChunk, kRows - row) * kRowBytes;
            std::memset(page.data() + at, 0, kImageHeaderBytes);
            std::memcpy(page.data() + at + kImageHeaderBytes, band.data(), bytes);
            at += kImageHeaderBytes + bytes;
        }
        benchmark::DoNotOptimize(page.data());
        copySeconds += std::chrono::duration<double>(Clock::now() - start).count();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["stream_ms"] = 1000 * streamSeconds / n;
    state.counters["memcpy_ms"] = 1000 * copySeconds / n;
    state.counters["ratio"] = streamSeconds / copySeconds;
    state.counters["MB_per_page"] = static_cast<double>(kRows * kRowBytes) / 1e6;
    FreeStreamBlocks(stream);
    DestroyDevicePool(pool);
}
BENCHMARK(BM_RasterPageStreamVersusMemcpy)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
