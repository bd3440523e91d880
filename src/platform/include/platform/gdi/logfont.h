// The logical font record of the graphics calls (LOGFONTW).
#pragma once

#include "platform/base/win_types.h"

// Counts the terminating NUL, leaving 31 units for the name.
#define LF_FACESIZE 32

struct LOGFONTW {
    LONG lfHeight;
    LONG lfWidth;
    LONG lfEscapement;
    LONG lfOrientation;
    LONG lfWeight;
    BYTE lfItalic;
    BYTE lfUnderline;
    BYTE lfStrikeOut;
    BYTE lfCharSet;
    BYTE lfOutPrecision;
    BYTE lfClipPrecision;
    BYTE lfQuality;
    BYTE lfPitchAndFamily;
    WCHAR lfFaceName[LF_FACESIZE];
};
// 20 bytes of LONGs, 8 of BYTEs and 64 of name leave no padding.
static_assert(sizeof(LOGFONTW) == 92);
