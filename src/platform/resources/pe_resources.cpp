// Reader of the resource directory of a PE image: every offset and size is checked against the file
// once, when the image is read; look-ups then walk the tree in place.
#include "resources/pe_resources.h"

#include <algorithm>

#include "platform/base/wide_string.h"

namespace tavl::platform {
namespace {

constexpr size_t kDirectoryHeaderSize = 16;
constexpr size_t kDirectoryEntrySize = 8;
constexpr size_t kDataEntrySize = 16;
constexpr int kLanguageLevel = 2;
constexpr DWORD kHighBit = 0x80000000u;

}  // namespace

std::optional<PeResourceDirectory> PeResourceDirectory::Read(std::span<const BYTE> file) {
    auto image = PeImage::Read(file);
    if (!image) return std::nullopt;
    PeResourceDirectory directory(*image);
    if (image->ResourceDirectoryRva() == 0) return directory;
    // A tree whose entries each lie in their own bytes of the file holds at most this many.
    size_t entryBudget = file.size() / kDirectoryEntrySize;
    CheckedDirectories checked;
    if (!directory.CheckDirectory(0, 0, checked, entryBudget)) return std::nullopt;
    auto& leaves = directory.leaves_;
    auto byDataEntry = [](const ResourceLeaf& a, const ResourceLeaf& b) { return a.dataEntry < b.dataEntry; };
    auto sameDataEntry = [](const ResourceLeaf& a, const ResourceLeaf& b) { return a.dataEntry == b.dataEntry; };
    std::sort(leaves.begin(), leaves.end(), byDataEntry);
    leaves.erase(std::unique(leaves.begin(), leaves.end(), sameDataEntry), leaves.end());
    leaves.shrink_to_fit();
    return directory;
}

std::optional<uint64_t> PeResourceDirectory::Locate(DWORD relative, uint64_t length) const {
    return image_.Locate(uint64_t{image_.ResourceDirectoryRva()} + relative, length);
}

bool PeResourceDirectory::CheckName(DWORD field) const {
    if (!(field & kHighBit)) return true;
    auto at = Locate(field & ~kHighBit, 2);
    return at && Locate((field & ~kHighBit) + 2, uint64_t{*image_.U16(*at)} * 2);
}

bool PeResourceDirectory::KeyMatches(DWORD field, const ResourceKey& key) const {
    if (!(field & kHighBit)) return key.isId && key.id == static_cast<WORD>(field & 0xFFFF);
    if (key.isId) return false;
    uint64_t at = *Locate(field & ~kHighBit, 2);
    if (*image_.U16(at) != key.name.size()) return false;
    for (size_t i = 0; i < key.name.size(); ++i) {
        if (WideToUpper(*image_.U16(at + 2 + 2 * i)) != WideToUpper(key.name[i])) return false;
    }
    return true;
}

bool PeResourceDirectory::CheckDirectory(DWORD relative, int level, CheckedDirectories& checked,
                                         size_t& entryBudget) {
    if (!checked[level].insert(relative).second) return true;
    auto header = Locate(relative, kDirectoryHeaderSize);
    if (!header) return false;
    size_t count = size_t{*image_.U16(*header + 12)} + *image_.U16(*header + 14);
    if (count > entryBudget) return false;
    entryBudget -= count;
    auto entries = Locate(relative + kDirectoryHeaderSize, count * kDirectoryEntrySize);
    if (!entries) return false;
    for (size_t i = 0; i < count; ++i) {
        uint64_t entry = *entries + i * kDirectoryEntrySize;
        DWORD keyField = *image_.U32(entry);
        DWORD dataField = *image_.U32(entry + 4);
        if (!CheckName(keyField)) return false;
        bool isDirectory = (dataField & kHighBit) != 0;
        if (level < kLanguageLevel) {
            if (!isDirectory || !CheckDirectory(dataField & ~kHighBit, level + 1, checked, entryBudget)) {
                return false;
            }
            continue;
        }
        if (isDirectory || (keyField & kHighBit)) return false;
        auto dataEntry = Locate(dataField, kDataEntrySize);
        if (!dataEntry) return false;
        DWORD size = *image_.U32(*dataEntry + 4);
        auto data = image_.Locate(*image_.U32(*dataEntry), size);
        if (!data) return false;
        leaves_.push_back({*dataEntry, static_cast<size_t>(*data), size});
    }
    return true;
}

std::optional<DWORD> PeResourceDirectory::Subdirectory(DWORD directory, const ResourceKey& key) const {
    if (leaves_.empty()) return std::nullopt;
    for (size_t i = 0, count = EntryCount(directory); i < count; ++i) {
        uint64_t entry = *Locate(directory + kDirectoryHeaderSize + i * kDirectoryEntrySize, kDirectoryEntrySize);
        if (KeyMatches(*image_.U32(entry), key)) return *image_.U32(entry + 4) & ~kHighBit;
    }
    return std::nullopt;
}

size_t PeResourceDirectory::EntryCount(DWORD directory) const {
    if (leaves_.empty()) return 0;
    uint64_t header = *Locate(directory, kDirectoryHeaderSize);
    return size_t{*image_.U16(header + 12)} + *image_.U16(header + 14);
}

ResourceLanguage PeResourceDirectory::LanguageAt(DWORD directory, size_t index) const {
    uint64_t entry = *Locate(directory + kDirectoryHeaderSize + index * kDirectoryEntrySize, kDirectoryEntrySize);
    uint64_t dataEntry = *Locate(*image_.U32(entry + 4), kDataEntrySize);
    return {static_cast<WORD>(*image_.U32(entry) & 0xFFFF), LeafAt(dataEntry)};
}

const ResourceLeaf* PeResourceDirectory::LeafAt(uint64_t dataEntry) const {
    auto found = std::lower_bound(leaves_.begin(), leaves_.end(), dataEntry,
                                  [](const ResourceLeaf& leaf, uint64_t at) { return leaf.dataEntry < at; });
    return found != leaves_.end() && found->dataEntry == dataEntry ? &*found : nullptr;
}

std::optional<ResourceKey> ResourceKeyOf(LPCWSTR typeOrName) {
    if (IS_INTRESOURCE(typeOrName)) {
        return ResourceKey{true, static_cast<WORD>(reinterpret_cast<ULONG_PTR>(typeOrName) & 0xFFFF), {}};
    }
    std::u16string_view text(typeOrName, WideLength(typeOrName));
    if (text.empty() || text.size() > 0xFFFF) return std::nullopt;
    if (text.front() == u'#') {
        if (text.size() == 1 || text.size() > 6) return std::nullopt;
        DWORD id = 0;
        for (WCHAR c : text.substr(1)) {
            if (c < u'0' || c > u'9') return std::nullopt;
            id = id * 10 + (c - u'0');
        }
        if (id > 0xFFFF) return std::nullopt;
        return ResourceKey{true, static_cast<WORD>(id), {}};
    }
    return ResourceKey{false, 0, text};
}

}  // namespace tavl::platform
