// A bare device record whose output stream the record writers fill, with the bytes written read
// back from the inline block, and a switch that makes every further reservation fail.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "gr2k/fixtures/bare_record.h"
#include "gr2k/stream/output_stream.h"

namespace tavl::gr::test {

// Bytes from a text of hexadecimal pairs ("10 00 01 ..."); blanks are ignored.
inline std::string Hex(const char* text) {
    std::string bytes;
    for (const char* p = text; *p;) {
        if (*p == ' ') {
            ++p;
            continue;
        }
        bytes += static_cast<char>(std::strtoul(std::string(p, 2).c_str(), nullptr, 16));
        p += 2;
    }
    return bytes;
}

class RecordTest : public testing::Test {
protected:
    void SetUp() override {
        stream_ = &record_->stream;
        stream_->owner = record_.get();
        ResetOutputStream(stream_);
    }
    void TearDown() override { FreeStreamBlocks(stream_); }

    // Everything written into the inline block since the last Clear.
    std::string Written() const {
        const uint8_t* start = stream_->firstBlockData + mark_;
        return std::string(reinterpret_cast<const char*>(start), stream_->firstBlock.writePosition - start);
    }
    void Clear() { mark_ = static_cast<size_t>(stream_->firstBlock.writePosition - stream_->firstBlockData); }

    // From here on every reservation fails: the inline block is full and the flush it needs cannot
    // reach the plug-in.
    void FailReservations() {
        stream_->firstBlock.writePosition = stream_->firstBlock.end;
        stream_->pendingBytes = kFlushThreshold + 1;
        stream_->pluginModule = reinterpret_cast<HMODULE>(this);
        stream_->writeEntry = [](HANDLE, LPVOID, DWORD, LPDWORD) -> BOOL { return FALSE; };
        mark_ = kStreamBlockBytes;
    }
    // Reservations succeed again in an emptied stream.
    void RestoreReservations() {
        stream_->pluginModule = nullptr;
        stream_->writeEntry = nullptr;
        stream_->owner->jobFlags = 0;
        ResetOutputStream(stream_);
        mark_ = 0;
    }

    tavl::test::BareRecord record_;
    OutputStream* stream_ = nullptr;
    size_t mark_ = 0;
};

}  // namespace tavl::gr::test
