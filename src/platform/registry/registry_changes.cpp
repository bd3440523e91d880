// Hive changes: applying them to the tree, and their bounds-checked byte form in the change log.
#include "registry/registry_changes.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "registry/registry_names.h"

namespace tavl::platform::registry {
namespace {

// Applies changes to a key tree and converts them to log bytes and back. Writing runs through
// EncodeLogRecord; replay runs through ForEachRecord, which checks each record's size and hash,
// then through DecodeChange on a Reader. ReplayLogRecords hands every decoded change to
// ApplyChange. ReplayLogRecordsLazily does so for key changes alone and gives each value change to
// its key as a byte range, which LogFile reads and decodes later. The encoder and DecodeChange
// must therefore agree on field order exactly.
constexpr char kLogMagic[8] = {'T', 'A', 'V', 'L', 'R', 'L', 'O', 'G'};
static_assert(sizeof kLogMagic + sizeof(uint64_t) == kLogHeaderSize);
static_assert(2 * sizeof(uint32_t) == kLogRecordHeaderSize);

// An empty path means the root itself, so it creates nothing and still counts as applied.
bool CreatePath(Key& root, const KeyPath& path) {
    Key* key = &root;
    for (const auto& part : path) key = &key->AddSubkey(part);
    return true;
}

bool DeleteKeyTree(Key& root, const KeyPath& path) {
    // The root has no holder to detach it from, so an empty path is refused.
    if (path.empty()) return false;
    Key* holder = root.Find(KeyPath(path.begin(), path.end() - 1));
    // The detached key is owned by the temporary result, so it is destroyed with its whole subtree
    // when this statement ends.
    return holder && holder->DetachSubkey(path.back()) != nullptr;
}

bool RenameKey(Key& root, const KeyPath& path, const std::u16string& name) {
    if (path.empty()) return false;
    Key* holder = root.Find(KeyPath(path.begin(), path.end() - 1));
    Key* source = holder ? holder->FindSubkey(path.back()) : nullptr;
    if (!source) return false;
    Key* existing = holder->FindSubkey(name);
    // A new name that finds the very key being renamed is no clash; only a different key holding
    // the name is. Every refusal comes before the detach below, so false leaves the tree as it
    // was.
    if (existing && existing != source) return false;
    // The key leaves its holder before its name changes and is adopted afterwards, so the holder
    // never contains a key whose name changed in place.
    std::unique_ptr<Key> moved = holder->DetachSubkey(path.back());
    moved->Rename(name);
    holder->AdoptSubkey(std::move(moved));
    return true;
}

// ---- Byte form ----------------------------------------------------------------------------------

void PutU32(std::string& out, uint32_t number) {
    // Lowest byte first, whatever the host's byte order: 258 becomes 02 01 00 00.
    for (int shift = 0; shift < 32; shift += 8) out += static_cast<char>((number >> shift) & 0xFF);
}

void PutText(std::string& out, std::u16string_view text) {
    // The count is in UTF-16 units, not bytes: a two-unit text takes 4 + 2 * 2 = 8 bytes.
    PutU32(out, static_cast<uint32_t>(text.size()));
    for (char16_t c : text) {
        out += static_cast<char>(c & 0xFF);
        out += static_cast<char>(c >> 8);
    }
}

uint32_t Fnv1a(std::string_view bytes) {
    uint32_t hash = 2166136261u;
    for (char c : bytes) {
        // Without the cast, bytes from 0x80 up would be sign-extended where char is signed and
        // would change the upper bits of the hash.
        hash ^= static_cast<unsigned char>(c);
        hash *= 16777619u;
    }
    return hash;
}

// Reads fields from a payload, every size checked against what is left.
class Reader {
public:
    explicit Reader(std::string_view bytes) : bytes_(bytes) {}
    bool Done() const { return at_ == bytes_.size(); }
    size_t At() const { return at_; }

    bool U8(uint8_t& value) {
        if (bytes_.size() - at_ < 1) return false;
        value = static_cast<uint8_t>(bytes_[at_++]);
        return true;
    }
    bool U32(uint32_t& value) {
        if (bytes_.size() - at_ < 4) return false;
        value = 0;
        // Goes from the highest byte down, undoing PutU32: 02 01 00 00 gives 0, 0, 1, then (1 <<
        // 8) | 2 = 258.
        for (int k = 3; k >= 0; --k) value = (value << 8) | static_cast<unsigned char>(bytes_[at_ + k]);
        at_ += 4;
        return true;
    }
    bool Text(std::u16string& text) {
        uint32_t count = 0;
        // Dividing what is left avoids doubling the count, which would wrap in 32 bits: 0x80000000
        // would become 0 and pass. The check also precedes the resize, so a damaged count cannot
        // ask for a huge allocation.
        if (!U32(count) || (bytes_.size() - at_) / 2 < count) return false;
        text.resize(count);
        for (uint32_t i = 0; i < count; ++i, at_ += 2) {
            text[i] = static_cast<char16_t>(static_cast<unsigned char>(bytes_[at_]) |
                                            (static_cast<unsigned char>(bytes_[at_ + 1]) << 8));
        }
        return true;
    }
    bool Bytes(std::vector<BYTE>& data) {
        uint32_t size = 0;
        if (!U32(size) || bytes_.size() - at_ < size) return false;
        data.assign(bytes_.begin() + static_cast<std::ptrdiff_t>(at_),
                    bytes_.begin() + static_cast<std::ptrdiff_t>(at_ + size));
        at_ += size;
        return true;
    }
    // A count of items that each take at least minimumSize more bytes.
    bool Count(uint32_t& count, size_t minimumSize) {
        // With 10 bytes left and items of at least 4, the limit is 2, so a count of 3 fails before
        // the caller sizes a vector by it.
        return U32(count) && count <= (bytes_.size() - at_) / minimumSize;
    }

private:
    std::string_view bytes_;
    // Never passes bytes_.size(), so the subtractions in the checks cannot wrap. A failed read may
    // already have consumed its size field, so the reader is not used further after a failure.
    size_t at_ = 0;
};

// Overwrites every field on success, so callers can reuse one Change for many reads. On false the
// change may be half filled and must be dropped.
bool DecodeChange(Reader& reader, Change& change) {
    uint8_t kind = 0;
    uint32_t parts = 0;
    // The kind is checked against the enum's range before the cast. Each path component takes at
    // least the 4 bytes of its unit count.
    if (!reader.U8(kind) || kind < 1 || kind > 5 || !reader.Count(parts, 4)) return false;
    change.kind = static_cast<Change::Kind>(kind);
    change.path.resize(parts);
    for (auto& part : change.path) {
        if (!reader.Text(part)) return false;
    }
    return reader.Text(change.name) && reader.U32(change.type) && reader.Bytes(change.data);
}

// The changes of one record's payload; false when it does not decode whole.
bool DecodePayload(std::string_view payload, std::vector<Change>& changes) {
    Reader reader(payload);
    uint32_t count = 0;
    // The smallest change is 17 bytes: the kind, then the path count, name count, type and data
    // size with nothing behind them.
    if (!reader.Count(count, 1 + 4 + 4 + 4 + 4)) return false;
    changes.resize(count);
    for (Change& change : changes) {
        if (!DecodeChange(reader, change)) return false;
    }
    // Bytes left over after the last change make the whole payload invalid.
    return reader.Done();
}

}  // namespace

bool ApplyChange(Key& root, const Change& change) {
    // Names and depths past Windows' limits never enter the tree, whatever a log holds.
    if (!IsStorableKeyPath(change.path)) return false;
    // Only these two kinds use the name as a value name; a rename's name is checked as a key name
    // below.
    if ((change.kind == Change::Kind::SetValue || change.kind == Change::Kind::DeleteValue) &&
        !IsStorableValueName(change.name)) {
        return false;
    }
    if (change.kind == Change::Kind::RenameKey && !IsStorableKeyName(change.name)) return false;
    switch (change.kind) {
        case Change::Kind::CreateKey:
            return CreatePath(root, change.path);
        case Change::Kind::SetValue:
            // A missing key is not created here; the value is refused instead.
            if (Key* key = root.Find(change.path)) {
                key->SetValue(change.name, change.type, change.data);
                return true;
            }
            return false;
        case Change::Kind::DeleteValue: {
            Key* key = root.Find(change.path);
            return key && key->RemoveValue(change.name);
        }
        case Change::Kind::DeleteKeyTree:
            return DeleteKeyTree(root, change.path);
        case Change::Kind::RenameKey:
            return RenameKey(root, change.path, change.name);
    }
    return false;
}

std::string EncodeLogHeader(uint64_t generation) {
    std::string out(kLogMagic, sizeof kLogMagic);
    // Low half first, so the two numbers together form one little-endian u64.
    PutU32(out, static_cast<uint32_t>(generation));
    PutU32(out, static_cast<uint32_t>(generation >> 32));
    return out;
}

bool DecodeLogHeader(std::string_view bytes, uint64_t& generation) {
    // The length test comes first, so the comparison stays within bytes and both reads below have
    // their 8 bytes.
    if (bytes.size() < kLogHeaderSize || std::memcmp(bytes.data(), kLogMagic, sizeof kLogMagic) != 0) return false;
    Reader reader(bytes.substr(sizeof kLogMagic, 8));
    uint32_t low = 0;
    uint32_t high = 0;
    reader.U32(low);
    reader.U32(high);
    generation = (static_cast<uint64_t>(high) << 32) | low;
    return true;
}

// The payload is built first because the record header holds its size and hash. Creating a key
// with the one-unit path "A" gives a payload of 4 + 1 + 4 + 6 + 4 + 4 + 4 = 27 bytes and a record
// of 35.
std::string EncodeLogRecord(const std::vector<Change>& changes) {
    std::string payload;
    PutU32(payload, static_cast<uint32_t>(changes.size()));
    for (const Change& change : changes) {
        payload += static_cast<char>(change.kind);
        PutU32(payload, static_cast<uint32_t>(change.path.size()));
        for (const auto& part : change.path) PutText(payload, part);
        PutText(payload, change.name);
        PutU32(payload, change.type);
        PutU32(payload, static_cast<uint32_t>(change.data.size()));
        payload.append(reinterpret_cast<const char*>(change.data.data()), change.data.size());
    }
    std::string record;
    record.reserve(kLogRecordHeaderSize + payload.size());
    PutU32(record, static_cast<uint32_t>(payload.size()));
    PutU32(record, Fnv1a(payload));
    return record + payload;
}

namespace {

// Calls apply(payload, payloadOffset) for each whole record at the start of bytes whose hash
// matches; returns the bytes those records take.
template <typename Apply>
size_t ForEachRecord(std::string_view bytes, Apply apply) {
    size_t at = 0;
    while (bytes.size() - at >= kLogRecordHeaderSize) {
        Reader header(bytes.substr(at, kLogRecordHeaderSize));
        uint32_t size = 0;
        uint32_t hash = 0;
        header.U32(size);
        header.U32(hash);
        // The size is tested before the payload is cut out, since the hash covers only the payload
        // and cannot vouch for the size field beforehand.
        if (size > kMaxLogRecordSize || bytes.size() - at - kLogRecordHeaderSize < size) break;
        std::string_view payload = bytes.substr(at + kLogRecordHeaderSize, size);
        // A payload that apply turns down ends the walk like a wrong hash does, and its bytes are
        // not counted in the result.
        if (Fnv1a(payload) != hash || !apply(payload, at + kLogRecordHeaderSize)) break;
        at += kLogRecordHeaderSize + size;
    }
    return at;
}

bool IsValueChange(const Change& change) {
    return change.kind == Change::Kind::SetValue || change.kind == Change::Kind::DeleteValue;
}

class LogFile : public ValueChangeSource {
public:
    explicit LogFile(UniqueFd fd) : fd_(std::move(fd)) {}
    void ReadChanges(TextRange range, const ValueStore& set, const ValueRemove& remove) const override {
        if (range.size > kMaxLogRecordSize) return;
        std::string bytes(static_cast<size_t>(range.size), '\0');
        size_t done = 0;
        while (done < bytes.size()) {
            // pread takes its own offset and leaves the descriptor's position alone, so reads do
            // not depend on each other. It may return less than asked, hence the loop.
            const ssize_t got = ::pread(fd_.Get(), bytes.data() + done, bytes.size() - done, static_cast<off_t>(range.offset + done));
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) return;  // a log that cannot be read gives no values
            done += static_cast<size_t>(got);
        }
        Reader reader(bytes);
        Change change;
        // The path is decoded but not used: the range already belongs to the key that asked.
        // Moving the data out is fine because the next decode assigns it anew.
        while (!reader.Done() && DecodeChange(reader, change)) {
            if (!IsStorableValueName(change.name)) continue;
            if (change.kind == Change::Kind::SetValue) set(change.name, change.type, std::move(change.data));
            if (change.kind == Change::Kind::DeleteValue) remove(change.name);
        }
    }

private:
    UniqueFd fd_;
};

}  // namespace

size_t ReplayLogRecords(std::string_view bytes, Key& root) {
    std::vector<Change> changes;
    return ForEachRecord(bytes, [&](std::string_view payload, size_t) {
        if (!DecodePayload(payload, changes)) return false;
        // A change that does not fit the tree is skipped, yet its record still counts as read, so
        // replay goes on behind it.
        for (const Change& change : changes) ApplyChange(root, change);
        return true;
    });
}

size_t ReplayLogRecordsLazily(std::string_view bytes, uint64_t offset, Key& root,
                              const std::shared_ptr<const ValueChangeSource>& log) {
    std::vector<std::pair<Change, TextRange>> changes;
    return ForEachRecord(bytes, [&](std::string_view payload, size_t payloadAt) {
        // The record is decoded whole before any of it is applied, as ReplayLogRecords does.
        Reader reader(payload);
        uint32_t count = 0;
        if (!reader.Count(count, 1 + 4 + 4 + 4 + 4)) return false;
        changes.resize(count);
        for (auto& [change, range] : changes) {
            const size_t start = reader.At();
            if (!DecodeChange(reader, change)) return false;
            // Adds three places: bytes within the log, payload within bytes, change within
            // payload. For the first record after the header that is 16 + 8 + 4 = 28.
            range = TextRange{offset + payloadAt + start, reader.At() - start};
        }
        if (!reader.Done()) return false;
        for (const auto& [change, range] : changes) {
            if (!IsValueChange(change)) {
                ApplyChange(root, change);
            } else if (IsStorableKeyPath(change.path) && IsStorableValueName(change.name)) {
                // The key is looked up at this point of the replay, after the earlier key changes
                // took effect, so a path used again after a delete or rename reaches the right
                // key. A missing key drops the change, as ApplyChange would.
                if (Key* key = root.Find(change.path)) key->AddLoggedChanges(log, range);
            }
        }
        return true;
    });
}

std::shared_ptr<const ValueChangeSource> LogValueChanges(UniqueFd log) { return std::make_shared<LogFile>(std::move(log)); }

}  // namespace tavl::platform::registry
