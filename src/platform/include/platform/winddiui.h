// The printer-interface DLL's calls from the spooler: constants of DrvConvertDevMode.
#pragma once

// Modes of DrvConvertDevMode.
#define CDM_CONVERT 0x01         // convert the input into the output's announced sizes
#define CDM_CONVERT351 0x02      // convert into the 188-byte public layout of Windows NT 3.51
#define CDM_DRIVER_DEFAULT 0x04  // return the driver's default device mode
