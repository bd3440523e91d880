// The entry points tavlgr exports to the graphics engine and the loader.
#pragma once

#include "platform/engine/winddi.h"

// The library's own entry points are the only symbols it exports (exports.map).
#define TAVL_DRIVER_EXPORT __attribute__((visibility("default")))

#define DLL_PROCESS_DETACH 0
#define DLL_PROCESS_ATTACH 1

extern "C" {

// Process attach keeps the module handle; detach frees the model-image cache and the parked
// contexts and closes the settings mutex. TRUE always.
TAVL_DRIVER_EXPORT BOOL DllEntryPoint(HMODULE module, DWORD reason, LPVOID reserved);
// DRVQUERY_USERMODE: the DWORD 1 (a user-mode driver), needed size 4.
TAVL_DRIVER_EXPORT BOOL DrvQueryDriverInfo(DWORD mode, LPVOID buffer, DWORD bufferSize, LPDWORD neededSize);
// Fills the caller's DRVENABLEDATA with the engine version 0x20000 and the 30 hooks.
TAVL_DRIVER_EXPORT BOOL DrvEnableDriver(ULONG engineVersion, ULONG size, DRVENABLEDATA* data);
TAVL_DRIVER_EXPORT void DrvDisableDriver();

}  // extern "C"
