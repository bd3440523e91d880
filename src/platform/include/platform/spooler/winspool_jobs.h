// The spooler's job queries: GetJobW with its level-1 and level-2 records.
#pragma once

#include <cstddef>

#include "platform/base/kernel32.h"
#include "platform/base/win_types.h"
#include "platform/spooler/devmode.h"

struct JOB_INFO_1W {
    DWORD JobId;
    LPWSTR pPrinterName;
    LPWSTR pMachineName;
    LPWSTR pUserName;
    LPWSTR pDocument;
    LPWSTR pDatatype;
    LPWSTR pStatus;
    DWORD Status;
    DWORD Priority;
    DWORD Position;
    DWORD TotalPages;
    DWORD PagesPrinted;
    SYSTEMTIME Submitted;
};

struct JOB_INFO_2W {
    DWORD JobId;
    LPWSTR pPrinterName;
    LPWSTR pMachineName;
    LPWSTR pUserName;
    LPWSTR pDocument;
    LPWSTR pNotifyName;
    LPWSTR pDatatype;
    LPWSTR pPrintProcessor;
    LPWSTR pParameters;
    LPWSTR pDriverName;
    LPDEVMODEW pDevMode;
    LPWSTR pStatus;
    PSECURITY_DESCRIPTOR pSecurityDescriptor;
    DWORD Status;
    DWORD Priority;
    DWORD Position;
    DWORD StartTime;
    DWORD UntilTime;
    DWORD TotalPages;
    DWORD Size;
    SYSTEMTIME Submitted;
    DWORD Time;
    DWORD PagesPrinted;
};
static_assert(offsetof(JOB_INFO_2W, pPrinterName) == sizeof(void*));
static_assert(offsetof(JOB_INFO_2W, Status) == 13 * sizeof(void*));
static_assert(offsetof(JOB_INFO_2W, Submitted) == 13 * sizeof(void*) + 28);
static_assert(sizeof(JOB_INFO_2W) == (sizeof(void*) == 8 ? 160 : 104));

// Levels 1 and 2 (ERROR_INVALID_LEVEL otherwise); an unknown job gives ERROR_INVALID_PARAMETER. The
// record and its strings go into buffer with the spooler's two-call size contract. Level 2 adds the
// printer's data type, print processor, parameters and driver, the owner as the name to notify, and
// the printer's default device mode as the job's (null when the printer has none).
WINAPI_EXPORT BOOL GetJobW(HANDLE printer, DWORD jobId, DWORD level, LPBYTE buffer, DWORD size, LPDWORD needed);
