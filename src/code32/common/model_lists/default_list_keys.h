// The settings whose field names are the keys of a custom-size or stamp entry, in the order they
// are copied and checked.
#pragma once

#include <cstdint>
#include <span>

namespace tavl {

// Stamp kinds (tdmWmKind).
constexpr int kTextStamp = 1;
constexpr int kImageStamp = 2;

std::span<const uint16_t> FreeSizeEntryKeys();
std::span<const uint16_t> StampEntryKeys();

}  // namespace tavl
