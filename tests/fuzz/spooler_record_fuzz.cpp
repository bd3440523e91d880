// libFuzzer target of the machine's record of the spooler's start: any bytes as the record read; a
// record that reads names only lock files of the locks folder, and written again reads back the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "spooler/spooler_record.h"

using namespace tavl::platform::spooler;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > kMaxSpoolerRecordBytes) return 0;
    const SpoolerRecord record = ParseSpoolerRecord(std::string_view(reinterpret_cast<const char*>(data), size));
    for (const std::string& lockFile : record.lockFiles) {
        if (!lockFile.starts_with("mutex.") || lockFile.find('/') != std::string::npos) std::abort();
    }
    const SpoolerRecord again = ParseSpoolerRecord(SpoolerRecordText(record));
    if (again.printers != record.printers || again.lockFiles != record.lockFiles) std::abort();
    return 0;
}
