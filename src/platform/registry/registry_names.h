// Names of registry keys and values: the limits Windows sets on them, the one case fold the
// registry compares them with, and their form in the hive's text (UTF-8 that keeps lone surrogates).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tavl::platform::registry {

// Windows' registry element size limits.
constexpr size_t kMaxKeyNameChars = 255;      // one component of a key path
constexpr size_t kMaxValueNameChars = 16383;
constexpr size_t kMaxKeyDepth = 512;          // levels below a hive's root

// The form two names are compared in: equal folds mean the same name. Every case-insensitive
// comparison of the registry goes through this one call.
std::u16string FoldName(std::u16string_view name);
// Orders a folded name against the fold of name, as comparing folded with FoldName(name) would,
// without making the folded copy (look-ups run on every registry call): below, equal or above 0.
int CompareWithFold(std::u16string_view folded, std::u16string_view name);

// Names the hive text can hold: no control characters.
bool IsStorableName(std::u16string_view name);
bool IsStorableKeyName(std::u16string_view name);    // storable, 1 to 255 characters, no '\'
bool IsStorableValueName(std::u16string_view name);  // storable, at most 16,383 characters
// A key path of storable key names, at most 512 levels deep.
bool IsStorableKeyPath(const std::vector<std::u16string>& path);

// A name as UTF-8 text, and back. A lone surrogate (a UTF-16 unit that is not part of a pair) is
// written as the three-byte sequence of its code point (the WTF-8 convention) instead of U+FFFD,
// so that every name reads back exactly; valid UTF-8 never holds those bytes, so no other name
// changes form. Text that is not UTF-8 otherwise reads as U+FFFD per bad byte sequence.
std::string NameToText(std::u16string_view name);
std::u16string NameFromText(std::string_view text);

}  // namespace tavl::platform::registry
