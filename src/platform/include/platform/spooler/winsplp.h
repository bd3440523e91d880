// The spooler's calls for code that runs inside it: leaving and resuming the client's identity; and
// the print processor's entry points, through which the spooler prints a spooled job.
#pragma once

#include "platform/base/win_types.h"
#include "platform/spooler/devmode.h"

#define ERROR_INVALID_DATATYPE 1804L

extern "C" {

// In code the spooler runs for a client (the driver's document calls of a printer context, the
// print processor): the calling thread acts as the spooler itself (the local system) and the
// client's token is answered (its impersonation's, else the process's primary token). Elsewhere it
// ends the thread's impersonation and answers its token (null when it impersonated nobody).
WINAPI_EXPORT HANDLE RevertToPrinterSelf();
// Impersonates the token's user again (a primary token: the thread acts as its process again) and
// closes the token; FALSE with ERROR_INVALID_HANDLE for a handle that is no token.
WINAPI_EXPORT BOOL ImpersonatePrinterClient(HANDLE token);

// The job the spooler hands its print processor.
struct PRINTPROCESSOROPENDATA {
    DEVMODEW* pDevMode;  // not used: the spool file holds the job's device mode
    LPWSTR pDatatype;    // the job's data type ("NT EMF 1.008")
    LPWSTR pParameters;
    LPWSTR pDocumentName;
    DWORD JobId;
    LPWSTR pOutputFile;
    LPWSTR pPrinterName;
};
// The print processor for a job of an "NT EMF" data type on the printer. Only the spooler calls it,
// for the job it is handing over: null with ERROR_ACCESS_DENIED for any other caller or job,
// ERROR_INVALID_DATATYPE for another data type, ERROR_INVALID_PARAMETER without the data.
WINAPI_EXPORT HANDLE OpenPrintProcessor(LPWSTR printerName, PRINTPROCESSOROPENDATA* openData);
// Prints the spool file (a Windows path) of the processor's job, the one the spooler wrote for it
// (ERROR_INVALID_PARAMETER for another; ERROR_ACCESS_DENIED outside the spooler's hand-over of the
// job): the file is read whole (at most
// 256 MiB) and checked before anything prints, then its escapes, the driver's StartDoc with the
// document's name the file records, its pages and the document's end are played on a printer context opened on the
// printer with the file's device mode. FALSE (ERROR_INVALID_DATA for a file that does not read as a
// spool file) when a step fails.
WINAPI_EXPORT BOOL PrintDocumentOnPrintProcessor(HANDLE processor, LPWSTR documentName);
WINAPI_EXPORT BOOL ClosePrintProcessor(HANDLE processor);

}  // extern "C"
