// The machine's record of what the spooler's start ran (locks/spooler-objects): its text and the
// bounded reader of it, which takes a damaged or foreign file as a record that names nothing.
#pragma once

#include <cstddef>
#include <set>
#include <string>
#include <string_view>

namespace tavl::platform::spooler {

// The record names a printer and a lock file or two per printer: far below this on any machine. A
// larger file is read as empty, so the spooler starts again and writes it anew.
inline constexpr size_t kMaxSpoolerRecordBytes = 4u << 20;

// What the record holds: a line "P <printer>" for each printer whose driver set it up (its folded
// UTF-8 name), "L <lock file>" for each named mutex the drivers opened (a "mutex." file of the
// locks folder itself).
struct SpoolerRecord {
    std::set<std::string> printers;
    std::set<std::string> lockFiles;
};

// The record a text holds: lines of another kind, and lock files outside the folder or of another
// kind, are passed over. Linear in the text's length.
SpoolerRecord ParseSpoolerRecord(std::string_view text);

// The text of a record, which ParseSpoolerRecord reads back as the same record.
std::string SpoolerRecordText(const SpoolerRecord& record);

}  // namespace tavl::platform::spooler
