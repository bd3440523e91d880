// libFuzzer target of the registry change log reader: any bytes after a log header are replayed
// into a hive tree; records must be taken whole or not at all, and no read may leave the bytes.
#include <cstdint>
#include <string_view>

#include "registry/registry_changes.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace tavl::platform::registry;
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    uint64_t generation = 0;
    if (DecodeLogHeader(bytes, generation)) bytes.remove_prefix(kLogHeaderSize);
    Key root;
    size_t used = ReplayLogRecords(bytes, root);
    if (used > bytes.size()) __builtin_trap();
    return 0;
}
