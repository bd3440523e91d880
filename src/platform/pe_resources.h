// Reader of the resource directory of a PE image (a resource-only DLL loaded as a data file).
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/win_types.h"

namespace tavl::platform {

// A resource's type or name: a 16-bit id, or a string kept upper-cased for comparison.
struct ResourceKey {
    bool isId = true;
    WORD id = 0;
    std::u16string name;

    bool operator==(const ResourceKey& other) const = default;
};

// One resource of the image: its type, name and language and where its bytes lie in the file.
struct ResourceEntry {
    ResourceKey type;
    ResourceKey name;
    WORD language = 0;
    size_t offset = 0;  // into the file's bytes
    DWORD size = 0;
};

// The resources of a PE32 or PE32+ file, in directory order; an empty list for an image without a
// resource directory. Null when any header, section, directory, name or data entry lies outside the
// file or the tree is not the three levels type / name / language.
std::optional<std::vector<ResourceEntry>> ReadPeResources(std::span<const BYTE> file);

// The key for a type or name argument: MAKEINTRESOURCEW ids and "#123" strings are ids, other
// strings are names (upper-cased). Null for an empty or over-long string, or "#" without a number.
std::optional<ResourceKey> ResourceKeyOf(LPCWSTR typeOrName);

}  // namespace tavl::platform
