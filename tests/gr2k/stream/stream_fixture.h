// An output stream on its own pool, with a write entry that records every plug-in write.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gr2k/fixtures/bare_record.h"
#include "gr2k/stream/output_stream.h"

namespace tavl::gr::test {

// The writes the stream made, and how the fake plug-in answers them.
struct PluginLog {
    std::string bytes;                 // everything accepted, in order
    std::vector<DWORD> pieces;         // the count of each write call
    long long acceptLimit = -1;        // total bytes accepted before writes come up short
};

class StreamTest : public testing::Test {
protected:
    void SetUp() override {
        stream_ = &record_->stream;
        stream_->owner = record_.get();
        stream_->pluginModule = reinterpret_cast<HMODULE>(this);  // any non-null module: writes go to the entry
        stream_->pluginJob = &log_;
        stream_->writeEntry = &RecordWrite;
        ResetOutputStream(stream_);
    }
    void TearDown() override { FreeStreamBlocks(stream_); }

    static BOOL RecordWrite(HANDLE pluginJob, LPVOID bytes, DWORD count, LPDWORD written) {
        auto* log = static_cast<PluginLog*>(pluginJob);
        log->pieces.push_back(count);
        DWORD take = count;
        if (log->acceptLimit >= 0) {
            const long long room = log->acceptLimit - static_cast<long long>(log->bytes.size());
            take = room < static_cast<long long>(count) ? static_cast<DWORD>(room > 0 ? room : 0) : count;
        }
        log->bytes.append(static_cast<const char*>(bytes), take);
        *written = take;
        return TRUE;
    }

    // Reserves n bytes and fills them with a byte value.
    uint8_t* Reserve(size_t n, uint8_t fill = 0x61) {
        auto* bytes = static_cast<uint8_t*>(ReserveStreamBytes(stream_, n));
        if (bytes) std::fill(bytes, bytes + n, fill);
        return bytes;
    }

    tavl::test::BareRecord record_;
    PluginLog log_;
    OutputStream* stream_ = nullptr;
};

}  // namespace tavl::gr::test
