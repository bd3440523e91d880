// One job item's text read from the job-control library and converted to ANSI.
#include <vector>

#include "common/base/text_convert.h"
#include "gr2k/job_code/job_code_provider.h"

namespace tavl::gr {
namespace {

constexpr uint32_t kNoValue = 13;
// The most bytes a provider may ask for one value: far above every item's buffer.
constexpr uint32_t kMaxValueBytes = 0x10000;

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
    CopyWideToAnsi(ansiOut, text.data(), static_cast<int>(bufferBytes / 2));
    return TRUE;
}

}  // namespace tavl::gr
