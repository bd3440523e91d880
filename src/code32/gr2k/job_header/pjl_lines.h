// PJL SET lines of the job header.
#pragma once

#include <string_view>

#include "gr2k/job_header/option_command.h"

namespace tavl::gr {

// "@PJL SET ", the name, " = ", the value, a blank, carriage return and line feed.
void WritePjlSetLine(std::string_view name, std::string_view value, TextSink& sink);
// The same with the value between double quotes: outside text, cleaned and bounded by its field.
void WriteQuotedPjlSetLine(std::string_view name, std::string_view value, size_t fieldBytes, TextSink& sink);

// Special kind 11: the command's Boolean text chosen by the value, with prefix and suffix. The
// chapter lines that follow it for an enabled chapter print come from the per-model chapter hook,
// which supplies no chapter records in this model, so no line follows.
void WriteChapterSettings(const OptionCommand& command, TextSink& sink);

}  // namespace tavl::gr
