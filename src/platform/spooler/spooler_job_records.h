// The spooler's records of jobs: a job is recorded when its document starts and its record goes
// when the job is finished or deleted, so that the records stay as many as the jobs being printed.
// The records are kept apart from the registry (spooler_job_store.h): a user's open jobs never
// reach what every program reads.
#pragma once

#include <string>
#include <string_view>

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
// The printer was renamed: its jobs follow it.
void MoveJobsToPrinter(std::u16string_view oldName, std::u16string_view newName);
// The printer was deleted: its jobs go with it.
void ForgetPrinterJobs(std::u16string_view printerName);

}  // namespace tavl::platform::spooler
