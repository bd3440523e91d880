// The Exc family of tavlexc: what an application calls, with ANSI strings.
#pragma once

#include "platform/base/win_types.h"

// The library's own entry points are the only symbols it exports (exports.map).
#define TAVL_EXC_EXPORT __attribute__((visibility("default")))

namespace tavl::exc {
struct ExcSession;
}

// Results of the numeric exports: 0 success (also nothing to report, with size 0); 1 the buffer is
// too small (the needed size was stored) or a change text was produced; -1 a null handle, a failed
// open or allocation, a malformed PJL line or an unsupported mode; -2 a base without text or without
// a required command. Every size counts bytes, terminating NULs included, and is stored whether or
// not the buffer is large enough.
extern "C" {

TAVL_EXC_EXPORT tavl::exc::ExcSession* ExcGetExclusive(const char* printerName);
TAVL_EXC_EXPORT void ExcFreeExclusive(tavl::exc::ExcSession* session);
TAVL_EXC_EXPORT int ExcGetIniFileName(const char* printerName, int bufferSize, char* buffer, int* needed);
// buffer receives the device mode in its ANSI layout (156-byte public part, then the private part).
TAVL_EXC_EXPORT int ExcGetDriverDevmode(const char* printerName, int mode, int bufferSize, void* buffer, int* needed);

TAVL_EXC_EXPORT int ExcSetCommandBase(tavl::exc::ExcSession* session, const char* text, int* changeSize);
TAVL_EXC_EXPORT int ExcUpdateCommand(tavl::exc::ExcSession* session, const char* line, int* changeSize);
TAVL_EXC_EXPORT int ExcGetCommandBase(tavl::exc::ExcSession* session, int bufferSize, char* buffer, int* needed);
TAVL_EXC_EXPORT int ExcGetCommandChange(tavl::exc::ExcSession* session, int bufferSize, char* buffer, int* needed);

TAVL_EXC_EXPORT int ExcGetCommandValue(tavl::exc::ExcSession* session, const char* name, int allowedOnly,
                                       int bufferSize, char* buffer, int* needed);
TAVL_EXC_EXPORT int ExcGetPrinterOption(tavl::exc::ExcSession* session, const char* name, int bufferSize,
                                        char* buffer, int* needed);
TAVL_EXC_EXPORT int ExcGetPrinterValue(tavl::exc::ExcSession* session, const char* name, int bufferSize,
                                       char* buffer, int* needed);
TAVL_EXC_EXPORT int ExcGetWaterMarkList(tavl::exc::ExcSession* session, int kind, int bufferSize, char* buffer,
                                        int* needed);

}  // extern "C"
