// The spooler's records of jobs: a job is recorded when its document starts and its record goes
// when the job is finished or deleted, so that the records stay as many as the jobs being printed.
// The records are kept apart from the registry (spooler_job_store.h): a user's open jobs never
// reach what every program reads.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/base/win_types.h"

namespace tavl::platform::spooler {

// Records job jobId of the printer with its owner and document name (cut to
// kMaxJobDocumentUnits), spooling and owned by the calling process. The records of processes that
// have ended go first: they are jobs whose document never ended. False without the printer or when
// the record cannot be written.
bool RecordJob(std::u16string_view printerName, DWORD jobId, const std::u16string& userName,
               const std::u16string& documentName);
// Marks a recorded job as being deleted (JOB_STATUS_DELETING): its document was aborted, and what
// reads the job from now on (the output plug-in at the driver's end of the document) lets it go.
void MarkJobDeleting(std::u16string_view printerName, DWORD jobId);
// Removes the job's record: its document has ended, whole or not.
void ForgetJob(std::u16string_view printerName, DWORD jobId);
// Asks the printer's driver whether the job of that device mode can print (DevQueryPrintEx), as the
// spooler asks before it despools a job on a printer that holds mismatched documents
// (PRINTER_ATTRIBUTE_ENABLE_DEVQ); true without asking on any other printer, and for a driver that
// has no such entry. Refused, *reason is the driver's text (empty when it gave none). The driver
// runs in the spooler for the caller as its client.
bool DriverCanPrintJob(const std::u16string& printerName, const std::vector<BYTE>& devMode, std::u16string& reason);
// Holds a recorded job the driver refused: JOB_STATUS_BLOCKED_DEVQ with the reason as its status
// text; the job stays in the queue after its document and its process end (its record names no
// process any more). False when the job is not recorded or its record cannot be written.
bool HoldJob(std::u16string_view printerName, DWORD jobId, const std::u16string& reason);
// The printer was renamed: its jobs follow it.
void MoveJobsToPrinter(std::u16string_view oldName, std::u16string_view newName);
// The printer was deleted: its jobs go with it.
void ForgetPrinterJobs(std::u16string_view printerName);

}  // namespace tavl::platform::spooler
