// The viewer's record renderer over any records: the bytes (padded to 4) are the command block of a
// page of 64 x 48 dots, read by the job-stream reader and drawn; records may set further pages, which
// the renderer refuses above a small size here. Every page handed over has the size its setup gave.
// The bytes are the job header's text too, so that the header lines the renderer honours are read.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "job_renderer.h"
#include "job_stream_reader.h"

namespace {

std::string U32(uint32_t v) {
    return {static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16), static_cast<char>(v >> 24)};
}

class CheckedPages : public tavl::view::PageSink {
public:
    bool OnPage(uint32_t, const tavl::view::PageCanvas& page) override {
        if (uint64_t{page.Width()} * page.Height() > kMaxPixels || page.Width() == 0) std::abort();
        // Touch the last pixel, so that a page smaller than it claims is found.
        volatile uint8_t last = page.Row(page.Height() - 1)[page.Width() * 3 - 1];
        (void)last;
        return true;
    }
    static constexpr uint64_t kMaxPixels = 1 << 16;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string records(reinterpret_cast<const char*>(data), size);
    records.resize((size + 3) / 4 * 4, '\0');
    const std::string setup = std::string("\x60\0\0\0", 4) + U32(64) + U32(48) + std::string("\x58\x02\x58\x02", 4);
    const std::string body = setup + records;
    // The same bytes also stand as the job header's text before the page, whose lines the renderer reads.
    const std::string header(reinterpret_cast<const char*>(data), size);
    const std::string job = std::string("\xF3\0\0\0", 4) + U32(static_cast<uint32_t>(header.size())) + header +
                            std::string("\xF5\0\0\0", 4) + U32(static_cast<uint32_t>(body.size())) + body;

    CheckedPages pages;
    tavl::view::RenderLimits limits;
    limits.maxPagePixels = CheckedPages::kMaxPixels;
    limits.maxPathPoints = 1 << 12;
    tavl::view::JobRenderer renderer(pages, limits);
    tavl::decoder::JobStreamReader reader(renderer, tavl::decoder::Ending::MayBeCut);
    if (reader.Read(job)) reader.Finish();
    renderer.Finish();
    return 0;
}
