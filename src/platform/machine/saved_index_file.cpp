// Side files of derived data beside a machine file (see saved_index_file.h).
#include "machine/saved_index_file.h"

#include <fcntl.h>
#include <sys/stat.h>

#include "files/file_descriptor.h"
#include "machine/host_file_io.h"

namespace tavl::platform {
namespace {

// No saved index is read beyond this size.
constexpr off_t kMaxIndexFileSize = 64 << 20;

}  // namespace

uint64_t IndexHash(std::string_view bytes, uint64_t hash) {
    for (char c : bytes) hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    return hash;
}

void PutIndexU64(std::string& out, uint64_t number) {
    for (int shift = 0; shift < 64; shift += 8) out += static_cast<char>((number >> shift) & 0xFF);
}

void PutIndexText(std::string& out, std::u16string_view text) {
    PutIndexU64(out, text.size());
    for (char16_t c : text) {
        out += static_cast<char>(c & 0xFF);
        out += static_cast<char>(c >> 8);
    }
}

void SealIndex(std::string& out) { PutIndexU64(out, IndexHash(out)); }

bool UnsealIndex(std::string_view bytes, std::string_view magic, std::string_view& fields) {
    if (bytes.size() < magic.size() + 8 || bytes.substr(0, magic.size()) != magic) return false;
    IndexReader hash(bytes.substr(bytes.size() - 8));
    uint64_t expected = 0;
    if (!hash.U64(expected) || IndexHash(bytes.substr(0, bytes.size() - 8)) != expected) return false;
    fields = bytes.substr(magic.size(), bytes.size() - 8 - magic.size());
    return true;
}

bool IndexReader::U64(uint64_t& value) {
    if (bytes_.size() - at_ < 8) return false;
    value = 0;
    for (int k = 7; k >= 0; --k) value = (value << 8) | static_cast<unsigned char>(bytes_[at_ + static_cast<size_t>(k)]);
    at_ += 8;
    return true;
}

bool IndexReader::Text(std::u16string& text) {
    uint64_t count = 0;
    if (!U64(count) || (bytes_.size() - at_) / 2 < count) return false;
    text.resize(static_cast<size_t>(count));
    for (size_t i = 0; i < text.size(); ++i, at_ += 2) {
        text[i] = static_cast<char16_t>(static_cast<unsigned char>(bytes_[at_]) |
                                        static_cast<unsigned char>(bytes_[at_ + 1]) << 8);
    }
    return true;
}

std::string IndexPathForLock(const std::string& lockPath) {
    constexpr std::string_view kLock = ".lock";
    const bool lock = lockPath.size() >= kLock.size() &&
                      lockPath.compare(lockPath.size() - kLock.size(), kLock.size(), kLock) == 0;
    return (lock ? lockPath.substr(0, lockPath.size() - kLock.size()) : lockPath) + ".index";
}

std::string LoadIndexFile(const std::string& path) {
    UniqueFd fd(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    struct stat info {};
    std::string bytes;
    if (!fd.Valid() || fstat(fd.Get(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_size > kMaxIndexFileSize) {
        return bytes;
    }
    bytes.reserve(static_cast<size_t>(info.st_size));
    if (!ReadAllBytes(fd.Get(), bytes)) bytes.clear();
    return bytes;
}

void StoreIndexFile(const std::string& path, const std::string& bytes) { ReplaceWholeFile(path, bytes); }

}  // namespace tavl::platform
