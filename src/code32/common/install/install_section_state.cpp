// The test whether a printer's install section still holds work.
#include "common/install/install_section_state.h"

#include "common/context/printer_context.h"
#include "common/feature_modules/model_feature_hooks.h"
#include "common/files/file_ops.h"
#include "common/ini/ini_access.h"
#include "common/install/install_ini_keys.h"
#include "common/system/printer_identity.h"
#include "common/system/printer_paths.h"

namespace tavl {

namespace {

// Keys read with the default "" whose non-empty value is work.
constexpr const WCHAR* kTextWorkKeys[] = {install_key::kDefaultTst, install_key::kSetUserId,
                                          install_key::kSetOwnerId};
// Keys of the "*" convention whose presence (even empty) is work, on models with the extended
// job-control items.
constexpr const WCHAR* kAuthenticationKeys[] = {
    install_key::kSetAuthenticationMode, install_key::kSetAuthenticationSecureMode,
    install_key::kSetAuthenticationNetworkKey, install_key::kSetAuthenticationUserName};
// Long enough to tell an empty value from a value; the values themselves are not used here.
constexpr DWORD kProbeChars = 8;

// With the default "" an absent key and an empty one both read as 0 characters, so neither is
// work. A value longer than the probe is cut but still gives a non-zero count.
bool HasTextValue(const WCHAR* iniPath, const WCHAR* section, const WCHAR* key) {
    WCHAR probe[kProbeChars];
    return ReadIniString(section, key, u"", probe, kProbeChars, iniPath) != 0;
}

bool IsPresent(const WCHAR* iniPath, const WCHAR* section, const WCHAR* key) {
    WCHAR probe[kProbeChars];
    // Unlike HasTextValue, this counts a key with no text: "SetUserCode=" reads as Empty, not
    // Absent, and so is present.
    return ReadInstallKey(iniPath, section, key, probe, kProbeChars) != InstallKeyState::Absent;
}

BOOL HasPendingSection(const WCHAR* iniPath, const WCHAR* section, PrinterContext* context) {
    // A null or empty path, or a file that does not exist, means nothing is pending. Callers rely
    // on this and pass their path on without testing it.
    if (iniPath == nullptr || iniPath[0] == 0 || !FileExists(iniPath)) return FALSE;
    return !IsInstallSectionSettledFor(iniPath, section, context);
}

}  // namespace

// Stops at the first key that is work. A section holding just "SetUserID=" is settled, since that
// key needs text; one holding just "SetUserCode=" is not, since its presence is enough.
BOOL IsInstallSectionSettledFor(const WCHAR* iniPath, const WCHAR* section, PrinterContext* context) {
    // Not settled means pending to HasPendingSection, so a null section of an existing file
    // answers TRUE there.
    if (section == nullptr) return FALSE;
    if (HasTextValue(iniPath, section, install_key::kDefaultTst)) return FALSE;
    if (IsPresent(iniPath, section, install_key::kSetUserCode)) return FALSE;
    for (const WCHAR* key : kTextWorkKeys) {
        if (HasTextValue(iniPath, section, key)) return FALSE;
    }
    // The context serves this query alone; the other keys are judged alike for every model.
    if (QueryModelFeature(context, kFeatureExtendedJobControl, nullptr) != 0) {
        for (const WCHAR* key : kAuthenticationKeys) {
            if (IsPresent(iniPath, section, key)) return FALSE;
        }
    }
    return !IsPresent(iniPath, section, install_key::kTavlDirectory);
}

BOOL IsInstallSectionSettled(const WCHAR* iniPath, const WCHAR* section) {
    return IsInstallSectionSettledFor(iniPath, section, nullptr);
}

BOOL HasContextInstallSettings(PrinterContext* context) {
    // Without a work area the path is null, which HasPendingSection answers with FALSE.
    return HasPendingSection(GetMachineInstallIniPath(context), GetPrinterName(context), context);
}

BOOL HasPendingInstallSettings(const WCHAR* printerName) {
    // Must start zeroed: BuildMachineInstallIniPath leaves a buffer it finds too small untouched,
    // and the empty path then reads as nothing pending.
    WCHAR iniPath[kPathChars] = {};
    BuildMachineInstallIniPath(iniPath, kPathChars);
    return HasPendingSection(iniPath, printerName, nullptr);
}

BOOL HasPendingModelInstallSettings(const WCHAR* printerName, HANDLE printer) {
    WCHAR iniPath[kPathChars] = {};
    CopyModelIniPath(printer, iniPath);
    return HasPendingSection(iniPath, printerName, nullptr);
}

BOOL HasInstallSectionForPrinter(HANDLE printer) {
    WCHAR iniPath[kPathChars] = {};
    BuildMachineInstallIniPath(iniPath, kPathChars);
    WCHAR printerName[kNameSlotChars] = {};
    // The section is the printer's name, so without a name there is nothing to look up.
    if (!CopyPrinterInfoName(printer, printerName)) return FALSE;
    if (iniPath[0] == 0 || !FileExists(iniPath)) return FALSE;
    WCHAR keys[kProbeChars];
    // A null key asks for the section's key names, and 0 characters means it has none. The short
    // buffer is enough, as just the count matters. A section that has keys, but none that is work,
    // passes here and is turned down by the settled test below.
    if (ReadIniString(printerName, nullptr, u"", keys, kProbeChars, iniPath) == 0) return FALSE;
    return !IsInstallSectionSettled(iniPath, printerName);
}

}  // namespace tavl
