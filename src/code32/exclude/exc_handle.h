// The handle of the Exc family: the opaque TAVLExcHandle of the public header is the library's
// session record (defined in exc_session.h), so the exports take the header's type unchanged.
#pragma once

#include "tavl/tavlexc.h"

namespace tavl::exc {
using ExcSession = ::TAVLExcHandle;
}
