// The TAVLDrv family of tavlexc: the public declarations (include/tavl/tavldrv.h), exported by the
// library (TAVL_API, CMakeLists.txt).
#pragma once

#include "tavl/tavldrv.h"
