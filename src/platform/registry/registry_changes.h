// Changes to a hive as data: what every registry write does to the tree, applied the same way when
// it is made and when another process replays it from the hive's change log, and their byte form in
// that log.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "files/file_descriptor.h"
#include "registry/registry_hive.h"

namespace tavl::platform::registry {

struct Change {
    enum class Kind : uint8_t {
        CreateKey = 1,      // path: every missing component is created
        SetValue = 2,       // path, name, type, data
        DeleteValue = 3,    // path, name
        DeleteKeyTree = 4,  // path: the key with everything below it
        RenameKey = 5,      // path, name: the key's new name
    };
    Kind kind = Kind::CreateKey;
    KeyPath path;
    std::u16string name;
    DWORD type = 0;
    std::vector<BYTE> data;
};

// Applies a change to the tree; false (and the tree unchanged) when it does not fit the tree (a
// missing key, a taken name).
bool ApplyChange(Key& root, const Change& change);

// ---- The change log: a header, then records appended one per successful write ----------------
//   header:  "TAVLRLOG" (8 bytes), generation (u64 LE): the generation of the REGEDIT4 text the
//            log applies to; a log of another generation is stale and ignored.
//   record:  payload size (u32 LE), FNV-1a hash of the payload (u32 LE), payload:
//            change count (u32), then each change: kind (u8), path component count (u32), each
//            component, name, type (u32), data (u32 size + bytes); a text is a u32 count of UTF-16
//            units and the units (u16 LE each).
// A record is whole or not there: a torn or damaged record ends the readable log.
constexpr size_t kLogHeaderSize = 16;
constexpr size_t kLogRecordHeaderSize = 8;
// No record is larger; a size field above it marks damage.
constexpr uint32_t kMaxLogRecordSize = 256u << 20;

std::string EncodeLogHeader(uint64_t generation);
// The generation of a log's header; false when the bytes are not a log header.
bool DecodeLogHeader(std::string_view bytes, uint64_t& generation);

std::string EncodeLogRecord(const std::vector<Change>& changes);

// Applies the whole records at the start of bytes (the log after its header, or the part not yet
// applied) to the tree; returns the number of bytes they take. Reading stops at the first record
// that is incomplete or damaged.
size_t ReplayLogRecords(std::string_view bytes, Key& root);
// The same, but each value change (set or delete) is left in the log for the key it changes to
// read when its values are first looked at (Key::AddLoggedChanges, through log); offset is the
// place of bytes in the log. Keys are created, deleted and renamed at once.
size_t ReplayLogRecordsLazily(std::string_view bytes, uint64_t offset, Key& root,
                              const std::shared_ptr<const ValueChangeSource>& log);

// A change log open for reading the value changes left in it; the log's writers only ever
// append to a log file, so the bytes of its whole records stay as they were read.
std::shared_ptr<const ValueChangeSource> LogValueChanges(UniqueFd log);

}  // namespace tavl::platform::registry
