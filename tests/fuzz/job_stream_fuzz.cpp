// The job-stream decoder over any bytes, whole and as a prefix: it reads them or refuses them at an
// offset inside them, and what it reads whole it also reads as a prefix.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "job_stream_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const tavl::decoder::DecodeResult result = tavl::decoder::DecodeJobStream(bytes);
    if (!result.ok && result.faultOffset > size) std::abort();
    const tavl::decoder::DecodeResult prefix = tavl::decoder::DecodeJobPrefix(bytes);
    if (!prefix.ok && prefix.faultOffset > size) std::abort();
    if (result.ok && (!prefix.ok || prefix.cut)) std::abort();
    return 0;
}
