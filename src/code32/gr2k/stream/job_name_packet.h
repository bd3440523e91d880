// The job-name packet: "@PJL SET JOBNAME = "..."" with the document's name, and the cleaning that
// keeps a name inside its quotes.
#pragma once

#include <string>
#include <string_view>

#include "gr2k/stream/output_stream.h"

namespace tavl::gr {

// The most UTF-16 units of a document name that go into the job name: the encoded name (at most
// two bytes a unit) must fit the job record's signed 16-bit byte length.
constexpr size_t kMaxJobNameUnits = 0x7FFF / 2;

// The name without double quotes, control characters (C0, DEL and C1) and unpaired surrogates, cut
// to kMaxJobNameUnits units at a character boundary: it can neither end its PJL line nor its quotes,
// nor overflow its length.
std::u16string CleanJobName(std::u16string_view name);

// Sends the header, the text "@PJL SET JOBNAME = ", the quoted name and CR LF.
BOOL WriteJobNamePacket(OutputStream* stream, const char* name, size_t length);

}  // namespace tavl::gr
