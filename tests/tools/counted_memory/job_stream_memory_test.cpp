// The decoder's memory does not grow with the job: a job larger than any cap the decoder once had
// (a 300 MiB image record over 300 command blocks) is read piece by piece into a sink that keeps
// nothing, while every heap allocation of this program is counted.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include "tools/job_bytes.h"
#include "job_stream_decoder.h"

namespace {

std::atomic<size_t> gLiveBytes{0};
std::atomic<size_t> gPeakBytes{0};

void* Allocate(size_t size) {
    void* block = std::malloc(size + sizeof(std::max_align_t));
    if (!block) throw std::bad_alloc();
    *static_cast<size_t*>(block) = size;
    const size_t live = gLiveBytes += size;
    size_t peak = gPeakBytes.load();
    while (live > peak && !gPeakBytes.compare_exchange_weak(peak, live)) {
    }
    return static_cast<char*>(block) + sizeof(std::max_align_t);
}

void Release(void* pointer) {
    if (!pointer) return;
    void* block = static_cast<char*>(pointer) - sizeof(std::max_align_t);
    gLiveBytes -= *static_cast<size_t*>(block);
    std::free(block);
}

}  // namespace

void* operator new(size_t size) { return Allocate(size); }
void* operator new[](size_t size) { return Allocate(size); }
void operator delete(void* pointer) noexcept { Release(pointer); }
void operator delete[](void* pointer) noexcept { Release(pointer); }
void operator delete(void* pointer, size_t) noexcept { Release(pointer); }
void operator delete[](void* pointer, size_t) noexcept { Release(pointer); }

namespace tavl::decoder {
namespace {

class CountingSink : public TextSink {
public:
    void Write(std::string_view text) override {
        bytes += text.size();
        if (text.find("data 314572800 bytes: 314572800 of 0x00") != std::string_view::npos) sawImage = true;
    }
    size_t bytes = 0;
    bool sawImage = false;
};

TEST(JobStreamMemory, AJobOfAnySizeIsReadWithBoundedMemory) {
    constexpr uint32_t kBlock = 1 << 20, kBlocks = 300, kRowLength = 4096;
    constexpr uint32_t kRows = kBlocks * (kBlock / kRowLength);
    const std::string start = test::Packet(0xF4, "@PJL\r\n") + test::Packet(0xF0, "") +
                              test::Packet(0xF5, test::PageSetup() + test::ImageHeader(0, 0x20, 4, 56 + kBlock * kBlocks, 0, 0,
                                                                                        kRowLength * 8, kRows, kRowLength * 8, kRows));
    const std::string block = test::PacketHeader(0xF5, kBlock) + std::string(kBlock, '\0');
    const std::string end = test::Packet(0xF5, test::PageEnd()) + test::Packet(0xF1, "\f");

    CountingSink sink;
    const size_t before = gLiveBytes.load();
    gPeakBytes = before;
    {
        JobStreamPrinter printer(sink, Ending::Whole);
        ASSERT_TRUE(printer.Read(start));
        for (uint32_t i = 0; i < kBlocks; ++i) ASSERT_TRUE(printer.Read(block));
        ASSERT_TRUE(printer.Read(end));
        ASSERT_TRUE(printer.Finish()) << printer.Reader().Fault();
        EXPECT_EQ(printer.Reader().Records(), 3u);
        EXPECT_EQ(printer.Reader().BytesRead(), start.size() + uint64_t{block.size()} * kBlocks + end.size());
    }
    EXPECT_TRUE(sink.sawImage);
    // The record's start and a piece of text at most: far below the job's 300 MiB.
    EXPECT_LT(gPeakBytes.load() - before, size_t{1} << 20);
}

}  // namespace
}  // namespace tavl::decoder
