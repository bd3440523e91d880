// Copying the printer-information key between INI files.
#include "common/scenario/printer_information_key.h"

#include "common/ini/ini_access.h"

namespace tavl {

BOOL CopyPrinterInformationKey(const WCHAR* target, const WCHAR* source) {
    constexpr size_t kValueChars = 260;
    WCHAR value[kValueChars] = {};
    ReadIniString(u"PrinterInformation", u"ZORVIINFO", u"", value, kValueChars, source);
    WriteIniString(u"PrinterInformation", u"ZORVIINFO", value, target);
    return TRUE;
}

}  // namespace tavl
