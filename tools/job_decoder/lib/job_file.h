// Reading a job file piece by piece. Only a regular file is read: a device such as /dev/zero (no end)
// or a FIFO (which may never be written) is refused before a byte is read, and opening never waits.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace tavl::decoder {

constexpr size_t kJobFilePieceBytes = size_t{1} << 20;

enum class JobFileResult {
    Read,       // every byte was handed over
    Refused,    // cannot be opened or is not a regular file (the reason in why)
    Failed,     // a read failed (the reason in why)
    Stopped,    // the consumer answered false
};

// Hands the file's bytes to consume in pieces of at most kJobFilePieceBytes; total counts them.
JobFileResult ReadJobFile(const std::string& path, const std::function<bool(std::string_view)>& consume,
                          std::string& why, uint64_t& total);

}  // namespace tavl::decoder
