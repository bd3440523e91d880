// Wide-to-ANSI conversion of the job-header texts.
#include "gr2k/job_header/device_text.h"

#include <vector>

#include "common/base/text_convert.h"
#include "platform/base/kernel32.h"

namespace tavl::gr {

std::string AnsiText(const WCHAR* text, size_t maxBytes) {
    if (!text || maxBytes == 0) return {};
    std::vector<char> bytes(maxBytes + 1);
    CopyWideToAnsi(bytes.data(), text, static_cast<int>(maxBytes + 1));
    return std::string(bytes.data());
}

}  // namespace tavl::gr
