// The engine's paths: figures of lines and cubic Bézier curves in 28.4 fixed point, built with the
// PATHOBJ_b* calls and handed to a driver batch by batch through PATHOBJ_bEnum.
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

struct RECTFX {
    FIX xLeft;
    FIX yTop;
    FIX xRight;
    FIX yBottom;
};

// A path: its flags (PO_*) and its number of curves (line segments and Bézier segments).
struct PATHOBJ {
    FLONG fl;
    ULONG cCurves;
};
#define PO_BEZIERS 0x00000001
#define PO_ELLIPSE 0x00000002

extern "C" {

// An empty path; null when no memory is left. EngDeletePath frees it.
WINAPI_EXPORT PATHOBJ* EngCreatePath();
WINAPI_EXPORT void EngDeletePath(PATHOBJ* ppo);
// Starts a new figure at the point.
WINAPI_EXPORT BOOL PATHOBJ_bMoveTo(PATHOBJ* ppo, POINTFIX ptfx);
// Lines from the current point through the points; Bézier curves of three points each.
WINAPI_EXPORT BOOL PATHOBJ_bPolyLineTo(PATHOBJ* ppo, POINTFIX* pptfx, ULONG cptfx);
WINAPI_EXPORT BOOL PATHOBJ_bPolyBezierTo(PATHOBJ* ppo, POINTFIX* pptfx, ULONG cptfx);
// Closes the current figure.
WINAPI_EXPORT BOOL PATHOBJ_bCloseFigure(PATHOBJ* ppo);
// Enumeration: from the first batch; each call fills one batch and answers TRUE while more follow.
WINAPI_EXPORT void PATHOBJ_vEnumStart(PATHOBJ* ppo);
WINAPI_EXPORT BOOL PATHOBJ_bEnum(PATHOBJ* ppo, PATHDATA* ppd);
// The smallest rectangle holding every point (control points included).
WINAPI_EXPORT void PATHOBJ_vGetBounds(PATHOBJ* ppo, RECTFX* prectfx);

}  // extern "C"
