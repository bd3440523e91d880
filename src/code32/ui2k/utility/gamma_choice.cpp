// The printer gamma choice in the per-printer settings INI.
#include "ui2k/utility/gamma_choice.h"

#include <cstdint>
#include <iterator>

#include "common/ini/ini_access.h"
#include "common/settings/setting_access.h"
#include "common/system/printer_identity.h"
#include "common/system/printer_paths.h"
#include "platform/base/wide_string.h"

namespace tavl {
namespace gamma_ini {
namespace {

// Reads and writes the gamma entries in the INI section named after the printer. The three
// functions share no state; each fetches the INI path again and does nothing with the file when
// that path is null or empty.
constexpr WCHAR kKeySetGamma[] = u"SetGamma";
constexpr uint16_t kFirstDeviceGamma = 10281;  // tdmPrnGammaC, then M, Y, K
constexpr const WCHAR* kGammaKeys[] = {u"GammaC", u"GammaM", u"GammaY", u"GammaK"};

}  // namespace
}  // namespace gamma_ini

INT ReadGammaChoice(PrinterContext* context) {
    const WCHAR* ini = GetSettingsIniPath(context);
    if (!ini || !ini[0]) return kGammaChoiceAbsent;
    // The default 99 lets callers tell a missing key from a stored 0 or 1.
    return ReadIniInt(GetPrinterName(context), gamma_ini::kKeySetGamma, kGammaChoiceAbsent, ini);
}

void WriteGammaChoice(PrinterContext* context, bool setByUser) {
    const WCHAR* ini = GetSettingsIniPath(context);
    if (!ini || !ini[0]) return;
    WriteIniString(GetPrinterName(context), gamma_ini::kKeySetGamma, setByUser ? u"1" : u"0", ini);
}

void WriteDeviceGammaValues(PrinterContext* context) {
    const WCHAR* ini = GetSettingsIniPath(context);
    if (!ini || !ini[0]) return;
    // Key order must follow the setting numbers: index 0 writes 10281 as GammaC, index 3 writes
    // 10284 as GammaK.
    for (size_t i = 0; i < std::size(gamma_ini::kGammaKeys); ++i) {
        // Sixteen characters hold the longest int, -2147483648, with its terminator.
        WCHAR text[16];
        const auto setting = static_cast<uint16_t>(gamma_ini::kFirstDeviceGamma + i);
        FormatWide(text, std::size(text), u"%d", static_cast<int>(GetItemValue(context, setting)));
        WriteIniString(GetPrinterName(context), gamma_ini::kGammaKeys[i], text, ini);
    }
}

}  // namespace tavl
