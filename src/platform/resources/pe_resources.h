// Reader of the resource directory of a PE image (a resource-only DLL loaded as a data file).
#pragma once

#include <array>
#include <optional>
#include <span>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "resources/pe_image.h"
#include "platform/base/win_types.h"

namespace tavl::platform {

// A resource type or name asked for: a 16-bit id, or the caller's string (compared ignoring case).
struct ResourceKey {
    bool isId = true;
    WORD id = 0;
    std::u16string_view name;
};

// One resource's bytes: its data entry and where the bytes lie, as file offsets.
struct ResourceLeaf {
    uint64_t dataEntry = 0;
    size_t offset = 0;
    DWORD size = 0;
};

// One entry of a language directory: the language and the resource it names.
struct ResourceLanguage {
    WORD language = 0;
    const ResourceLeaf* leaf = nullptr;
};

// The resource directory of a PE32 or PE32+ file, checked once when read and then walked in place:
// names are compared where they lie in the file, never copied. A directory reached from several
// entries is checked once, each data entry becomes one leaf, and a tree whose directories overlap
// so that it holds more entries than the file has room for is refused: reading takes time and
// memory in proportion to the file.
class PeResourceDirectory {
public:
    // Null when a header, section, directory, name or data entry lies outside the file or the tree
    // is not the three levels type / name / language. The file's bytes must outlive the result.
    static std::optional<PeResourceDirectory> Read(std::span<const BYTE> file);

    // Every resource of the image, each data entry once, in file order.
    const std::vector<ResourceLeaf>& Leaves() const { return leaves_; }

    // The name directory of a type (from the root), or the language directory of a name (from a
    // name directory): the first entry whose key matches. Directories are offsets in the tree.
    DWORD Root() const { return 0; }
    std::optional<DWORD> Subdirectory(DWORD directory, const ResourceKey& key) const;

    // The entries of a language directory.
    size_t EntryCount(DWORD directory) const;
    ResourceLanguage LanguageAt(DWORD directory, size_t index) const;

private:
    explicit PeResourceDirectory(const PeImage& image) : image_(image) {}

    std::optional<uint64_t> Locate(DWORD relative, uint64_t length) const;
    bool KeyMatches(DWORD field, const ResourceKey& key) const;
    bool CheckName(DWORD field) const;
    // The directories already checked, per level (type, name, language).
    using CheckedDirectories = std::array<std::unordered_set<DWORD>, 3>;
    bool CheckDirectory(DWORD relative, int level, CheckedDirectories& checked, size_t& entryBudget);
    const ResourceLeaf* LeafAt(uint64_t dataEntry) const;

    PeImage image_;
    std::vector<ResourceLeaf> leaves_;
};

// The key for a type or name argument: MAKEINTRESOURCEW ids and "#123" strings are ids, other
// strings are names, viewed where they lie. Null for an empty or over-long string, or "#" without a
// number.
std::optional<ResourceKey> ResourceKeyOf(LPCWSTR typeOrName);

}  // namespace tavl::platform
