// libFuzzer target of the spooler's job records: any bytes as a record file, in a buffer of exactly
// their size so that a read past it shows under ASan. A record that decodes has its names within
// their bounds, and one of the current form ("TAVLJOB2") is encoded again into exactly its bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string_view>
#include <vector>

#include "spooler/spooler_job_store.h"

using namespace tavl::platform::spooler;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<char> bytes(data, data + size);
    const std::optional<JobRecord> record = DecodeJobRecord(std::string_view(bytes.data(), bytes.size()));
    if (!record) return 0;
    if (record->document.size() > kMaxJobDocumentUnits || record->printer.size() > kMaxJobNameUnits ||
        record->user.size() > kMaxJobNameUnits || record->statusText.size() > kMaxJobStatusUnits) {
        std::abort();
    }
    if (size < 8 || std::memcmp(data, "TAVLJOB2", 8) != 0) return 0;  // an older build's form
    const std::vector<uint8_t> again = EncodeJobRecord(*record);
    if (again.size() != size || (size > 0 && std::memcmp(again.data(), data, size) != 0)) std::abort();
    return 0;
}
