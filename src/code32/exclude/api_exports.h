// The TAVLDrv family of tavlexc: the public declarations, exported by the library.
#pragma once

#pragma GCC visibility push(default)
#include "tavl/tavldrv.h"
#pragma GCC visibility pop
