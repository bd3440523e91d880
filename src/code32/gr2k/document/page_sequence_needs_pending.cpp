// Stand-ins for the command records until their area is built.
#include "gr2k/document/page_sequence_needs.h"

namespace tavl::gr {

// No records: the page's command blocks stay empty.
void* WritePageSetupRecord(OutputStream* stream, DWORD, DWORD, DWORD, DWORD) { return ReserveStreamBytes(stream, 0); }
void* WritePageEndRecord(OutputStream* stream) { return ReserveStreamBytes(stream, 0); }

}  // namespace tavl::gr
