// The key index of a hive, kept for the next process: a process that read a large hive afresh
// (every key from the text's section headers, then the change log's records, with every value left
// where it is in the text or the log) saves the tree's keys with, for each key, where its values
// wait (ranges of the text and of the log), as locks/registry-<stem>.index. The index names the
// text version it describes (device, inode, size, modification and change times: the hive's
// writers never change a text in place) and the log it covers: its file, its generation, the end
// of the whole records read and a hash of the log's header and last covered bytes (the writers
// only append to a log file). A process that reads the same text and log takes the index up,
// reads the covered bytes of neither file, and replays only the records appended since. The index
// is written beside its place and renamed in, ends in a hash of its bytes, and every name and
// range is checked before it is used.
#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "machine/saved_index_file.h"
#include "registry/registry_hive.h"

namespace tavl::platform::registry {

// What a saved index describes. logEnd 0: no log applied to the text.
struct SavedHiveState {
    struct stat text {};
    uint64_t generation = 0;
    dev_t logDevice = 0;
    ino_t logInode = 0;
    uint64_t logEnd = 0;
    uint64_t logHash = 0;  // LogTailHash of the log up to logEnd
};

// The hash that ties an index to a log: of the log's header and of up to 4 KiB before end. Reads
// them through fd; false when they cannot be read.
bool LogTailHash(int fd, uint64_t end, uint64_t& hash);

// The byte form:
//   "TAVLRIDX", then u64 little-endian fields: the text's device, inode, size, modification and
//   change times (seconds, nanoseconds), the generation, the log's device and inode, log end, log
//   hash, key count; per key in depth-first order (the root first): depth, name length in UTF-16
//   units and the units (u16 LE), count of pending ranges, per range its kind (0 text, 1 log),
//   offset and size; last the FNV-1a hash (u64) of everything before it.
// False when the tree holds a value already read (then it does not describe the files alone).
bool EncodeSavedHive(const SavedHiveState& state, const Key& root, std::string& out);

// The tree of a saved index whose state has the text's identity (device, inode, size and times of
// text), with the keys' pending ranges read from text and log; false unless the bytes are a whole
// index of that text with names and ranges that fit it (text ranges within the text, log ranges
// between the log's header and the covered end). state is the index's. Work and memory are linear
// in the bytes.
bool DecodeSavedHive(std::string_view bytes, const struct stat& text, const std::shared_ptr<const HiveSource>& textSource,
                     const std::shared_ptr<const ValueChangeSource>& log, SavedHiveState& state, Key& root);

}  // namespace tavl::platform::registry
