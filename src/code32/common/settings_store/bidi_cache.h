// The bidirectional device-configuration cache file of systems older than Windows 2000.
#pragma once

namespace tavl {

struct PrinterContext;

// Creates the cache file with the shared access list, or re-secures it when it exists; true when
// the file is in place. Not built yet: always false (see docs/placeholders.md).
bool CreateBidiCacheFile(const PrinterContext* context);

}  // namespace tavl
