// The engine's path batches as PATHOBJ_bEnum hands them to a driver: points in 28.4 fixed point
// and the flags of a batch.
#pragma once

#include "platform/engine/winddi.h"

struct POINTFIX {
    FIX x;
    FIX y;
};
static_assert(sizeof(POINTFIX) == 8);

struct PATHDATA {
    FLONG flags;
    ULONG count;
    POINTFIX* pptfx;
};

// PATHDATA flags.
#define PD_BEGINSUBPATH 0x00000001
#define PD_ENDSUBPATH 0x00000002
#define PD_RESETSTYLE 0x00000004
#define PD_CLOSEFIGURE 0x00000008
#define PD_BEZIERS 0x00000010
