// Cleaning and bounding outside text for the PJL lines of the job header.
#include "gr2k/job_header/pjl_field_text.h"

#include "gr2k/job_header/option_command.h"
#include "gr2k/text/multibyte_text.h"

namespace tavl::gr {

std::string PjlFieldText(std::string_view text, size_t fieldBytes) {
    std::string clean;
    for (size_t i = 0; i < text.size();) {
        const auto byte = static_cast<uint8_t>(text[i]);
        // The text is in the printer's encoding (Shift-JIS) on every machine: its lead bytes, not the
        // machine's, tell a double-byte character.
        const bool lead = IsShiftJisLeadByte(byte);
        const bool pair = lead && i + 1 < text.size() && !BreaksPjlLine(static_cast<uint8_t>(text[i + 1]));
        const size_t length = pair ? 2 : 1;
        // A lead byte without its trail byte is dropped alone; what follows it is looked at afresh.
        const bool keep = pair || (!lead && !BreaksPjlLine(byte));
        if (keep) {
            if (clean.size() + length > fieldBytes) break;
            clean.append(text.substr(i, length));
        }
        i += length;
    }
    return clean;
}

void WriteFieldText(std::string_view text, size_t fieldBytes, TextSink& sink) {
    sink.Append(PjlFieldText(text, fieldBytes));
}

void WriteAffixedField(const OptionCommand& command, std::string_view text, size_t fieldBytes, TextSink& sink) {
    WriteAffixedText(command, PjlFieldText(text, fieldBytes), sink);
}

}  // namespace tavl::gr
