// Reading an option-command record and the setting it writes.
#include "gr2k/job_header/option_command.h"

#include <vector>

#include "common/settings/setting_access.h"
#include "common/settings/setting_item.h"
#include "gr2k/job_header/device_text.h"
#include "gr2k/job_header/job_items.h"

namespace tavl::gr {
namespace {

// The numeric value data's scale pair: the seventh and eighth numbers of the description.
constexpr uint32_t kNumericDivisor = image::numeric_block::kExtra + 2;
constexpr uint32_t kNumericMultiplier = image::numeric_block::kExtra + 4;

// Wide-text value types of a setting.
constexpr uint8_t kValueWideTextLong = 13;

bool IsWideText(uint8_t valueType) { return valueType == kValueWideText || valueType == kValueWideTextLong; }

}  // namespace

uint16_t ValueTypeOf(const OptionCommand& command) { return command.record.U16(image::item::kKind); }

std::string_view PrefixOf(const OptionCommand& command) {
    return command.record.Link(image::item::kCommandPair).Text(image::command_pair::kFirst);
}

std::string_view SuffixOf(const OptionCommand& command) {
    return command.record.Link(image::item::kCommandPair).Text(image::command_pair::kSecond);
}

ImageRecord ValueDataOf(const OptionCommand& command) { return command.record.Link(image::item::kValueBlock); }

std::string_view OptionCommandText(const OptionCommand& command, LONG_PTR optionValue) {
    const ImageRecord first = ValueDataOf(command);
    std::string_view text;
    ForEachInList(ModelImageView(first.Bytes()), first, image::option::kNext, LinkForm::Plain, [&](ImageRecord option) {
        if (option.U16(image::option::kValueId) != static_cast<uint16_t>(optionValue)) return true;
        text = option.Text(image::option::kCommand);
        return false;
    });
    return text;
}

std::string_view BooleanCommandText(const OptionCommand& command, LONG_PTR value) {
    return ValueDataOf(command).Text(value != 0 ? image::boolean_block::kTrueCommand : image::boolean_block::kFalseCommand);
}

uint16_t NumericMultiplier(const OptionCommand& command) { return ValueDataOf(command).U16(kNumericMultiplier); }
uint16_t NumericDivisor(const OptionCommand& command) { return ValueDataOf(command).U16(kNumericDivisor); }

std::string SettingPrinterText(const OptionCommand& command) {
    const BYTE* field = GetItemAddress(command.context, command.item);
    if (!field) return {};
    const size_t size = GetTypeWordSize(command.item->typeWord);
    if (IsWideText(GetTypeWordValueType(command.item->typeWord))) {
        std::vector<WCHAR> wide(size / 2 + 1, 0);
        for (size_t i = 0; i < size / 2; ++i) wide[i] = static_cast<WCHAR>(field[2 * i] | field[2 * i + 1] << 8);
        return PrinterText(wide.data(), size);
    }
    size_t length = 0;
    while (length < size && field[length] != 0) ++length;
    const std::string_view text(reinterpret_cast<const char*>(field), length);
    // The job-control library's values are kept as the printer reads them; every other text is in
    // the machine's code page.
    if (KeepsPrinterText(command.item->settingId)) return std::string(text);
    return PrinterTextOfAnsi(text, size);
}

size_t SettingTextBytes(const OptionCommand& command) {
    return command.item ? GetTypeWordSize(command.item->typeWord) : 0;
}

void WriteAffixedText(const OptionCommand& command, std::string_view text, TextSink& sink) {
    if (text.empty()) return;
    sink.Append(PrefixOf(command));
    sink.Append(text);
    sink.Append(SuffixOf(command));
}

}  // namespace tavl::gr
