// The regional rule of the first-use defaults.
#include "common/module_ini/regional_defaults.h"

#include "common/context/printer_context.h"
#include "common/settings/setting_access.h"
#include "common/settings/setting_ids.h"
#include "common/settings/setting_lookup.h"
#include "platform/base/win32.h"

namespace tavl {
namespace {

// Turns the user's country code into a locale digit, a paper and a unit. GetRegionalDefaults reads
// the code from Windows and passes it to the rule, and ApplyLocaleDefaults stores the result in
// the work area before it sets the locale setting.
constexpr int kCountryChars = 8;

}  // namespace

RegionalDefaults RegionalDefaultsForCountry(const WCHAR* countryCode) {
    const WCHAR first = countryCode ? countryCode[0] : 0;
    // The first character alone decides: "1" gives digit 1, Letter and inch, "52" gives digit 5
    // with the same pair, and "81", empty or null text gives 0, A4 and millimetre.
    if (first == u'1' || first == u'2' || first == u'5') {
        return {static_cast<uint16_t>(first - u'0'), kPaperLetter, kUnitInch};
    }
    return {0, kPaperA4, kUnitMillimetre};
}

RegionalDefaults GetRegionalDefaults() {
    WCHAR country[kCountryChars] = {};
    if (GetLocaleInfoW(GetUserDefaultLCID(), LOCALE_ICOUNTRY, country, kCountryChars) <= 0) country[0] = 0;
    return RegionalDefaultsForCountry(country);
}

uint16_t GetLocaleCountryDigit(PrinterContext*) { return GetRegionalDefaults().localeDigit; }

BOOL ApplyLocaleDefaults(PrinterContext* context) {
    if (!context || !context->workArea) return FALSE;
    const RegionalDefaults defaults = GetRegionalDefaults();
    CommonModuleValues& values = context->workArea->commonModule;
    values.localeDigit = defaults.localeDigit;
    values.defaultUnit = defaults.unit;
    values.defaultPaper = defaults.paper;
    // The work area values are already stored here, so FALSE for a missing setting does not undo
    // them.
    SettingItem* item = FindSettingItem(context, kSettingLocaleId);
    if (!item) return FALSE;
    SetItemValue(context, kSettingLocaleId, defaults.localeDigit);
    return TRUE;
}

}  // namespace tavl
