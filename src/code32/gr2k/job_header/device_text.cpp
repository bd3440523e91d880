// The job-header texts in the printer's encoding.
#include "gr2k/job_header/device_text.h"

#include <vector>

#include "platform/base/kernel32.h"

namespace tavl::gr {

// Encodes wide text one unit at a time into Shift-JIS and stops at the first character that the
// encoder rejects or that would pass maxBytes, so a two-byte character is not split. ANSI text is
// widened first and then takes the same path.
std::string PrinterText(const WCHAR* text, size_t maxBytes) {
    std::string bytes;
    if (!text) return bytes;
    for (size_t unit = 0; text[unit] != 0; ++unit) {
        char encoded[2] = {};
        const int length = UnicodeToMultiByte(encoded, text + unit, sizeof(WCHAR), kShiftJisMode);
        if (length <= 0 || bytes.size() + static_cast<size_t>(length) > maxBytes) break;
        bytes.append(encoded, static_cast<size_t>(length));
    }
    return bytes;
}

std::string PrinterTextOfAnsi(std::string_view ansi, size_t maxBytes) {
    if (ansi.empty() || maxBytes == 0) return {};
    const int bytes = static_cast<int>(ansi.size());
    const int units = MultiByteToWideChar(CP_ACP, 0, ansi.data(), bytes, nullptr, 0);
    if (units <= 0) return {};
    // The extra zeroed unit is the terminator PrinterText stops at, because MultiByteToWideChar
    // adds none when it is given an explicit length.
    std::vector<WCHAR> wide(static_cast<size_t>(units) + 1, 0);
    if (MultiByteToWideChar(CP_ACP, 0, ansi.data(), bytes, wide.data(), units) != units) return {};
    return PrinterText(wide.data(), maxBytes);
}

}  // namespace tavl::gr
