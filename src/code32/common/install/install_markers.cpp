// The done markers of installs in the install INI, the settings INI and printer data.
#include "common/install/install_markers.h"

#include <cstdint>

#include "common/context/printer_context.h"
#include "common/ini/ini_access.h"
#include "common/install/install_ini_keys.h"
#include "common/system/printer_data.h"
#include "platform/base/wide_string.h"

namespace tavl {

namespace {
// What IsDrvInstSet reads for an absent marker.
constexpr INT kDrvInstSetAbsent = 0x7FFF;
}  // namespace

BOOL WriteIniInt(const WCHAR* section, const WCHAR* iniPath, int value, const WCHAR* key) {
    // The longest int text, "-2147483648", takes 11 characters and its terminating null, so 16
    // always hold it.
    WCHAR text[16];
    FormatWide(text, 16, u"%d", value);
    WriteIniString(section, key, text, iniPath);
    return TRUE;
}

BOOL IsDrvInstSet(const WCHAR* iniPath, const WCHAR* section) {
    if (iniPath == nullptr || section == nullptr) return FALSE;
    const INT value = ReadIniInt(section, install_key::kDrvInstSet, kDrvInstSetAbsent, iniPath);
    // An absent key and a stored 0 both give FALSE, a stored 1 gives TRUE. A stored 32767 equals
    // the default and so reads as absent; do not use it as a marker value.
    return value != kDrvInstSetAbsent && value != 0;
}

BOOL MarkDrvInstSet(const WCHAR* iniPath, const WCHAR* section, int value) {
    return WriteIniInt(section, iniPath, value, install_key::kDrvInstSet);
}

BOOL MarkBatchInstallDone(const WCHAR* iniPath, const WCHAR* section, int value) {
    return WriteIniInt(section, iniPath, value, install_key::kBatchInstallDone);
}

BOOL WriteBatchInstallDone(const WCHAR* iniPath, const WCHAR* section, int value, bool alsoPrinterData,
                           PrinterContext* context) {
    MarkBatchInstallDone(iniPath, section, value);
    // The INI is written in either case; the printer data needs the context for its printer
    // handle, so with a null context the flag has no effect.
    if (alsoPrinterData && context != nullptr) {
        // The fixed 4-byte copy matches the size IsBatchInstallDone reads back.
        const uint32_t stored = static_cast<uint32_t>(value);
        WritePrinterDataBinary(context->printer, &stored, sizeof stored, install_key::kBatchInstallDone);
    }
    return TRUE;
}

BOOL IsBatchInstallDone(HANDLE printer) {
    uint32_t value = 0;
    // A value that cannot be read counts as not done, like a stored 0. A marker written to the INI
    // alone is not seen here.
    if (!ReadPrinterDataValue(printer, &value, sizeof value, install_key::kBatchInstallDone)) return FALSE;
    return value != 0;
}

}  // namespace tavl
