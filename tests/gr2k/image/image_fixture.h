// A device record's output stream whose bytes the image tests read back, and small engine bitmaps
// to send.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gr2k/fixtures/bare_record.h"
#include "gr2k/stream/output_stream.h"

namespace tavl::gr::test {

using Bytes = std::vector<uint8_t>;

// An engine bitmap filled from bytes (row by row, each row padded to its stride), unlocked and
// deleted when it goes.
class TestBitmap {
public:
    TestBitmap(ULONG format, LONG width, LONG height, LONG stride, const Bytes& rows, bool topDown = true) {
        handle_ = reinterpret_cast<HSURF>(
            EngCreateBitmap(SIZEL{width, height}, stride, format, topDown ? BMF_TOPDOWN : 0, nullptr));
        object_ = EngLockSurface(handle_);
        const size_t rowBytes = rows.size() / static_cast<size_t>(height);
        for (LONG y = 0; y < height; ++y) {
            auto* line = static_cast<uint8_t*>(object_->pvScan0) + static_cast<ptrdiff_t>(y) * object_->lDelta;
            std::copy(rows.begin() + static_cast<ptrdiff_t>(y * rowBytes), rows.begin() + static_cast<ptrdiff_t>((y + 1) * rowBytes), line);
        }
    }
    ~TestBitmap() {
        EngUnlockSurface(object_);
        EngDeleteSurface(handle_);
    }
    TestBitmap(const TestBitmap&) = delete;
    TestBitmap& operator=(const TestBitmap&) = delete;
    SURFOBJ* get() const { return object_; }

private:
    HSURF handle_ = nullptr;
    SURFOBJ* object_ = nullptr;
};

class ImageStreamTest : public testing::Test {
protected:
    void SetUp() override {
        stream_ = &record_->stream;
        stream_->owner = record_.get();
        stream_->pluginModule = reinterpret_cast<HMODULE>(this);
        stream_->pluginJob = &written_;
        stream_->writeEntry = &Collect;
        ResetOutputStream(stream_);
        record_->machineColourType = 1;  // a colour device printing in colour, unless a test says otherwise
        record_->colour = 2;
    }
    void TearDown() override { FreeStreamBlocks(stream_); }

    // Everything the records put into the stream, without the packet framing.
    Bytes StreamBytes() {
        EXPECT_TRUE(FlushOutputStream(stream_));
        Bytes bytes;
        for (size_t at = 0; at + 8 <= written_.size();) {
            const uint32_t length = Read32(at + 4);
            bytes.insert(bytes.end(), written_.begin() + static_cast<ptrdiff_t>(at + 8),
                         written_.begin() + static_cast<ptrdiff_t>(at + 8 + length));
            at += 8 + length;
        }
        return bytes;
    }
    int32_t Reservations() const { return stream_->recordCount; }
    // The non-empty command blocks written so far.
    size_t CommandBlocks() const {
        size_t blocks = 0;
        for (size_t at = 0; at + 8 <= written_.size(); at += 8 + Read32(at + 4)) blocks += Read32(at + 4) != 0;
        return blocks;
    }

    static BOOL Collect(HANDLE job, LPVOID bytes, DWORD count, LPDWORD written) {
        auto* out = static_cast<Bytes*>(job);
        out->insert(out->end(), static_cast<uint8_t*>(bytes), static_cast<uint8_t*>(bytes) + count);
        *written = count;
        return TRUE;
    }
    uint32_t Read32(size_t at) const {
        return written_[at] | written_[at + 1] << 8 | written_[at + 2] << 16 | static_cast<uint32_t>(written_[at + 3]) << 24;
    }

    tavl::test::BareRecord record_;
    Bytes written_;
    OutputStream* stream_ = nullptr;
};

// The 56-byte header the image writers make: opcode, the three flag bytes, the length, the
// destination as a rectangle, the source origin and size, and the destination again.
inline Bytes ImageHeader(uint8_t scaling, uint8_t format, uint8_t mode, uint32_t length, int32_t x, int32_t y,
                         int32_t width, int32_t height, uint32_t sourceWidth, uint32_t rows) {
    Bytes bytes{0x20, scaling, format, mode};
    auto put = [&](uint32_t value) {
        for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<uint8_t>(value >> shift));
    };
    put(length);
    for (int32_t v : {x, y, x + width, y + height, 0, 0}) put(static_cast<uint32_t>(v));
    put(sourceWidth);
    put(rows);
    for (int32_t v : {x, y, width, height}) put(static_cast<uint32_t>(v));
    return bytes;
}

inline Bytes Concat(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

}  // namespace tavl::gr::test
