// Side files that keep what a process derived from a machine file (the places of a large INI
// file's sections, the keys of a hive), so that the next process reads them instead of the whole
// file. Each is a magic, fields of 64-bit little-endian numbers and UTF-16LE texts, and an FNV-1a
// hash of everything before it; it lives beside the file's lock in the machine's locks folder,
// which no call of the machine reaches.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tavl::platform {

inline constexpr uint64_t kIndexHashSeed = 1469598103934665603ull;
// FNV-1a over the bytes, continuing from hash.
uint64_t IndexHash(std::string_view bytes, uint64_t hash = kIndexHashSeed);

void PutIndexU64(std::string& out, uint64_t number);
// The text's length in units, then its units.
void PutIndexText(std::string& out, std::u16string_view text);
// Appends the hash of everything written so far.
void SealIndex(std::string& out);
// The fields between the magic and the hash when both are right.
bool UnsealIndex(std::string_view bytes, std::string_view magic, std::string_view& fields);

// Reads the fields, every size checked against what is left.
class IndexReader {
public:
    explicit IndexReader(std::string_view bytes) : bytes_(bytes) {}
    bool U64(uint64_t& value);
    bool Text(std::u16string& text);
    size_t Left() const { return bytes_.size() - at_; }

private:
    std::string_view bytes_;
    size_t at_ = 0;
};

// "<name>.index" beside the file's "<name>.lock".
std::string IndexPathForLock(const std::string& lockPath);
// The index file's bytes; empty when there is none, it is no regular file or it is larger than any
// index this layer writes.
std::string LoadIndexFile(const std::string& path);
// Writes the bytes to a file of this thread's own and renames it in, so that a reader sees a whole
// index or none; a failure leaves no file behind.
void StoreIndexFile(const std::string& path, const std::string& bytes);

}  // namespace tavl::platform
