// The text of the machine's record of the spooler's start, and its reader.
#include "spooler/spooler_record.h"

#include <algorithm>

namespace tavl::platform::spooler {

SpoolerRecord ParseSpoolerRecord(std::string_view text) {
    SpoolerRecord record;
    for (size_t at = 0; at < text.size();) {
        const size_t end = std::min(text.find('\n', at), text.size());
        const std::string_view line = text.substr(at, end - at);
        at = end + 1;
        if (line.size() < 3 || line[1] != ' ') continue;
        const std::string_view value = line.substr(2);
        if (line[0] == 'P') record.printers.emplace(value);
        // Only a mutex's lock file of the folder itself.
        if (line[0] == 'L' && value.starts_with("mutex.") && value.find('/') == std::string_view::npos) {
            record.lockFiles.emplace(value);
        }
    }
    return record;
}

std::string SpoolerRecordText(const SpoolerRecord& record) {
    std::string text;
    for (const std::string& printer : record.printers) text += "P " + printer + "\n";
    for (const std::string& lockFile : record.lockFiles) text += "L " + lockFile + "\n";
    return text;
}

}  // namespace tavl::platform::spooler
