// The bidirectional device-configuration cache file of systems older than Windows 2000.
#include "common/settings_store/bidi_cache.h"

namespace tavl {

bool CreateBidiCacheFile(const PrinterContext*) { return false; }

}  // namespace tavl
