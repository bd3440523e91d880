// The headers and section table of a PE image: every offset and size is checked against the file.
#include "resources/pe_image.h"

#include <cstring>

namespace tavl::platform {
namespace {

constexpr size_t kDosHeaderSize = 64;
constexpr size_t kNewHeaderOffsetField = 0x3C;
constexpr size_t kFileHeaderSize = 20;
constexpr size_t kSectionHeaderSize = 40;
constexpr size_t kResourceDirectoryIndex = 2;
// The Windows loader refuses images of more sections; the bound also keeps every address look-up
// (a walk of the section table) short.
constexpr WORD kMaxSections = 96;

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

}  // namespace

std::optional<PeImage> PeImage::Read(std::span<const BYTE> file) {
    PeImage image(file);
    if (!image.ReadHeaders()) return std::nullopt;
    return image;
}

std::optional<WORD> PeImage::U16(uint64_t offset) const {
    if (!Has(offset, 2)) return std::nullopt;
    return static_cast<WORD>(file_[offset] | (file_[offset + 1] << 8));
}

std::optional<DWORD> PeImage::U32(uint64_t offset) const {
    if (!Has(offset, 4)) return std::nullopt;
    DWORD value = 0;
    for (int i = 3; i >= 0; --i) value = (value << 8) | file_[offset + i];
    return value;
}

bool PeImage::ReadHeaders() {
    if (!Has(0, kDosHeaderSize) || file_[0] != 'M' || file_[1] != 'Z') return false;
    auto peOffset = U32(kNewHeaderOffsetField);
    if (!peOffset || !Has(*peOffset, 4 + kFileHeaderSize)) return false;
    if (std::memcmp(file_.data() + *peOffset, "PE\0\0", 4) != 0) return false;
    uint64_t fileHeader = uint64_t{*peOffset} + 4;
    WORD sectionCount = *U16(fileHeader + 2);
    WORD optionalSize = *U16(fileHeader + 16);
    uint64_t optional = fileHeader + kFileHeaderSize;
    if (sectionCount > kMaxSections || !Has(optional, optionalSize)) return false;
    auto magic = U16(optional);
    const OptionalHeaderLayout* layout = nullptr;
    for (const auto& candidate : kOptionalHeaderLayouts) {
        if (magic && *magic == candidate.magic) layout = &candidate;
    }
    if (!layout || optionalSize < layout->directoryCountOffset + 4) return false;
    DWORD directoryCount = *U32(optional + layout->directoryCountOffset);
    uint64_t resourceField = layout->directoriesOffset + kResourceDirectoryIndex * 8;
    if (directoryCount > kResourceDirectoryIndex && resourceField + 8 <= optionalSize) {
        resourceRva_ = *U32(optional + resourceField);
    }
    uint64_t sectionTable = optional + optionalSize;
    if (!Has(sectionTable, uint64_t{sectionCount} * kSectionHeaderSize)) return false;
    sections_.reserve(sectionCount);
    for (WORD i = 0; i < sectionCount; ++i) {
        uint64_t header = sectionTable + uint64_t{i} * kSectionHeaderSize;
        DWORD virtualSize = *U32(header + 8);
        DWORD rawSize = *U32(header + 16);
        if (!Has(*U32(header + 20), rawSize)) return false;
        // Bytes past the raw data read as zeros when mapped; they are not in the file, so only the
        // part backed by the file is readable here.
        DWORD mapped = virtualSize != 0 && virtualSize < rawSize ? virtualSize : rawSize;
        sections_.push_back({*U32(header + 12), mapped, *U32(header + 20)});
    }
    return true;
}

std::optional<uint64_t> PeImage::Locate(uint64_t rva, uint64_t length) const {
    for (const Section& section : sections_) {
        if (rva < section.virtualAddress) continue;
        uint64_t inside = rva - section.virtualAddress;
        if (inside > section.mappedSize || length > section.mappedSize - inside) continue;
        uint64_t offset = section.fileOffset + inside;
        if (Has(offset, length)) return offset;
    }
    return std::nullopt;
}

}  // namespace tavl::platform
