// What the writers of one option-command node work on, and the texts of its command record.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "common/model_image/model_image.h"
#include "gr2k/job_header/text_sink.h"
#include "platform/base/win_types.h"

namespace tavl {
struct PrinterContext;
struct SettingItem;
}  // namespace tavl

namespace tavl::gr {

// The setting of a template node, its current option value and its option-command record (the
// compiled item the node names: value-type word, prefix and suffix, value data).
struct OptionCommand {
    PrinterContext* context;
    const SettingItem* item;
    LONG_PTR optionValue;
    ImageRecord record;
};

// Value-type bits of the record's kind word.
constexpr uint16_t kValueTypeIgnoredBit = 0x1000;
constexpr uint16_t kValueTypeNoOutputBit = 0x2000;
constexpr uint16_t kValueTypeFontTable = 0x0401;

uint16_t ValueTypeOf(const OptionCommand& command);
std::string_view PrefixOf(const OptionCommand& command);
std::string_view SuffixOf(const OptionCommand& command);
// The value data of the record.
ImageRecord ValueDataOf(const OptionCommand& command);
// The command text of the record's option whose option value is the given one (empty when none).
std::string_view OptionCommandText(const OptionCommand& command, LONG_PTR optionValue);
// The Boolean texts: the true text for a non-zero value, else the false text.
std::string_view BooleanCommandText(const OptionCommand& command, LONG_PTR value);
// The numeric value data's multiplier and divisor.
uint16_t NumericMultiplier(const OptionCommand& command);
uint16_t NumericDivisor(const OptionCommand& command);
// The setting's text in the printer's encoding (the job name's), within the setting's size.
std::string SettingPrinterText(const OptionCommand& command);
// The setting's size in bytes: the field its text is bounded by.
size_t SettingTextBytes(const OptionCommand& command);

// Prefix, text, suffix; nothing at all for an empty text.
void WriteAffixedText(const OptionCommand& command, std::string_view text, TextSink& sink);

}  // namespace tavl::gr
