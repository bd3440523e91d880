// Where the spooler keeps its records of the jobs being printed: a small file per job in the machine
// root, "<root>/spooler/jobs/<job id>", apart from the registry, as Windows' spooler keeps a job in a
// shadow file of its own and not in the registry every program reads. A record holds the printer,
// the owner, the document's name (cut to kMaxJobDocumentUnits), the status with its text and the
// process that prints the job; it is written whole (beside its place, then renamed in) and read with its size
// bounded.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/win_types.h"

namespace tavl::platform::spooler {

// The most UTF-16 units of a document's name a job keeps: as many as the driver's job name can
// hold (whose Shift-JIS bytes, at most two a unit, must fit a signed 16-bit length).
inline constexpr size_t kMaxJobDocumentUnits = 0x7FFF / 2;
// The most units of a record's printer and owner names.
inline constexpr size_t kMaxJobNameUnits = 1024;
// The most units of a job's status text (the reason a held job waits, as its driver gave it).
inline constexpr size_t kMaxJobStatusUnits = 1024;
// The largest record file read.
inline constexpr size_t kMaxJobRecordBytes = 64 * 1024;

struct JobRecord {
    std::u16string printer;
    std::u16string user;
    std::u16string document;
    DWORD status = 0;
    bool hasProcess = false;  // the process printing the job is named (it cannot always be read)
    uint32_t processId = 0;
    uint64_t processStart = 0;  // clock ticks since boot, telling the process from a later one of its id
    std::u16string statusText{};  // empty: the status bits say all
};

// The name cut to kMaxJobDocumentUnits units, never between the halves of a surrogate pair.
std::u16string CutDocumentName(std::u16string_view name);

// The record's bytes: "TAVLJOB2", u32 status, u32 1 when a process is named (else 0), u32 process
// id, u64 process start, then the printer, owner and document names and the status text, each a
// u32 count of UTF-16 units and the units (little-endian). Empty when a name passes its bound.
std::vector<uint8_t> EncodeJobRecord(const JobRecord& record);
// The record the bytes hold; nullopt unless they are one record exactly, every name within its bound.
std::optional<JobRecord> DecodeJobRecord(std::string_view bytes);

// Writes job jobId's record (replacing the one it had) in one step; false when it cannot be written.
bool WriteJobRecord(DWORD jobId, const JobRecord& record);
// Job jobId's record; nullopt when there is none or it does not read.
std::optional<JobRecord> ReadJobRecord(DWORD jobId);
// The process job jobId's record names (its fixed fields only are read: the check of every
// recorded job at each job's start reads a few bytes of each, however long its names); nullopt when
// there is no record, it names no process or its start does not read.
struct JobProcess {
    uint32_t id;
    uint64_t start;
};
std::optional<JobProcess> ReadJobProcess(DWORD jobId);
// Removes job jobId's record.
void RemoveJobRecord(DWORD jobId);
// The ids of the jobs recorded now.
std::vector<DWORD> RecordedJobIds();

}  // namespace tavl::platform::spooler
