// The renderer's drawing against a memcpy of the same bytes into a buffer of the same size and
// warmth (both reused every iteration; counter "ratio", goal at most 4):
// - a vector page of 3,000 shapes (filled rectangles, filled and stroked paths, changing colours)
//   through the drawing hooks: the stream's bytes are the memcpy's bytes;
// - a 1-bit raster page (A4 at 600 dpi, 4.3 MB) sent band by band as image records: the band
//   images' bytes;
// - a colour A4 page (104 MB of 24-bit bands) sent for a monochrome machine, converted to grey:
//   the colour bytes read.
// The plug-in's write entry takes the bytes without copying them.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <vector>

#include "gr2k/device_record.h"
#include "gr2k/driver_hooks.h"
#include "gr2k/image/image_writers.h"
#include "gr2k/paths/clipping.h"
#include "gr2k/stream/output_stream.h"
#include "platform/engine/winddi_path.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace tavl::gr;

constexpr LONG kPageWidth = 4960;
constexpr LONG kPageRows = 7016;
constexpr LONG kBandRows = 256;
constexpr int kShapes = 3000;

BOOL TakeBytes(HANDLE job, LPVOID, DWORD count, LPDWORD written) {
    *static_cast<uint64_t*>(job) += count;
    *written = count;
    return TRUE;
}

// A device record of its own pool whose plug-in counts the bytes it is given.
class BenchRecord {
public:
    BenchRecord() {
        pool_ = CreateDevicePool();
        record_ = static_cast<DeviceRecord*>(AllocFromPool(pool_, sizeof(DeviceRecord)));
        std::memset(static_cast<void*>(record_), 0, sizeof(DeviceRecord));
        record_->pool = pool_;
        record_->headMagic = record_->tailMagic = kDeviceRecordMagic;
        record_->resolution = 600;
        record_->clipCache = CreateClipCache(record_);
        OutputStream* stream = &record_->stream;
        stream->owner = record_;
        stream->pluginModule = reinterpret_cast<HMODULE>(&sent_);
        stream->pluginJob = &sent_;
        stream->writeEntry = TakeBytes;
        ResetOutputStream(stream);
        device_.dhpdev = reinterpret_cast<DHPDEV>(record_);
        device_.iType = STYPE_DEVICE;
        device_.iBitmapFormat = BMF_24BPP;
        device_.sizlBitmap = SIZEL{kPageWidth, kPageRows};
    }
    ~BenchRecord() {
        FreeStreamBlocks(&record_->stream);
        FreeClipCache(record_, record_->clipCache);
        DestroyDevicePool(pool_);
    }
    DeviceRecord* get() { return record_; }
    SURFOBJ* device() { return &device_; }
    // Starts a page: an empty stream, every cache invalid, the byte count at 0.
    void StartPage() {
        FreeStreamBlocks(&record_->stream);
        ResetOutputStream(&record_->stream);
        InvalidateStateCaches(record_->caches);
        ResetClipCache(record_->clipCache);
        sent_ = 0;
    }
    uint64_t Finish() {
        FlushOutputStream(&record_->stream);
        return sent_;
    }

private:
    DeviceMemoryPool* pool_;
    DeviceRecord* record_;
    SURFOBJ device_{};
    uint64_t sent_ = 0;
};

// A memcpy of bytes from a warm source into a warm buffer of the same size.
double CopySeconds(std::vector<uint8_t>& from, std::vector<uint8_t>& to, size_t bytes) {
    if (from.size() < bytes) from.assign(bytes, 0x5A);
    if (to.size() < bytes) to.assign(bytes, 0);
    const auto start = Clock::now();
    std::memcpy(to.data(), from.data(), bytes);
    benchmark::DoNotOptimize(to.data());
    return std::chrono::duration<double>(Clock::now() - start).count();
}

void Report(benchmark::State& state, double drawSeconds, double copySeconds, uint64_t bytes) {
    const double n = static_cast<double>(state.iterations());
    state.counters["draw_ms"] = 1000 * drawSeconds / n;
    state.counters["memcpy_ms"] = 1000 * copySeconds / n;
    state.counters["ratio"] = drawSeconds / copySeconds;
    state.counters["MB"] = static_cast<double>(bytes) / 1e6;
}

// A 3,000-shape page through the hooks.
uint64_t DrawVectorPage(BenchRecord& bench, PATHOBJ* triangle) {
    bench.StartPage();
    SURFOBJ* device = bench.device();
    LINEATTRS line{};
    line.elWidth.l = 1;
    for (int i = 0; i < kShapes; ++i) {
        BRUSHOBJ brush{static_cast<ULONG>((i / 10) * 0x010203 & 0xFFFFFF), nullptr, 0};
        const LONG x = (i * 37) % (kPageWidth - 100), y = (i * 53) % (kPageRows - 100);
        RECTL rect{x, y, x + 80, y + 40};
        switch (i % 3) {
            case 0: DrvBitBlt(device, nullptr, nullptr, nullptr, nullptr, &rect, nullptr, nullptr, &brush, nullptr, 0xF0F0); break;
            case 1: DrvFillPath(device, triangle, nullptr, &brush, nullptr, 0x0D0D, FP_ALTERNATEMODE); break;
            default: DrvStrokePath(device, triangle, nullptr, nullptr, &brush, nullptr, &line, 0x0D0D); break;
        }
    }
    return bench.Finish();
}

void BM_VectorPageVersusMemcpy(benchmark::State& state) {
    BenchRecord bench;
    PATHOBJ* triangle = EngCreatePath();
    POINTFIX rest[2] = {{1600, 160}, {800, 1600}};
    PATHOBJ_bMoveTo(triangle, POINTFIX{160, 160});
    PATHOBJ_bPolyLineTo(triangle, rest, 2);
    PATHOBJ_bCloseFigure(triangle);
    std::vector<uint8_t> from, to;
    double drawSeconds = 0, copySeconds = 0;
    uint64_t bytes = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        bytes = DrawVectorPage(bench, triangle);
        if (bytes < kShapes * 24) state.SkipWithError("the shapes were not drawn");
        drawSeconds += std::chrono::duration<double>(Clock::now() - start).count();
        copySeconds += CopySeconds(from, to, bytes);
    }
    Report(state, drawSeconds, copySeconds, bytes);
    EngDeletePath(triangle);
}
BENCHMARK(BM_VectorPageVersusMemcpy)->Unit(benchmark::kMillisecond)->Iterations(20);

// A page of bands of a format sent as image records; the bytes of the band images.
uint64_t SendBands(BenchRecord& bench, SURFOBJ* band) {
    bench.StartPage();
    uint64_t bandBytes = 0;
    for (LONG top = 0; top < kPageRows; top += kBandRows) {
        const LONG rows = std::min(kBandRows, kPageRows - top);
        RECTL rect{0, top, kPageWidth, top + rows};
        POINTL from{0, 0};
        band->sizlBitmap.cy = rows;
        if (!WriteCopyImage(bench.get(), nullptr, band, &from, &rect)) return 0;
        bandBytes += static_cast<uint64_t>(rows) * static_cast<uint64_t>(band->lDelta);
    }
    band->sizlBitmap.cy = kBandRows;
    return bench.Finish() > 0 ? bandBytes : 0;
}

void RasterPage(benchmark::State& state, ULONG format, LONG bitsPerPixel, bool monochrome) {
    BenchRecord bench;
    bench.get()->rasterMode = 1;
    bench.get()->machineColourType = monochrome ? 0 : 1;
    bench.get()->colour = monochrome ? 1 : 2;
    const LONG stride = (kPageWidth * bitsPerPixel + 31) / 32 * 4;
    HSURF handle = reinterpret_cast<HSURF>(EngCreateBitmap(SIZEL{kPageWidth, kBandRows}, stride, format, BMF_TOPDOWN, nullptr));
    SURFOBJ* band = EngLockSurface(handle);
    auto* bits = static_cast<uint8_t*>(band->pvBits);
    for (ULONG i = 0; i < band->cjBits; ++i) bits[i] = static_cast<uint8_t>(i * 131 + (i >> 9));
    std::vector<uint8_t> from, to;
    double drawSeconds = 0, copySeconds = 0;
    uint64_t bytes = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        bytes = SendBands(bench, band);
        if (bytes == 0) state.SkipWithError("a band was not sent");
        drawSeconds += std::chrono::duration<double>(Clock::now() - start).count();
        copySeconds += CopySeconds(from, to, bytes);
    }
    Report(state, drawSeconds, copySeconds, bytes);
    EngUnlockSurface(band);
    EngDeleteSurface(handle);
}

void BM_OneBitRasterPageVersusMemcpy(benchmark::State& state) { RasterPage(state, BMF_1BPP, 1, true); }
BENCHMARK(BM_OneBitRasterPageVersusMemcpy)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_ColourPageToGreyVersusMemcpy(benchmark::State& state) { RasterPage(state, BMF_24BPP, 24, true); }
BENCHMARK(BM_ColourPageToGreyVersusMemcpy)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
