// The one gate for outside text (setting values, names from printer data, paths, loaded strings)
// on its way into a PJL line of the job stream.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/base/pjl_value_gate.h"
#include "gr2k/job_header/text_sink.h"

namespace tavl::gr {

struct OptionCommand;

// Text in the printer's encoding (Shift-JIS) without the characters that break a PJL line, cut before
// a whole character to at most fieldBytes bytes. Double-byte characters stay whole (their trail bytes
// are never such bytes); a lead byte without its trail is dropped.
std::string PjlFieldText(std::string_view text, size_t fieldBytes);

// Appends outside text, cleaned and bounded by its field.
void WriteFieldText(std::string_view text, size_t fieldBytes, TextSink& sink);
// The command's prefix, the outside text cleaned and bounded, the suffix; nothing at all when no
// text is left.
void WriteAffixedField(const OptionCommand& command, std::string_view text, size_t fieldBytes, TextSink& sink);

}  // namespace tavl::gr
