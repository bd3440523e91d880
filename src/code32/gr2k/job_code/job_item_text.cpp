// One job item's text read from the job-control library and encoded as the printer reads it.
#include <cstring>
#include <vector>

#include "gr2k/job_code/job_code_provider.h"
#include "gr2k/text/multibyte_text.h"

namespace tavl::gr {
namespace {

constexpr uint32_t kNoValue = 13;
// The most bytes a provider may ask for one value: far above every item's buffer.
constexpr uint32_t kMaxValueBytes = 0x10000;

// The text in Shift-JIS, as the job name goes to the printer whatever the machine's code page (the
// machine's ANSI code page would make a Japanese owner "????" on a Western machine and put Latin
// bytes into a Shift-JIS header), into size bytes with the terminator, cut before a character
// that would not fit whole.
void EncodeForPrinter(char* out, const WCHAR* text, uint32_t size) {
    std::memset(out, 0, size);
    if (size == 0) return;
    uint32_t used = 0;
    for (size_t unit = 0; text[unit] != 0; ++unit) {
        char bytes[2] = {};
        const int length = UnicodeToMultiByte(bytes, text + unit, sizeof(WCHAR), kShiftJisMode);
        if (length <= 0 || used + static_cast<uint32_t>(length) > size - 1) break;
        std::memcpy(out + used, bytes, static_cast<size_t>(length));
        used += static_cast<uint32_t>(length);
    }
}

}  // namespace

BOOL FetchJobItemText(uint16_t version, const JobControlInterface* table, uint32_t connection, uint32_t type,
                      uint32_t bufferBytes, const WCHAR* userName, char* ansiOut) {
    if (!table || bufferBytes < sizeof(WCHAR) || !ansiOut) return FALSE;
    const bool withUser = version >= kJcVersion103;
    if (withUser ? !table->JcGetValueEx : !table->JcGetValue) return FALSE;
    auto getValue = [&](void* buffer, uint32_t size, uint32_t* needed) {
        return withUser ? table->JcGetValueEx(connection, type, kJcFormatText, userName, buffer, size, needed)
                        : table->JcGetValue(connection, type, kJcFormatText, buffer, size, needed);
    };
    uint32_t needed = 0;
    if (getValue(nullptr, 0, &needed) == kNoValue || needed == 0 || needed > kMaxValueBytes) return FALSE;
    // A value larger than the item's buffer is read whole and then cut to the buffer.
    const uint32_t size = needed > bufferBytes ? needed : bufferBytes;
    std::vector<WCHAR> text(size / sizeof(WCHAR) + 1, 0);
    if (getValue(text.data(), size, &needed) != 0) return FALSE;
    text[bufferBytes / sizeof(WCHAR) - 1] = 0;
    EncodeForPrinter(ansiOut, text.data(), bufferBytes / 2);
    return TRUE;
}

}  // namespace tavl::gr
