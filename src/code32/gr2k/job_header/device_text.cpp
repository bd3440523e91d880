// Wide-to-ANSI conversion of the job name and the job-header texts.
#include "gr2k/job_header/device_text.h"

#include <vector>

#include "common/base/text_convert.h"
#include "platform/base/kernel32.h"

namespace tavl::gr {

int UnicodeToMultiByte(char* out, const WCHAR* text, DWORD byteLength, DWORD) {
    const int units = static_cast<int>(byteLength / 2);
    if (!out || !text || units == 0) return 0;
    const int written = WideCharToMultiByte(CP_ACP, 0, text, units, out, static_cast<int>(byteLength), nullptr, nullptr);
    return written > 0 ? written : 0;
}

std::string AnsiText(const WCHAR* text, size_t maxBytes) {
    if (!text || maxBytes == 0) return {};
    std::vector<char> bytes(maxBytes + 1);
    CopyWideToAnsi(bytes.data(), text, static_cast<int>(maxBytes + 1));
    return std::string(bytes.data());
}

}  // namespace tavl::gr
