// The spooler's job queries: GetJobW with its level-1 record.
#pragma once

#include "platform/base/kernel32.h"
#include "platform/base/win_types.h"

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

// Level 1 only (ERROR_INVALID_LEVEL otherwise); an unknown job gives ERROR_INVALID_PARAMETER. The
// record and its strings go into buffer with the spooler's two-call size contract.
WINAPI_EXPORT BOOL GetJobW(HANDLE printer, DWORD jobId, DWORD level, LPBYTE buffer, DWORD size, LPDWORD needed);
