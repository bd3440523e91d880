// The spooler's job queries: GetJobW and EnumJobsW with their level-1 and level-2 records.
#pragma once

#include <cstddef>

#include "platform/base/kernel32.h"
#include "platform/base/win_types.h"
#include "platform/spooler/devmode.h"

// A job's status bits (JOB_INFO_1W::Status, JOB_INFO_2W::Status).
#define JOB_STATUS_PAUSED 0x00000001
#define JOB_STATUS_ERROR 0x00000002
#define JOB_STATUS_DELETING 0x00000004
#define JOB_STATUS_SPOOLING 0x00000008
#define JOB_STATUS_PRINTING 0x00000010
#define JOB_STATUS_DELETED 0x00000100
#define JOB_STATUS_BLOCKED_DEVQ 0x00000200  // held: the driver said the job cannot print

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
// the printer's default device mode as the job's (null when the printer has none). Both give the
// job's status: JOB_STATUS_SPOOLING while its document is written, JOB_STATUS_DELETING once it is
// aborted and until its record goes, JOB_STATUS_BLOCKED_DEVQ once the driver of a printer that holds
// mismatched documents said it cannot print, with the driver's reason as pStatus (null when the job
// has no status text). A job is known from StartDocW until its document ends (EndDoc, AbortDoc,
// DeleteDC, or the end of the process that printed it); a held job stays until its printer is
// deleted.
WINAPI_EXPORT BOOL GetJobW(HANDLE printer, DWORD jobId, DWORD level, LPBYTE buffer, DWORD size, LPDWORD needed);
// The printer's queue: its jobs in the order they were started (Position from 1), from the
// firstJob-th (from 0) at most count of them, as GetJobW gives each, the records one after the other
// and their strings behind them all, with the two-call size contract; *returned the number given.
// No jobs (or a firstJob past the last) give TRUE with 0 and need no buffer.
WINAPI_EXPORT BOOL EnumJobsW(HANDLE printer, DWORD firstJob, DWORD count, DWORD level, LPBYTE buffer, DWORD size,
                             LPDWORD needed, LPDWORD returned);
