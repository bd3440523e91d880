// The Exc family of tavlexc: the public declarations (include/tavl/tavlexc.h, ANSI strings),
// exported by the library (TAVL_API, CMakeLists.txt). The handle they take is the library's
// ExcSession (exc_handle.h).
#pragma once

#include "exclude/exc_handle.h"
#include "tavl/tavlexc.h"
