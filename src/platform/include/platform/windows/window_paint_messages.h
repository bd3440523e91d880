// Painting, font and owner-draw messages a dialog procedure sees.
#pragma once

#include "platform/base/win_types.h"

#define WM_ERASEBKGND 0x0014u
#define WM_SETFONT 0x0030u
#define WM_GETFONT 0x0031u
#define WM_NCPAINT 0x0085u
#define WM_CTLCOLORLISTBOX 0x0134u
#define WM_CTLCOLORSCROLLBAR 0x0137u
#define CB_GETDROPPEDCONTROLRECT 0x0152u

// What WM_MEASUREITEM carries in lParam: the owner-drawn item whose size the owner sets.
struct MEASUREITEMSTRUCT {
    UINT CtlType;
    UINT CtlID;
    UINT itemID;
    UINT itemWidth;
    UINT itemHeight;
    ULONG_PTR itemData;
};
static_assert(sizeof(void*) != 8 || sizeof(MEASUREITEMSTRUCT) == 32);
