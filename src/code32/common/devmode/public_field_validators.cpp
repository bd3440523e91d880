// The public-field validators: the model's answer first, a fixed test where the model has none.
#include "common/devmode/public_field_validators.h"

#include <cstdint>

#include "common/devmode/item_value_check.h"
#include "common/model_tables/value_lists.h"

namespace tavl {
namespace {

// Settings of the public fields.
constexpr uint16_t kOrientation = 7;
constexpr uint16_t kPaperSize = 8;
constexpr uint16_t kDefaultSource = 13;
constexpr uint16_t kPrintQuality = 14;
constexpr uint16_t kColor = 15;
constexpr uint16_t kDuplex = 16;
constexpr uint16_t kTTOption = 18;
constexpr uint16_t kICMMethod = 27;
constexpr uint16_t kICMIntent = 28;
constexpr uint16_t kMediaType = 29;
constexpr uint16_t kDitherType = 30;

constexpr LONG_PTR kDitherGrayscale = 10;  // DMDITHER_GRAYSCALE

using ModelCheck = int (*)(uint16_t id, LONG_PTR value, PrinterContext* context);
using FixedTest = BOOL (*)(LONG_PTR value);

bool InRange(LONG_PTR value, LONG_PTR low, LONG_PTR high) { return value >= low && value <= high; }
LONG_PTR AsShort(LONG_PTR value) { return static_cast<int16_t>(value); }
bool Listed(uint16_t id, LONG_PTR value) { return IsValueInItemList(id, value) != FALSE; }

// The model's answer when it has one; otherwise the fixed test (none: refused).
int Validate(ModelCheck check, uint16_t id, LONG_PTR value, PrinterContext* context, FixedTest fallback) {
    switch (check(id, value, context)) {
        case kSettingValueAccepted: return TRUE;
        case kSettingValueRefused: return FALSE;
        default: return fallback && fallback(value) ? TRUE : FALSE;
    }
}

}  // namespace

BOOL IsDefaultSourceCode(LONG_PTR value) { return InRange(AsShort(value), 1, 15) || Listed(kDefaultSource, value); }
BOOL IsCodeOneOrTwo(LONG_PTR value) { return InRange(value, 1, 2); }
BOOL IsStandardPaperCode(LONG_PTR value) { return InRange(AsShort(value), 1, 118) || Listed(kPaperSize, value); }
BOOL IsListedPrintQuality(LONG_PTR value) { return Listed(kPrintQuality, value); }
BOOL IsDmResCode(LONG_PTR value) { return InRange(value, -4, -1); }
BOOL IsDuplexCode(LONG_PTR value) { return InRange(value, 1, 3); }
BOOL IsTTOptionCode(LONG_PTR value) { return InRange(value, 1, 4); }
BOOL IsICMMethodCode(LONG_PTR value) { return InRange(value, 1, 4) || Listed(kICMMethod, value); }
BOOL IsICMIntentCode(LONG_PTR value) { return InRange(value, 1, 2) || Listed(kICMIntent, value); }
BOOL IsMediaTypeCode(LONG_PTR value) { return InRange(value, 1, 3) || Listed(kMediaType, value); }
BOOL IsDitherTypeCode(LONG_PTR value) {
    return InRange(value, 1, 4) || value == kDitherGrayscale || Listed(kDitherType, value);
}

int ValidateDmDefaultSource(LONG_PTR value, PrinterContext* context) {
    return Validate(ValidateSettingValue, kDefaultSource, value, context, IsDefaultSourceCode);
}
int ValidateDmOrientation(LONG_PTR value, PrinterContext* context) {
    return Validate(ValidateSettingValueOrReset, kOrientation, value, context, IsCodeOneOrTwo);
}
int ValidateDmPaperSize(LONG_PTR value, PrinterContext* context) {
    return Validate(ValidateSettingValue, kPaperSize, value, context, nullptr);
}
int ValidateDmPrintQuality(LONG_PTR value, PrinterContext* context) {
    return Validate(ValidateSettingValue, kPrintQuality, value, context, IsListedPrintQuality);
}
int ValidateDmDuplex(LONG_PTR value, PrinterContext* context) {
    return Validate(ValidateSettingValue, kDuplex, value, context, IsDuplexCode);
}
int ValidateDmColor(LONG_PTR value, PrinterContext* context) {
    return Validate(ValidateSettingValue, kColor, value, context, IsCodeOneOrTwo);
}
int ValidateDmTTOption(LONG_PTR value, PrinterContext* context) {
    return Validate(ValidateSettingValue, kTTOption, value, context, IsTTOptionCode);
}
int ValidateDmICMMethod(LONG_PTR value, PrinterContext* context) {
    return Validate(ValidateSettingValue, kICMMethod, value, context, IsICMMethodCode);
}
int ValidateDmICMIntent(LONG_PTR value, PrinterContext* context) {
    return Validate(ValidateSettingValue, kICMIntent, value, context, IsICMIntentCode);
}
int ValidateDmMediaType(LONG_PTR value, PrinterContext* context) {
    return Validate(ValidateSettingValue, kMediaType, value, context, IsMediaTypeCode);
}
int ValidateDmDitherType(LONG_PTR value, PrinterContext* context) {
    return Validate(ValidateSettingValue, kDitherType, value, context, IsDitherTypeCode);
}
int ValidateDmFormName(const WCHAR*, PrinterContext*) { return TRUE; }

}  // namespace tavl
