// Handing lists and texts out into a caller's buffer.
#include "exclude/multi_string.h"

#include <cstring>

namespace tavl::exc {

int HandOutBytes(const char* text, uint32_t size, int bufferSize, char* buffer, int* needed) {
    if (needed) *needed = static_cast<int>(size);
    if (size == 0) return 0;
    if (bufferSize < 0 || static_cast<uint32_t>(bufferSize) < size || !buffer) return 1;
    std::memcpy(buffer, text, size);
    return 0;
}

int MultiString::HandOut(int bufferSize, char* buffer, int* needed) const {
    // The string's own terminator is the list's final NUL.
    return HandOutBytes(bytes_.c_str(), Size(), bufferSize, buffer, needed);
}

}  // namespace tavl::exc
