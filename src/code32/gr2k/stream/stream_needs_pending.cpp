// Stand-in for the template expander until the job settings are built.
#include "gr2k/stream/stream_needs.h"

namespace tavl::gr {

// Every template expands to nothing.
int ExpandCommandTemplate(PrinterContext*, ImageRecord, BOOL fill, char* buffer, DWORD* size) {
    if (fill && buffer) buffer[0] = 0;
    if (size) *size = 0;
    return 0;
}

}  // namespace tavl::gr
