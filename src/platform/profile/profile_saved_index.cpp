// The saved section index of a large INI file: its byte form, bounds-checked reading, and the
// file under the machine's locks folder.
#include "profile/profile_saved_index.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

#include "files/file_descriptor.h"
#include "machine/host_file_io.h"

namespace tavl::platform::profile {
namespace {

constexpr char kMagic[8] = {'T', 'A', 'V', 'L', 'P', 'I', 'D', 'X'};
constexpr size_t kFixedFields = 11;  // the u64 fields before the sections
constexpr size_t kSectionFields = 4;
constexpr uint64_t kNone = ~0ull;
// No saved index is read beyond this size (a file's index holds a few dozen bytes per section).
constexpr off_t kMaxIndexSize = 64 << 20;

void PutU64(std::string& out, uint64_t number) {
    for (int shift = 0; shift < 64; shift += 8) out += static_cast<char>((number >> shift) & 0xFF);
}

uint64_t Fnv1a64(std::string_view bytes) {
    uint64_t hash = 1469598103934665603ull;
    for (char c : bytes) hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    return hash;
}

// Reads the fields, every size checked against what is left.
class Reader {
public:
    explicit Reader(std::string_view bytes) : bytes_(bytes) {}
    bool U64(uint64_t& value) {
        if (bytes_.size() - at_ < 8) return false;
        value = 0;
        for (int k = 7; k >= 0; --k) value = (value << 8) | static_cast<unsigned char>(bytes_[at_ + static_cast<size_t>(k)]);
        at_ += 8;
        return true;
    }
    bool Text(uint64_t count, std::u16string& text) {
        if ((bytes_.size() - at_) / 2 < count) return false;
        text.resize(count);
        for (size_t i = 0; i < count; ++i, at_ += 2) {
            text[i] = static_cast<char16_t>(static_cast<unsigned char>(bytes_[at_]) |
                                            static_cast<unsigned char>(bytes_[at_ + 1]) << 8);
        }
        return true;
    }
    size_t Left() const { return bytes_.size() - at_; }

private:
    std::string_view bytes_;
    size_t at_ = 0;
};

std::vector<uint64_t> IdentityFields(const FileIdentity& identity, UINT codePage) {
    return {static_cast<uint64_t>(identity.device),           static_cast<uint64_t>(identity.inode),
            static_cast<uint64_t>(identity.size),             static_cast<uint64_t>(identity.modified.tv_sec),
            static_cast<uint64_t>(identity.modified.tv_nsec), static_cast<uint64_t>(identity.changed.tv_sec),
            static_cast<uint64_t>(identity.changed.tv_nsec),  codePage};
}

}  // namespace

std::string EncodeSavedIndex(const FileIdentity& identity, UINT codePage, const ProfileDocument::SectionIndex& index) {
    std::string out(kMagic, sizeof kMagic);
    for (uint64_t field : IdentityFields(identity, codePage)) PutU64(out, field);
    PutU64(out, index.textEnd);
    PutU64(out, index.firstIrregular == kNoOffset ? kNone : index.firstIrregular);
    PutU64(out, index.sections.size());
    for (const ProfileDocument::SavedSection& section : index.sections) {
        PutU64(out, section.begin);
        PutU64(out, section.length);
        PutU64(out, section.bodyBegin);
        PutU64(out, section.name.size());
        for (char16_t c : section.name) {
            out += static_cast<char>(c & 0xFF);
            out += static_cast<char>(c >> 8);
        }
    }
    PutU64(out, Fnv1a64(out));
    return out;
}

bool SavedIndexFits(const ProfileDocument::SectionIndex& index, size_t size) {
    if (index.textEnd > size || (index.firstIrregular != kNoOffset && index.firstIrregular > index.textEnd)) return false;
    size_t previousBody = 0;
    for (const ProfileDocument::SavedSection& section : index.sections) {
        // An ANSI header decodes to at most one unit per byte.
        if (section.begin < previousBody || section.length == 0 || section.length > index.textEnd - section.begin ||
            section.bodyBegin < section.begin + section.length || section.bodyBegin > index.textEnd ||
            section.name.size() > section.length) {
            return false;
        }
        previousBody = section.bodyBegin;
    }
    return true;
}

bool DecodeSavedIndex(std::string_view bytes, const FileIdentity& identity, UINT codePage,
                      ProfileDocument::SectionIndex& index) {
    if (bytes.size() < sizeof kMagic + 8 * (kFixedFields + 1) || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) {
        return false;
    }
    Reader hash(bytes.substr(bytes.size() - 8));
    uint64_t expected = 0;
    if (!hash.U64(expected) || Fnv1a64(bytes.substr(0, bytes.size() - 8)) != expected) return false;
    Reader reader(bytes.substr(sizeof kMagic, bytes.size() - 8 - sizeof kMagic));
    for (uint64_t field : IdentityFields(identity, codePage)) {
        uint64_t saved = 0;
        if (!reader.U64(saved) || saved != field) return false;
    }
    uint64_t textEnd = 0, irregular = 0, count = 0;
    if (!reader.U64(textEnd) || !reader.U64(irregular) || !reader.U64(count) ||
        count > reader.Left() / (8 * kSectionFields)) {
        return false;
    }
    index.textEnd = static_cast<size_t>(textEnd);
    index.firstIrregular = irregular == kNone ? kNoOffset : static_cast<size_t>(irregular);
    index.sections.assign(static_cast<size_t>(count), {});
    for (ProfileDocument::SavedSection& section : index.sections) {
        uint64_t begin = 0, length = 0, body = 0, units = 0;
        if (!reader.U64(begin) || !reader.U64(length) || !reader.U64(body) || !reader.U64(units) ||
            !reader.Text(units, section.name)) {
            return false;
        }
        section.begin = static_cast<size_t>(begin);
        section.length = static_cast<size_t>(length);
        section.bodyBegin = static_cast<size_t>(body);
    }
    return reader.Left() == 0 && identity.size >= 0 && SavedIndexFits(index, static_cast<size_t>(identity.size));
}

std::string SavedIndexPath(const std::string& lockPath) {
    constexpr std::string_view kLock = ".lock";
    const bool lock = lockPath.size() >= kLock.size() && lockPath.compare(lockPath.size() - kLock.size(), kLock.size(), kLock) == 0;
    return (lock ? lockPath.substr(0, lockPath.size() - kLock.size()) : lockPath) + ".index";
}

bool LoadSavedIndex(const std::string& path, const FileIdentity& identity, UINT codePage,
                    ProfileDocument::SectionIndex& index) {
    UniqueFd fd(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    struct stat info {};
    if (!fd.Valid() || fstat(fd.Get(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_size > kMaxIndexSize) {
        return false;
    }
    std::string bytes;
    bytes.reserve(static_cast<size_t>(info.st_size));
    return ReadAllBytes(fd.Get(), bytes) && DecodeSavedIndex(bytes, identity, codePage, index);
}

void StoreSavedIndex(const std::string& path, const FileIdentity& identity, UINT codePage,
                     const ProfileDocument::SectionIndex& index) {
    // A name of this thread's own: savers at once never write into one file.
    const std::string temporary = path + "." + std::to_string(getpid()) + "-" + std::to_string(gettid()) + ".tmp";
    UniqueFd fd(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644));
    if (!fd.Valid()) return;
    if (!WriteAllBytes(fd.Get(), EncodeSavedIndex(identity, codePage, index)) || ::rename(temporary.c_str(), path.c_str()) != 0) {
        ::unlink(temporary.c_str());
    }
}

}  // namespace tavl::platform::profile
