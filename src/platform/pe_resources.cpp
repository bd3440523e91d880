// Reader of the resource directory of a PE image: every offset and size is checked against the file.
#include "pe_resources.h"

#include <cstring>

#include "platform/wide_string.h"

namespace tavl::platform {
namespace {

// Turns the raw bytes of a PE file into a flat list of resources, and turns a caller's type or
// name argument into the same kind of key so that the two can be compared. The header pass has to
// run first, because it fills the section table and the resource address that the tree walk relies
// on. The walk turns directory-relative offsets into image addresses, and the section table turns
// those into file offsets. A failure at any depth ends the whole read, and the entries gathered
// until then are dropped.
constexpr size_t kDosHeaderSize = 64;
constexpr size_t kNewHeaderOffsetField = 0x3C;
constexpr size_t kFileHeaderSize = 20;
constexpr size_t kSectionHeaderSize = 40;
constexpr size_t kResourceDirectoryIndex = 2;
constexpr size_t kDirectoryHeaderSize = 16;
constexpr size_t kDirectoryEntrySize = 8;
constexpr size_t kDataEntrySize = 16;
constexpr DWORD kHighBit = 0x80000000u;
// A directory tree may share subdirectories, so the work is bounded by entries visited, not by size.
constexpr size_t kMaxEntriesVisited = 1u << 20;
constexpr size_t kMaxResources = 1u << 16;

// Where an optional header keeps its data-directory count and table, by its magic.
struct OptionalHeaderLayout {
    WORD magic;
    size_t directoryCountOffset;
    size_t directoriesOffset;
};
constexpr OptionalHeaderLayout kOptionalHeaderLayouts[] = {
    {0x010B, 92, 96},    // PE32
    {0x020B, 108, 112},  // PE32+
};

// One section's mapping from image addresses to file offsets, with mappedSize already limited to
// bytes that the file holds.
struct Section {
    uint64_t virtualAddress;
    uint64_t mappedSize;
    uint64_t fileOffset;
};

class PeReader {
public:
    explicit PeReader(std::span<const BYTE> file) : file_(file) {}

    // Subtracts instead of adding offset and length, so a huge value cannot wrap round and pass.
    // In a 100-byte file, offset 96 with length 4 fits and length 5 does not; offset 100 with
    // length 0 also fits.
    bool Has(uint64_t offset, uint64_t length) const {
        return offset <= file_.size() && length <= file_.size() - offset;
    }
    std::optional<WORD> U16(uint64_t offset) const {
        if (!Has(offset, 2)) return std::nullopt;
        return static_cast<WORD>(file_[offset] | (file_[offset + 1] << 8));
    }
    // Little-endian: the loop starts at the highest byte, so 78 56 34 12 in the file gives
    // 0x12345678.
    std::optional<DWORD> U32(uint64_t offset) const {
        if (!Has(offset, 4)) return std::nullopt;
        DWORD value = 0;
        for (int i = 3; i >= 0; --i) value = (value << 8) | file_[offset + i];
        return value;
    }

    // Each Has check covers a whole block, which is why the fields inside it are then read through
    // * without a test of their own. Moving a read above its check would dereference an empty
    // optional.
    bool ReadHeaders() {
        if (!Has(0, kDosHeaderSize) || file_[0] != 'M' || file_[1] != 'Z') return false;
        auto peOffset = U32(kNewHeaderOffsetField);
        if (!peOffset || !Has(*peOffset, 4 + kFileHeaderSize)) return false;
        if (std::memcmp(file_.data() + *peOffset, "PE\0\0", 4) != 0) return false;
        uint64_t fileHeader = uint64_t{*peOffset} + 4;
        WORD sectionCount = *U16(fileHeader + 2);
        WORD optionalSize = *U16(fileHeader + 16);
        uint64_t optional = fileHeader + kFileHeaderSize;
        if (!Has(optional, optionalSize)) return false;
        auto magic = U16(optional);
        const OptionalHeaderLayout* layout = nullptr;
        for (const auto& candidate : kOptionalHeaderLayouts) {
            if (magic && *magic == candidate.magic) layout = &candidate;
        }
        // The optional header must reach past its directory count: at least 96 bytes for PE32 and
        // 112 for PE32+.
        if (!layout || optionalSize < layout->directoryCountOffset + 4) return false;
        DWORD directoryCount = *U32(optional + layout->directoryCountOffset);
        // For PE32 this is 96 + 2 * 8 = 112, so the entry is read only when the optional header
        // has at least 120 bytes. Otherwise the address stays 0, which means no resources rather
        // than an error.
        uint64_t resourceField = layout->directoriesOffset + kResourceDirectoryIndex * 8;
        if (directoryCount > kResourceDirectoryIndex && resourceField + 8 <= optionalSize) {
            resourceRva_ = *U32(optional + resourceField);
        }
        // The section table follows the optional header's declared size, not the size its magic
        // would suggest.
        uint64_t sectionTable = optional + optionalSize;
        if (!Has(sectionTable, uint64_t{sectionCount} * kSectionHeaderSize)) return false;
        for (WORD i = 0; i < sectionCount; ++i) {
            uint64_t header = sectionTable + uint64_t{i} * kSectionHeaderSize;
            // With 0x2000 raw bytes, a virtual size of 0x1800 makes 0x1800 bytes readable, while
            // 0x3000 or 0 makes 0x2000 readable.
            DWORD virtualSize = *U32(header + 8);
            DWORD rawSize = *U32(header + 16);
            if (!Has(*U32(header + 20), rawSize)) return false;
            // Bytes past the raw data read as zeros when mapped; they are not in the file, so only
            // the part backed by the file is readable here.
            DWORD mapped = virtualSize != 0 && virtualSize < rawSize ? virtualSize : rawSize;
            sections_.push_back({*U32(header + 12), mapped, *U32(header + 20)});
        }
        return true;
    }

    // The file offset of length bytes at an address of the image; null unless the whole range lies
    // in one section's bytes within the file.
    std::optional<uint64_t> Locate(uint64_t rva, uint64_t length) const {
        for (const Section& section : sections_) {
            if (rva < section.virtualAddress) continue;
            uint64_t inside = rva - section.virtualAddress;
            // A range that starts in this section but runs past its end is not joined to the next
            // one; the search just goes on. With mappedSize 0x200, inside 0x1F0 allows a length of
            // up to 0x10.
            if (inside > section.mappedSize || length > section.mappedSize - inside) continue;
            uint64_t offset = section.fileOffset + inside;
            if (Has(offset, length)) return offset;
        }
        return std::nullopt;
    }

    // Directory, name and data-entry offsets count from the start of the resource directory. The
    // address inside a data entry counts from the image base, so that one goes to Locate directly.
    std::optional<uint64_t> LocateInDirectory(DWORD relative, uint64_t length) const {
        return Locate(uint64_t{resourceRva_} + relative, length);
    }

    bool ReadTree(std::vector<ResourceEntry>& out) {
        if (resourceRva_ == 0) return true;
        ResourceEntry path;
        return ReadDirectory(0, 0, path, out);
    }

private:
    // With the high bit clear the low 16 bits are an id; with it set the other bits are the offset
    // of a length-prefixed UTF-16 string. The name is upper-cased as in ResourceKeyOf, since keys
    // compare exactly.
    bool ReadKey(DWORD field, ResourceKey& key) const {
        if (!(field & kHighBit)) {
            key = {true, static_cast<WORD>(field & 0xFFFF), {}};
            return true;
        }
        auto at = LocateInDirectory(field & ~kHighBit, 2);
        if (!at) return false;
        WORD length = *U16(*at);
        auto chars = LocateInDirectory((field & ~kHighBit) + 2, uint64_t{length} * 2);
        if (!chars) return false;
        key = {false, 0, {}};
        key.name.reserve(length);
        for (WORD i = 0; i < length; ++i) key.name.push_back(WideToUpper(*U16(*chars + 2u * i)));
        return true;
    }

    // Levels 0, 1 and 2 hold types, names and languages. The level check stops recursion at the
    // third level, even when a subdirectory points back to one of its parents.
    bool ReadDirectory(DWORD relative, int level, ResourceEntry& path, std::vector<ResourceEntry>& out) {
        auto header = LocateInDirectory(relative, kDirectoryHeaderSize);
        if (!header) return false;
        // Named entries and id entries are counted separately but lie in one array, so the sum
        // covers both.
        size_t count = size_t{*U16(*header + 12)} + *U16(*header + 14);
        auto entries = LocateInDirectory(relative + kDirectoryHeaderSize, count * kDirectoryEntrySize);
        if (!entries) return false;
        for (size_t i = 0; i < count; ++i) {
            if (++visited_ > kMaxEntriesVisited) return false;
            uint64_t entry = *entries + i * kDirectoryEntrySize;
            DWORD keyField = *U32(entry);
            DWORD dataField = *U32(entry + 4);
            ResourceKey key;
            if (!ReadKey(keyField, key)) return false;
            bool isDirectory = (dataField & kHighBit) != 0;
            if (level < 2) {
                if (!isDirectory) return false;
                (level == 0 ? path.type : path.name) = std::move(key);
                if (!ReadDirectory(dataField & ~kHighBit, level + 1, path, out)) return false;
                continue;
            }
            // A leaf must point to data and have a numeric language.
            if (isDirectory || !key.isId || out.size() >= kMaxResources) return false;
            auto dataEntry = LocateInDirectory(dataField, kDataEntrySize);
            if (!dataEntry) return false;
            DWORD dataRva = *U32(*dataEntry);
            DWORD size = *U32(*dataEntry + 4);
            auto data = Locate(dataRva, size);
            if (!data) return false;
            // Copied, not moved: path still supplies the type and name for the remaining languages
            // of this directory.
            ResourceEntry resource = path;
            resource.language = key.id;
            resource.offset = static_cast<size_t>(*data);
            resource.size = size;
            out.push_back(std::move(resource));
        }
        return true;
    }

    std::span<const BYTE> file_;
    std::vector<Section> sections_;
    DWORD resourceRva_ = 0;
    // Counts across the whole tree, not per directory, and is never reset, so a reader serves one
    // walk.
    size_t visited_ = 0;
};

}  // namespace

std::optional<std::vector<ResourceEntry>> ReadPeResources(std::span<const BYTE> file) {
    PeReader reader(file);
    std::vector<ResourceEntry> entries;
    if (!reader.ReadHeaders() || !reader.ReadTree(entries)) return std::nullopt;
    return entries;
}

std::optional<ResourceKey> ResourceKeyOf(LPCWSTR typeOrName) {
    // Must come before any read through the pointer, as an id is not an address. A null pointer
    // counts as id 0.
    if (IS_INTRESOURCE(typeOrName)) {
        return ResourceKey{true, static_cast<WORD>(reinterpret_cast<ULONG_PTR>(typeOrName) & 0xFFFF), {}};
    }
    std::u16string_view text(typeOrName, WideLength(typeOrName));
    if (text.empty() || text.size() > 0xFFFF) return std::nullopt;
    if (text.front() == u'#') {
        // At most five digits follow the '#', so the sum stays within 99999 and cannot overflow;
        // "#65535" is accepted and "#65536" is refused below.
        if (text.size() == 1 || text.size() > 6) return std::nullopt;
        DWORD id = 0;
        for (WCHAR c : text.substr(1)) {
            if (c < u'0' || c > u'9') return std::nullopt;
            id = id * 10 + (c - u'0');
        }
        if (id > 0xFFFF) return std::nullopt;
        return ResourceKey{true, static_cast<WORD>(id), {}};
    }
    ResourceKey key{false, 0, {}};
    for (WCHAR c : text) key.name.push_back(WideToUpper(c));
    return key;
}

}  // namespace tavl::platform
