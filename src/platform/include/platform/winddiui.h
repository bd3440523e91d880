// The printer-interface DLL's calls from the spooler: constants of DrvConvertDevMode.
#pragma once

#include "platform/win_types.h"

// Modes of DrvConvertDevMode.
#define CDM_CONVERT 0x01         // convert the input into the output's announced sizes
#define CDM_CONVERT351 0x02      // convert into the 188-byte public layout of Windows NT 3.51
#define CDM_DRIVER_DEFAULT 0x04  // return the driver's default device mode

// ---- Property sheets of a printer interface DLL (through compstui.h) ----------------------------
// fMode bits of DOCUMENTPROPERTYHEADER.
#define DM_UPDATE 1
#define DM_COPY 2
#define DM_PROMPT 4
#define DM_MODIFY 8
#define DM_IN_BUFFER DM_MODIFY
#define DM_IN_PROMPT DM_PROMPT
#define DM_OUT_BUFFER DM_COPY
#define DM_NOPERMISSION 0x20
#define DM_USER_DEFAULT 0x40
// Flags of DEVICEPROPERTYHEADER.
#define DPS_NOPERMISSION 0x0001

struct DEVMODEW;
struct DOCUMENTPROPERTYHEADER {
    WORD cbSize;
    WORD Reserved;
    HANDLE hPrinter;
    LPWSTR pszPrinterName;
    DEVMODEW* pdmIn;
    DEVMODEW* pdmOut;
    DWORD cbOut;
    DWORD fMode;
};
struct DEVICEPROPERTYHEADER {
    WORD cbSize;
    WORD Flags;
    HANDLE hPrinter;
    LPWSTR pszPrinterName;
};
