// The saved key index of a hive: its byte form, bounds-checked reading, and its file under the
// machine's locks folder.
#include "registry/registry_saved_index.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "registry/registry_changes.h"
#include "registry/registry_names.h"

namespace tavl::platform::registry {
namespace {

// Saves a hive's key tree as bytes and rebuilds it without reading any values. EncodeSavedHive
// writes the text file's identity, the state of the log and the keys depth first, each with the
// ranges where its values still wait. DecodeSavedHive accepts those bytes only for a text with the
// same identity, and attaches the ranges to the sources it is given, so values are still read on
// first use.
constexpr char kIndexMagic[8] = {'T', 'A', 'V', 'L', 'R', 'I', 'D', 'X'};
constexpr uint64_t kTailHashed = 4096;

// Writing and checking both go through this list, so its order is part of the saved form. The
// status change time is included because it moves even when a file's modification time is set
// back.
std::vector<uint64_t> TextIdentityFields(const struct stat& text) {
    return {static_cast<uint64_t>(text.st_dev),          static_cast<uint64_t>(text.st_ino),
            static_cast<uint64_t>(text.st_size),         static_cast<uint64_t>(text.st_mtim.tv_sec),
            static_cast<uint64_t>(text.st_mtim.tv_nsec), static_cast<uint64_t>(text.st_ctim.tv_sec),
            static_cast<uint64_t>(text.st_ctim.tv_nsec)};
}

// A key holding values in memory cannot be saved, because its ranges were dropped when they were
// read. Parents come before children and depth alone records the nesting: root 0, A 1, A\B 2, C 1.
bool EncodeKey(const Key& key, uint64_t depth, std::string& out) {
    if (key.ValuesTaken()) return false;
    PutIndexU64(out, depth);
    PutIndexText(out, key.Name());
    PutIndexU64(out, key.PendingValueReads().size());
    for (const Key::PendingValues& pending : key.PendingValueReads()) {
        PutIndexU64(out, pending.logged ? 1 : 0);
        PutIndexU64(out, pending.range.offset);
        PutIndexU64(out, pending.range.size);
    }
    for (const auto& subkey : key.Subkeys()) {
        if (!EncodeKey(*subkey, depth + 1, out)) return false;
    }
    return true;
}

uint64_t CountKeys(const Key& key) {
    uint64_t count = 1;
    for (const auto& subkey : key.Subkeys()) count += CountKeys(*subkey);
    return count;
}

// Replaces out and demands the full size; unlike HiveSource::Read, reaching the end of the file
// early is a failure.
bool ReadIndexedBytes(int fd, uint64_t offset, size_t size, std::string& out) {
    out.assign(size, '\0');
    size_t done = 0;
    while (done < size) {
        const ssize_t got = ::pread(fd, out.data() + done, size - done, static_cast<off_t>(offset + done));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        done += static_cast<size_t>(got);
    }
    return true;
}

}  // namespace

bool LogTailHash(int fd, uint64_t end, uint64_t& hash) {
    std::string header;
    std::string tail;
    if (end < kLogHeaderSize || !ReadIndexedBytes(fd, 0, kLogHeaderSize, header)) return false;
    // Starts at most 4096 bytes before end but not inside the header, which is hashed separately.
    // An end of 10000 gives 5904 when the header stops before that. A log with nothing after its
    // header has an empty tail.
    const uint64_t from = std::max<uint64_t>(kLogHeaderSize, end > kTailHashed ? end - kTailHashed : 0);
    if (!ReadIndexedBytes(fd, from, static_cast<size_t>(end - from), tail)) return false;
    hash = IndexHash(tail, IndexHash(header));
    return true;
}

// On false, out holds an unfinished, unsealed form that must not be used.
bool EncodeSavedHive(const SavedHiveState& state, const Key& root, std::string& out) {
    out.assign(kIndexMagic, sizeof kIndexMagic);
    for (uint64_t field : TextIdentityFields(state.text)) PutIndexU64(out, field);
    for (uint64_t field : {state.generation, static_cast<uint64_t>(state.logDevice), static_cast<uint64_t>(state.logInode),
                           state.logEnd, state.logHash, CountKeys(root)}) {
        PutIndexU64(out, field);
    }
    if (!EncodeKey(root, 0, out)) return false;
    SealIndex(out);
    return true;
}

// On false, state and root may be partly filled, so the caller must discard both.
bool DecodeSavedHive(std::string_view bytes, const struct stat& text, const std::shared_ptr<const HiveSource>& textSource,
                     const std::shared_ptr<const ValueChangeSource>& log, SavedHiveState& state, Key& root) {
    std::string_view fields;
    if (!UnsealIndex(bytes, std::string_view(kIndexMagic, sizeof kIndexMagic), fields)) return false;
    IndexReader reader(fields);
    for (uint64_t field : TextIdentityFields(text)) {
        uint64_t saved = 0;
        if (!reader.U64(saved) || saved != field) return false;
    }
    state.text = text;
    uint64_t logDevice = 0, logInode = 0, keys = 0;
    // The key count is held against the bytes left, at 24 per key, so an impossible count fails
    // before the loop starts. Zero is refused because the root is itself counted.
    if (!reader.U64(state.generation) || !reader.U64(logDevice) || !reader.U64(logInode) || !reader.U64(state.logEnd) ||
        !reader.U64(state.logHash) || !reader.U64(keys) || keys == 0 || keys > reader.Left() / 24) {
        return false;
    }
    state.logDevice = static_cast<dev_t>(logDevice);
    state.logInode = static_cast<ino_t>(logInode);
    const uint64_t textSize = static_cast<uint64_t>(text.st_size);
    root = Key();
    std::vector<Key*> path;  // the key at each depth along the last key read
    std::u16string name;
    for (uint64_t i = 0; i < keys; ++i) {
        uint64_t depth = 0, ranges = 0;
        if (!reader.U64(depth) || !reader.Text(name)) return false;
        Key* key = &root;
        if (i == 0) {
            if (depth != 0 || !name.empty()) return false;
        } else {
            bool created = false;
            // A key may lie at most one level below the key before it, so that its parent is
            // already in path. After root and A, path has two entries and depth 2 is accepted but
            // 3 is not.
            if (depth == 0 || depth > path.size() || depth > kMaxKeyDepth || !IsStorableKeyName(name)) return false;
            key = &path[depth - 1]->AddSubkey(name, &created);
            // Two siblings with equal folds would merge into one key and mix their values, so a
            // repeated name is refused.
            if (!created) return false;
        }
        // Cuts path back to this key's ancestors before adding it. With root, A and A\B in path, a
        // key at depth 1 leaves only the root and takes A's place.
        path.resize(depth);
        path.push_back(key);
        if (!reader.U64(ranges) || ranges > reader.Left() / 24) return false;
        for (uint64_t r = 0; r < ranges; ++r) {
            uint64_t kind = 0, offset = 0, size = 0;
            if (!reader.U64(kind) || !reader.U64(offset) || !reader.U64(size) || kind > 1) return false;
            const uint64_t end = kind == 0 ? textSize : state.logEnd;
            const uint64_t begin = kind == 0 ? 0 : kLogHeaderSize;
            // Comparing size with end - offset avoids the overflow that offset + size could have;
            // the test before it keeps the subtraction from going below zero. With end 1000 and
            // offset 900, a size of 100 passes and 101 fails.
            if (offset < begin || offset > end || size > end - offset) return false;
            if (kind == 0) {
                key->AddValueLines(textSource, TextRange{offset, size});
            } else {
                key->AddLoggedChanges(log, TextRange{offset, size});
            }
        }
    }
    // Bytes left over after the last key mean the count and the content disagree, so the whole
    // form is refused.
    return reader.Left() == 0;
}

}  // namespace tavl::platform::registry
