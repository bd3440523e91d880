// The names a process looked for in a host folder and found no entry for, in any case: while the
// folder stays as it was, a later look-up of such a name needs no listing of the folder.
#pragma once

#include <sys/stat.h>

#include <string_view>

namespace tavl::platform {

// Whether a listing of the folder (described by info, an fstat of it) found no entry named like
// name, without regard to case, and the folder has not changed since.
bool IsKnownMissing(const struct stat& folder, std::u16string_view name);
// Remembers that a listing of the folder found no entry named like name. listedAt is the coarse
// real-time clock read before the folder was described: a folder changed at or after it is not
// remembered, as a later change in the same clock tick could leave its times as they are.
void RememberMissing(const struct stat& folder, std::u16string_view name, const struct timespec& listedAt);

}  // namespace tavl::platform
