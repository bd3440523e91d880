// Image colour management on printer device contexts (SetICMMode) and the logical colour space
// GDI hands a driver. When the context's device mode asks for colour matching by the driver or the
// device (DM_ICMMETHOD with DMICMMETHOD_DRIVER or DMICMMETHOD_DEVICE) and the driver reports
// GCAPS_ICM, turning ICM on makes GDI ask the driver for a colour transform
// (DrvIcmCreateColorTransform, with the sRGB colour space and the printer's output profile) and
// turning it off, or deleting the context, deletes it (DrvIcmDeleteColorTransform). Otherwise the
// system matches colours, which this layer's identity colour management leaves unchanged.
#pragma once

#include "platform/engine/winddi.h"

// SetICMMode
#define ICM_OFF 1
#define ICM_ON 2
#define ICM_QUERY 3
#define ICM_DONE_OUTSIDEDC 4

// LOGCOLORSPACEW
#define LCS_SIGNATURE 0x50534F43  // 'PSOC'
#define LCS_sRGB 0x73524742       // 'sRGB'
#define LCS_GM_IMAGES 4

struct CIEXYZ {
    LONG ciexyzX;
    LONG ciexyzY;
    LONG ciexyzZ;
};
struct CIEXYZTRIPLE {
    CIEXYZ ciexyzRed;
    CIEXYZ ciexyzGreen;
    CIEXYZ ciexyzBlue;
};
struct LOGCOLORSPACEW {
    DWORD lcsSignature;
    DWORD lcsVersion;
    DWORD lcsSize;
    LONG lcsCSType;
    LONG lcsIntent;
    CIEXYZTRIPLE lcsEndpoints;
    DWORD lcsGammaRed;
    DWORD lcsGammaGreen;
    DWORD lcsGammaBlue;
    WCHAR lcsFilename[260];
};
static_assert(sizeof(LOGCOLORSPACEW) == 588);

extern "C" {

// ICM_ON, ICM_OFF or ICM_DONE_OUTSIDEDC: non-zero when done; 0 when the driver refuses the colour
// transform (ICM stays off). ICM_QUERY: the current mode (ICM_ON or ICM_OFF). 0 with
// ERROR_INVALID_HANDLE for an HDC that is not a printer context, ERROR_INVALID_PARAMETER for
// another mode.
WINAPI_EXPORT int SetICMMode(HDC dc, int mode);

}  // extern "C"
