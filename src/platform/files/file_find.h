// Matching of file names against the wildcard patterns of FindFirstFileW.
#pragma once

#include <string_view>

namespace tavl::platform {

// True when name matches pattern without regard to case: '*' stands for any run of characters,
// '?' for exactly one, and a pattern ending in ".*" also matches the name without that ending
// (so "*.*" matches every name, also one without a dot).
bool MatchesFilePattern(std::u16string_view name, std::u16string_view pattern);

}  // namespace tavl::platform
