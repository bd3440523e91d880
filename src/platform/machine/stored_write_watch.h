// The test watch over the writes the machine stores (machine::WatchStoredWrites).
#pragma once

#include <string>

namespace tavl::platform {

// Tells the watch, if one is set, that a write of what is in place.
void ReportStoredWrite(const std::u16string& what);

}  // namespace tavl::platform
