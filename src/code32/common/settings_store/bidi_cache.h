// The bidirectional device-configuration cache file of systems older than Windows 2000.
#pragma once

namespace tavl {

struct PrinterContext;

// Creates "TV22J171.ini" in the machine settings folder holding CR LF, with the shared-folder access
// list (every user may read and write it), or puts that access list on it when it exists; true when
// the file is in place with it.
bool CreateBidiCacheFile(const PrinterContext* context);

}  // namespace tavl
