// The spool-folder and settings-root overrides of install sections.
#include "common/install/folder_overrides.h"

#include "common/context/printer_context.h"
#include "common/files/user_profile.h"
#include "common/install/install_ini_keys.h"
#include "common/ini/ini_access.h"
#include "common/system/printer_data.h"
#include "common/system/printer_paths.h"
#include "common/system/registry_values.h"
#include "platform/base/kernel32.h"
#include "platform/base/wide_string.h"

namespace tavl {

namespace {

constexpr WCHAR kSystemDriveMacro[] = u"%SYSTEMDRIVE%";
constexpr WCHAR kSystemRootMacro[] = u"%SYSTEMROOT%";
constexpr WCHAR kSettingsRootLeaf[] = u"_tavl";
constexpr WCHAR kSettingsRootValue[] = u"_TAVLDirectory";
constexpr WCHAR kOn[] = u"ON";
constexpr DWORD kSpoolAllChars = 32;
// Room the spool folder leaves for the file names placed in it.
constexpr size_t kSpoolNameRoom = 21;
// Room the settings root leaves for the files placed below it.
constexpr size_t kSettingsRootRoom = 46;

// Replaces a leading macro (case-insensitive) by replacement when the result fits kPathChars.
void ReplaceLeadingMacro(WCHAR* path, const WCHAR* macro, const WCHAR* replacement) {
    const size_t macroLength = WideLength(macro);
    if (WideCompareNoCaseN(path, macro, macroLength) != 0) return;
    WCHAR expanded[kPathChars] = {};
    WideCopyN(expanded, kPathChars, replacement);
    if (WideLength(expanded) + WideLength(path + macroLength) >= kPathChars) return;
    WideAppend(expanded, kPathChars, path + macroLength);
    WideCopyN(path, kPathChars, expanded);
}

// The Windows folder, and its drive and colon.
void QueryWindowsFolder(WCHAR (&folder)[kPathChars], WCHAR (&drive)[3]) {
    folder[0] = 0;
    GetWindowsDirectoryW(folder, kPathChars);
    drive[0] = folder[0];
    drive[1] = folder[0] ? folder[1] : 0;
    drive[2] = 0;
}

bool FolderExists(const WCHAR* path) {
    const DWORD attributes = GetFileAttributesW(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// Whether the folder is the profiles folder or inside it (C:\Users\..., the folder above the user's
// profile), after its path is made full: a user's profile is no place for the machine's shared
// settings, which the install opens to every user.
bool IsInsideProfiles(const WCHAR* folder) {
    WCHAR profile[kPathChars + 1] = {};
    WCHAR full[kPathChars + 1] = {};
    if (!QueryUserProfileDirectory(profile, kPathChars + 1)) return true;
    WCHAR* lastBackslash = const_cast<WCHAR*>(WideFindLastChar(profile, u'\\'));
    const DWORD fullLength = GetFullPathNameW(folder, kPathChars + 1, full, nullptr);
    if (!lastBackslash || fullLength == 0 || fullLength > kPathChars) return true;
    lastBackslash[0] = 0;  // the profiles folder
    const size_t profilesLength = WideLength(profile);
    return WideCompareNoCaseN(full, profile, profilesLength) == 0 &&
           (full[profilesLength] == 0 || full[profilesLength] == u'\\');
}

DWORD TextBytes(const WCHAR* text) { return static_cast<DWORD>((WideLength(text) + 1) * sizeof(WCHAR)); }

}  // namespace

BOOL ApplySpoolDirectory(const WCHAR* iniPath, const WCHAR* section, PrinterContext* context) {
    WCHAR spool[kPathChars];
    WCHAR all[kSpoolAllChars];
    const InstallKeyState state =
        ReadInstallKey(iniPath, section, install_key::kSpoolDirectory, spool, kPathChars);
    ReadIniString(section, install_key::kSpoolDirectoryAll, u"OFF", all, kSpoolAllChars, iniPath);
    const bool machineWide = WideCompare(all, kOn) == 0;
    if (state == InstallKeyState::Value) {
        WCHAR windows[kPathChars];
        WCHAR drive[3];
        QueryWindowsFolder(windows, drive);
        ReplaceLeadingMacro(spool, kSystemDriveMacro, drive);
        if (FolderExists(spool) && WideLength(spool) + kSpoolNameRoom < kPathChars) {
            if (machineWide) {
                WriteDriverRegistryValue(install_key::kSpoolDirectory, spool, TextBytes(spool));
            } else if (context != nullptr) {
                WritePrinterDataTyped(context->printer, spool, TextBytes(spool), REG_SZ,
                                      install_key::kSpoolDirectory);
            }
        }
    } else if (state == InstallKeyState::Empty && machineWide) {
        WriteDriverRegistryValue(install_key::kSpoolDirectory, u"", sizeof(WCHAR));
    }
    DeleteInstallKeyKeepTime(iniPath, section, install_key::kSpoolDirectory);
    DeleteInstallKeyKeepTime(iniPath, section, install_key::kSpoolDirectoryAll);
    return TRUE;
}

BOOL ApplySettingsRootOverride(HANDLE, const WCHAR* section, const WCHAR* iniPath) {
    WCHAR folder[kPathChars];
    const InstallKeyState state = ReadInstallKey(iniPath, section, install_key::kTavlDirectory, folder, kPathChars);
    if (state == InstallKeyState::Value) {
        WCHAR windows[kPathChars];
        WCHAR drive[3];
        QueryWindowsFolder(windows, drive);
        ReplaceLeadingMacro(folder, kSystemDriveMacro, drive);
        ReplaceLeadingMacro(folder, kSystemRootMacro, windows);
        if (FolderExists(folder) && !IsInsideProfiles(folder)) {
            const size_t length = WideLength(folder);
            if (length > 0 && folder[length - 1] != u'\\' && length + 1 < kPathChars) {
                WideAppend(folder, kPathChars, u"\\");
            }
            if (WideLength(folder) + kSettingsRootRoom < kPathChars) {
                WideAppend(folder, kPathChars, kSettingsRootLeaf);
                WriteDriverRegistryValue(kSettingsRootValue, folder, TextBytes(folder));
            }
        }
    } else if (state == InstallKeyState::Empty) {
        WriteDriverRegistryValue(kSettingsRootValue, u"", sizeof(WCHAR));
    }
    DeleteInstallKeyKeepTime(iniPath, section, install_key::kTavlDirectory);
    return TRUE;
}

BOOL ApplyModelIniSettingsRoot(HANDLE printer, const WCHAR* printerName, PrinterContext*) {
    WCHAR modelIni[kPathChars] = {};
    CopyModelIniPath(printer, modelIni);
    if (modelIni[0] == 0) return FALSE;
    return ApplySettingsRootOverride(printer, printerName, modelIni);
}

BOOL ApplyInstallIniSettingsRoot(HANDLE printer, const WCHAR* printerName) {
    WCHAR installIni[kPathChars] = {};
    BuildMachineInstallIniPath(installIni, kPathChars);
    if (installIni[0] == 0) return FALSE;
    return ApplySettingsRootOverride(printer, printerName, installIni);
}

}  // namespace tavl
