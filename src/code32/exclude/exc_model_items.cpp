// Model items of the job commands and the number, Boolean, list and string conversions.
#include "exclude/exc_model_items.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "common/base/pjl_value_gate.h"
#include "common/base/text_convert.h"
#include "common/context/printer_context.h"
#include "common/model_tables/option_lookup.h"
#include "common/rules/rules_items.h"
#include "common/settings/setting_access.h"
#include "common/settings/setting_item.h"
#include "common/settings/setting_lookup.h"
#include "exclude/exc_command_table.h"

namespace tavl::exc {
namespace {

// The numeric block's scale pair: denominator at 8, numerator at 10; the third value at 6.
constexpr uint32_t kThirdValue = image::numeric_block::kExtra;
constexpr uint32_t kScaleDenominator = image::numeric_block::kExtra + 2;
constexpr uint32_t kScaleNumerator = image::numeric_block::kExtra + 4;
// A setting whose special code is 2 is a length in dots at the destination resolution.
constexpr uint16_t kSpecialDots = 2;
constexpr uint64_t kDeviceUnitsPerInch = 1200;

bool IsWideValueType(uint8_t type) { return type == kValueWideTextOld || type == kValueWideText || type == 13; }

uint32_t Clamp32(uint64_t value) { return static_cast<uint32_t>(std::min<uint64_t>(value, std::numeric_limits<uint32_t>::max())); }

// The leading decimal digits of the text, saturated.
uint64_t DecimalValue(std::string_view text) {
    uint64_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') break;
        value = std::min<uint64_t>(value * 10 + static_cast<uint64_t>(c - '0'), std::numeric_limits<uint32_t>::max());
    }
    return value;
}

// value x numerator / denominator in 64 bits, the division last; the value unchanged when the
// denominator is 0; a result of 0 becomes 1.
uint32_t Scale(uint64_t value, uint64_t numerator, uint64_t denominator) {
    if (denominator == 0) return Clamp32(value);
    const uint64_t scaled = value * numerator / denominator;
    return scaled == 0 ? 1 : Clamp32(scaled);
}

uint64_t DestinationResolution(PrinterContext* context) {
    return static_cast<uint32_t>(GetItemValue(context, kSettingDstResolutionW));
}

}  // namespace

bool IsDotLength(PrinterContext* context, uint32_t setting) {
    const SettingItem* item = FindSettingItem(context, static_cast<uint16_t>(setting));
    return item && item->specialCode == kSpecialDots;
}

ImageRecord FindCommandNode(PrinterContext* context, uint32_t setting, uint32_t variant) {
    if (!context || !context->modelImage) return {};
    const ModelImageView view(context->modelImage);
    ImageRecord withTemplate, lastOfVariant, first;
    ForEachInList(view, view.FirstItem(), image::item::kNext, LinkForm::Plain, [&](ImageRecord item) {
        if (item.U16(image::item::kItemId) != setting) return true;
        if (!first) first = item;
        if (static_cast<uint32_t>(item.I16(image::item::kVariant)) == variant) {
            if (item.U32(image::item::kCommandPair) != 0) {
                withTemplate = item;
                return false;
            }
            lastOfVariant = item;
        }
        return true;
    });
    return withTemplate ? withTemplate : lastOfVariant ? lastOfVariant : first;
}

ImageRecord FindVariantItem(PrinterContext* context, uint32_t setting, uint32_t variant) {
    if (!context || !context->modelImage) return {};
    const ModelImageView view(context->modelImage);
    ImageRecord found;
    ForEachInList(view, view.FirstItem(), image::item::kNext, LinkForm::Plain, [&](ImageRecord item) {
        const bool match = item.U16(image::item::kItemId) == setting &&
                           static_cast<uint32_t>(item.I16(image::item::kVariant)) == variant;
        if (match) found = item;
        return !match;
    });
    return found;
}

bool ModelListTakes(PrinterContext* context, uint32_t setting, uint32_t value) {
    if (!context || !context->modelImage || setting > 0xFFFF) return true;
    const ImageRecord item = FindActiveImageItem(context, static_cast<uint16_t>(setting));
    if (!item || image::OptionNodeSize(item.U16(image::item::kKind)) == 0) return true;
    bool takes = false;
    ForEachModelOption(item, [&](uint16_t optionId, std::string_view) {
        const OptionValueEntry* entry = FindOptionValue(static_cast<uint16_t>(setting), optionId);
        takes = entry && entry->kind == kOptionValueOfSetting && entry->storedValue == value;
        return !takes;
    });
    return takes;
}

std::string_view CommandPrefix(ImageRecord item) { return item.Link(image::item::kCommandPair).Text(image::command_pair::kFirst); }
std::string_view CommandSuffix(ImageRecord item) { return item.Link(image::item::kCommandPair).Text(image::command_pair::kSecond); }

ImageRecord NumericBlock(ImageRecord item) {
    if ((item.U16(image::item::kKind) & image::kind::kBlockMask) != image::kind::kNumeric) return {};
    return item.Link(image::item::kValueBlock);
}
uint32_t NumericMinimum(ImageRecord item) { return NumericBlock(item).U32(image::numeric_block::kMinimum); }
uint32_t NumericMaximum(ImageRecord item) { return NumericBlock(item).U32(image::numeric_block::kMaximum); }
uint32_t NumericThird(ImageRecord item) { return NumericBlock(item).U16(kThirdValue); }

std::string_view BooleanText(ImageRecord item, bool value) {
    return item.Link(image::item::kValueBlock).Text(value ? image::boolean_block::kTrueCommand : image::boolean_block::kFalseCommand);
}

uint32_t ModelTextToValue(PrinterContext* context, const ExcCommand& command, ImageRecord item, std::string_view text) {
    switch (command.kind) {
        case kKindPick: {
            uint32_t found = 0;
            ForEachModelOption(item, [&](uint16_t id, std::string_view optionText) {
                if (optionText != text) return true;
                found = id;
                return false;
            });
            return found;
        }
        case kKindBoolean: return text == BooleanText(item, true) ? 1 : 0;
        case kKindNumber: {
            const uint64_t value = DecimalValue(text);
            const ImageRecord block = NumericBlock(item);
            if (value == 0 || !block) return Clamp32(value);
            const uint64_t numerator = block.U16(kScaleNumerator);
            const uint64_t denominator = block.U16(kScaleDenominator);
            if (IsDotLength(context, command.setting)) {
                return Scale(value, numerator * kDeviceUnitsPerInch, denominator * DestinationResolution(context));
            }
            return Scale(value, numerator, denominator);
        }
        default: return 0;
    }
}

bool ModelTextToNumber(PrinterContext* context, const ExcCommand& command, ImageRecord item, std::string_view text,
                       uint32_t& value) {
    if (text.empty() || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) return false;
    value = ModelTextToValue(context, command, item, text);
    if (!NumericBlock(item)) return true;
    const auto minimum = static_cast<int64_t>(static_cast<int32_t>(NumericMinimum(item)));
    const auto maximum = static_cast<int64_t>(static_cast<int32_t>(NumericMaximum(item)));
    if (minimum <= maximum) value = static_cast<uint32_t>(std::clamp<int64_t>(value, minimum, maximum));
    return true;
}

bool ModelValueToText(PrinterContext* context, const ExcCommand& command, ImageRecord item, uint32_t value,
                      std::string& text) {
    text.clear();
    switch (command.kind) {
        case kKindPick:
            ForEachModelOption(item, [&](uint16_t id, std::string_view optionText) {
                if (id != value) return true;
                text = optionText;
                return false;
            });
            return !text.empty();
        case kKindBoolean: text = BooleanText(item, value != 0); return !text.empty();
        case kKindNumber: {
            const ImageRecord block = NumericBlock(item);
            if (!block) {
                text = "0";
                return true;
            }
            uint32_t shown = 0;
            if (value != 0) {
                const uint64_t numerator = block.U16(kScaleDenominator);
                const uint64_t denominator = block.U16(kScaleNumerator);
                shown = IsDotLength(context, command.setting)
                            ? Scale(value, numerator * DestinationResolution(context), denominator * kDeviceUnitsPerInch)
                            : Scale(value, numerator, denominator);
            }
            text = std::to_string(shown);
            return true;
        }
        case kKindString: {
            const std::string setting = SettingText(context, command.setting);
            if (setting.empty() || HoldsPjlLineBreak(setting)) return false;
            text = "\"" + setting + "\"";
            return true;
        }
        default: return false;
    }
}

std::string SettingText(PrinterContext* context, uint32_t setting) {
    const SettingItem* item = FindSettingItem(context, static_cast<uint16_t>(setting));
    const BYTE* field = item ? GetItemAddress(context, item) : nullptr;
    if (!field) return {};
    const size_t size = GetTypeWordSize(item->typeWord);
    if (IsWideValueType(GetTypeWordValueType(item->typeWord))) {
        std::vector<WCHAR> wide(size / 2 + 1, 0);
        for (size_t i = 0; i < size / 2; ++i) wide[i] = static_cast<WCHAR>(field[2 * i] | field[2 * i + 1] << 8);
        std::vector<char> ansi(size + 1, 0);
        CopyWideToAnsi(ansi.data(), wide.data(), static_cast<int>(size + 1));
        return std::string(ansi.data());
    }
    size_t length = 0;
    while (length < size && field[length] != 0) ++length;
    return std::string(reinterpret_cast<const char*>(field), length);
}

void WriteSettingText(PrinterContext* context, uint32_t setting, std::string_view text) {
    SettingItem* item = FindSettingItem(context, static_cast<uint16_t>(setting));
    if (!item || HoldsNumber(*item)) return;
    const size_t size = GetTypeWordSize(item->typeWord);
    if (size == 0) return;
    std::vector<uint8_t> bytes(size, 0);
    if (IsWideValueType(GetTypeWordValueType(item->typeWord))) {
        std::vector<WCHAR> wide(size / 2 + 1, 0);
        const std::string terminated(text);
        CopyAnsiToWide(wide.data(), terminated.c_str(), static_cast<int>(size / 2));
        for (size_t i = 0; i + 1 < size && i / 2 < wide.size(); i += 2) {
            bytes[i] = static_cast<uint8_t>(wide[i / 2]);
            bytes[i + 1] = static_cast<uint8_t>(wide[i / 2] >> 8);
        }
    } else {
        std::copy_n(text.begin(), std::min(text.size(), size - 1), bytes.begin());
    }
    WriteItemValue(context, item, reinterpret_cast<LONG_PTR>(bytes.data()));
}

}  // namespace tavl::exc
