// The headers and section table of a PE32 or PE32+ file, read in place: where an address of the
// image lies in the file's bytes.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "platform/base/win_types.h"

namespace tavl::platform {

class PeImage {
public:
    // Null when the DOS or PE header, the optional header or the section table lies outside the
    // file, the optional header's form is unknown, or the image has more sections than Windows loads.
    static std::optional<PeImage> Read(std::span<const BYTE> file);

    // The address of the resource directory; 0 when the image has none.
    DWORD ResourceDirectoryRva() const { return resourceRva_; }

    bool Has(uint64_t offset, uint64_t length) const {
        return offset <= file_.size() && length <= file_.size() - offset;
    }
    std::optional<WORD> U16(uint64_t offset) const;
    std::optional<DWORD> U32(uint64_t offset) const;

    // The file offset of length bytes at an address of the image; null unless the whole range lies
    // in one section's bytes within the file.
    std::optional<uint64_t> Locate(uint64_t rva, uint64_t length) const;

private:
    struct Section {
        uint64_t virtualAddress;
        uint64_t mappedSize;
        uint64_t fileOffset;
    };

    explicit PeImage(std::span<const BYTE> file) : file_(file) {}
    bool ReadHeaders();

    std::span<const BYTE> file_;
    std::vector<Section> sections_;
    DWORD resourceRva_ = 0;
};

}  // namespace tavl::platform
