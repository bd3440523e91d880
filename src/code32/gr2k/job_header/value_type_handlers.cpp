// The ValueTypeHandlerTable and its handlers.
#include "gr2k/job_header/value_type_handlers.h"

#include <cstdint>
#include <string>

#include "gr2k/job_header/pjl_field_text.h"

namespace tavl::gr {
namespace {

constexpr ValueTypeHandler kValueTypeHandlerTable[] = {
    {0x0001, FormatListValue},
    {0x0004, FormatBooleanValue},
    {0x0008, FormatNumericValue},
    {0x0010, FormatStringValue},
    {0x0101, FormatListValue},
    {0x0201, FormatListValue},
    {0x0401, FormatListValue},
};

}  // namespace

void FormatListValue(const OptionCommand& command, TextSink& sink) {
    WriteAffixedText(command, OptionCommandText(command, command.optionValue), sink);
}

void FormatBooleanValue(const OptionCommand& command, TextSink& sink) {
    WriteAffixedText(command, BooleanCommandText(command, command.optionValue), sink);
}

// value x multiplier / divisor of the setting, the quotient truncated toward zero; product and
// quotient are signed and 64-bit, where no 32-bit value and 16-bit pair can wrap, so a negative or
// large value is written as the number it scales to. A divisor of 0 (a damaged record) writes
// nothing.
void FormatNumericValue(const OptionCommand& command, TextSink& sink) {
    const uint16_t divisor = NumericDivisor(command);
    if (divisor == 0) return;
    const int64_t product = int64_t{static_cast<int32_t>(command.optionValue)} * NumericMultiplier(command);
    WriteAffixedText(command, std::to_string(product / divisor), sink);
}

void FormatStringValue(const OptionCommand& command, TextSink& sink) {
    WriteAffixedField(command, SettingPrinterText(command), SettingTextBytes(command), sink);
}

const ValueTypeHandler* FindValueTypeHandler(uint16_t valueType) {
    const uint16_t type = valueType & static_cast<uint16_t>(~kValueTypeIgnoredBit);
    for (const ValueTypeHandler& handler : kValueTypeHandlerTable) {
        if (handler.valueType == type) return &handler;
    }
    return nullptr;
}

}  // namespace tavl::gr
