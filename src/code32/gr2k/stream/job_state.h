// The job fields of the device record that the output stream and the page sequence keep.
#pragma once

#include <cstdint>

#include "platform/win_types.h"

namespace tavl::gr {

// Job flags of the device record.
namespace job_flag {
constexpr DWORD kDocumentStarted = 0x4;
constexpr DWORD kOutputAborted = 0x8;
constexpr DWORD kPageOpen = 0x8000;
constexpr DWORD kContinuedAfterReset = 0x100000;
}  // namespace job_flag

// The device record embeds one; the stream reaches its owner's job through it.
struct JobState {
    DWORD jobFlags;
    DWORD pageCount;
    DWORD jobId;
    DWORD pageStarted;
    WORD passThrough;   // bit 0 of the cross-driver flags: the first page is the application's own
    DWORD emfSpooling;
    char* jobName;      // multibyte job name in the pool, NUL-terminated, or null
    int16_t jobNameLength;
    DWORD apiFlag;      // setting 243 tdmAPIUseFlag, read at the start of a document
};

}  // namespace tavl::gr
