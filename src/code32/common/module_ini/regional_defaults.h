// The regional rule: the locale digit of the user's country code, and the paper and unit it gives.
#pragma once

#include <cstdint>

#include "platform/base/win_types.h"

namespace tavl {

struct PrinterContext;

// Device-mode paper codes and units the rule gives.
constexpr uint16_t kPaperLetter = 1;
constexpr uint16_t kPaperA4 = 9;
constexpr uint16_t kUnitMillimetre = 0;
constexpr uint16_t kUnitInch = 1;

struct RegionalDefaults {
    uint16_t localeDigit;  // 1, 2 or 5 for country codes beginning with that digit, else 0
    uint16_t paper;
    uint16_t unit;
};

// The rule for a country code text (LOCALE_ICOUNTRY).
RegionalDefaults RegionalDefaultsForCountry(const WCHAR* countryCode);
// The rule for the user's default locale.
RegionalDefaults GetRegionalDefaults();
// The locale digit of the user's default locale: 0, 1, 2 or 5.
uint16_t GetLocaleCountryDigit(PrinterContext* context);
// Locale digit, unit and paper into the context's CommonModuleValues (no INI is written), then
// tdmLocaleID = the digit; TRUE when the setting exists.
BOOL ApplyLocaleDefaults(PrinterContext* context);

}  // namespace tavl
