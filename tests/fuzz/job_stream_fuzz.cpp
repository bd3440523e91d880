// The job-stream decoder over any bytes: it reads them or refuses them at an offset inside them.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "job_stream_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const tavl::decoder::DecodeResult result = tavl::decoder::DecodeJobStream(bytes);
    if (!result.ok && result.faultOffset > size) std::abort();
    return 0;
}
