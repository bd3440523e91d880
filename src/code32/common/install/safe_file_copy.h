// Copying a file over another so that a failure never loses the file being replaced.
#pragma once

#include "platform/base/win_types.h"

namespace tavl {

// Copies source over target when their last-write times differ (a missing target always differs):
// the copy goes to a temporary file beside target that is renamed over it, so a failed copy leaves
// target as it was. TRUE when target is now a copy of source (also when it already was).
bool ReplaceFileWithCopy(const WCHAR* target, const WCHAR* source);

}  // namespace tavl
