// PJL SET lines and the chapter settings.
#include "gr2k/job_header/pjl_lines.h"

#include <string>

#include "gr2k/job_header/pjl_field_text.h"

namespace tavl::gr {

void WritePjlSetLine(std::string_view name, std::string_view value, TextSink& sink) {
    sink.Append("@PJL SET ");
    sink.Append(name);
    sink.Append(" = ");
    sink.Append(value);
    sink.Append(" \r\n");
}

void WriteQuotedPjlSetLine(std::string_view name, std::string_view value, size_t fieldBytes, TextSink& sink) {
    WritePjlSetLine(name, "\"" + PjlFieldText(value, fieldBytes) + "\"", sink);
}

void WriteChapterSettings(const OptionCommand& command, TextSink& sink) {
    WriteAffixedText(command, BooleanCommandText(command, command.optionValue), sink);
}

}  // namespace tavl::gr
