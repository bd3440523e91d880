// The writers of an option command by the value type of its record.
#pragma once

#include <cstdint>

#include "gr2k/job_header/option_command.h"

namespace tavl::gr {

void FormatListValue(const OptionCommand& command, TextSink& sink);
void FormatBooleanValue(const OptionCommand& command, TextSink& sink);
void FormatNumericValue(const OptionCommand& command, TextSink& sink);
void FormatStringValue(const OptionCommand& command, TextSink& sink);

// One row of the ValueTypeHandlerTable.
struct ValueTypeHandler {
    uint16_t valueType;
    void (*write)(const OptionCommand& command, TextSink& sink);
};

// The handler of a value-type word (bit 0x1000 ignored); null for a type the table lacks.
const ValueTypeHandler* FindValueTypeHandler(uint16_t valueType);

}  // namespace tavl::gr
