// The user code in the common-module INI "TV22J170.ini" and in a shared printer's printer data.
#include <cstring>
#include <iterator>

#include "common/base/owned_handles.h"
#include "common/base/text_convert.h"
#include "common/context/printer_context.h"
#include "common/devmode/dm_state_flags.h"
#include "common/files/file_ops.h"
#include "common/files/folder_paths.h"
#include "common/files/settings_folders.h"
#include "common/ini/ini_access.h"
#include "common/model_tables/build_switches.h"
#include "common/settings/setting_access.h"
#include "common/settings/setting_ids.h"
#include "common/settings/setting_lookup.h"
#include "common/settings/setting_text.h"
#include "common/system/printer_data.h"
#include "common/system/printer_identity.h"
#include "common/system/spooler_queries.h"
#include "common/user_code/user_code.h"
#include "common/user_code/user_code_client.h"
#include "platform/base/wide_string.h"

namespace tavl {
namespace {

constexpr WCHAR kCommonIniName[] = u"TV22J170.ini";
constexpr WCHAR kInstallIniName[] = u"TAVL.ini";
constexpr WCHAR kMruSection[] = u"ZORVI UserCode";
constexpr WCHAR kKeyUse[] = u"UserCode";
constexpr WCHAR kKeyCode[] = u"UserCodeString";
constexpr WCHAR kKeyFixed[] = u"UserCodeFIX";
constexpr WCHAR kKeyMru[] = u"MRUUserCode";
constexpr DWORD kTextChars = 260;
// The most bytes read of a server's code; the buffers that receive it are one element longer,
// which leaves room for a terminating zero.
constexpr DWORD kServerCodeBytes = 9;

// The INI path and text buffers of one operation. The machine's INI keeps the per-printer keys and,
// in its own section, the most recently used code of any printer.
struct UserCodeFiles {
    MemoryBlock<WCHAR[]> machineIni = AllocArrayBlock<WCHAR>(kPathChars + 1);
    MemoryBlock<WCHAR[]> code = AllocArrayBlock<WCHAR>(kTextChars);
    MemoryBlock<WCHAR[]> mru = AllocArrayBlock<WCHAR>(kTextChars);
    const WCHAR* section = nullptr;

    explicit UserCodeFiles(PrinterContext* context) {
        // When a block could not be allocated the constructor leaves before touching the buffers,
        // and section stays null. Callers therefore test Ready() before any other method and
        // return 0 when it fails.
        if (!Ready()) return;
        machineIni[0] = code[0] = mru[0] = 0;
        MakeMachineSettingsPath(machineIni.get(), kPathChars, kCommonIniName, context);
        section = GetPrinterName(context);
    }
    bool Ready() const { return machineIni && code && mru; }
    bool MachineIniExists() const { return machineIni[0] && FileExists(machineIni.get()); }
    bool ReadPrinterKey(const WCHAR* key, WCHAR* buffer) const {
        buffer[0] = 0;
        // The default is empty text, so a key that is missing and a key with an empty value both
        // give false and leave nothing in the buffer.
        return ReadIniString(section, key, u"", buffer, kTextChars, machineIni.get()) > 0;
    }
    bool ReadMru(WCHAR* buffer) const {
        buffer[0] = 0;
        return machineIni[0] && ReadIniString(kMruSection, kKeyMru, u"", buffer, kTextChars, machineIni.get()) > 0;
    }
    void WritePrinterKey(const WCHAR* key, const WCHAR* value) const {
        WriteIniString(section, key, value, machineIni.get());
    }
    void WriteMru(const WCHAR* value) const { WriteIniString(kMruSection, kKeyMru, value, machineIni.get()); }
    void WriteDefaults() const {
        WritePrinterKey(kKeyUse, u"0");
        WritePrinterKey(kKeyCode, u"");
        WritePrinterKey(kKeyFixed, u"0");
        WriteMru(u"");
    }
};

void SetCodeText(PrinterContext* context, uint16_t id, const WCHAR* text) {
    if (SettingItem* row = FindSettingItem(context, id)) SetItemText(context, row, text);
}

void GetCodeText(PrinterContext* context, uint16_t id, WCHAR* text, size_t capacity) {
    // Emptied first, so that a setting without a row reads as no code instead of leaving old text
    // in the buffer.
    text[0] = 0;
    if (const SettingItem* row = FindSettingItem(context, id)) GetItemText(context, row, text, capacity);
}

bool ServerSuppliesCode(PrinterContext* context) { return GetItemValue(context, kSettingServerLogCode) != 0; }

void SetUserCodeUse(PrinterContext* context, bool on) {
    if (on) {
        SetDmUserCodeUseOn(context);
    } else {
        SetDmUserCodeUseOff(context);
    }
}

bool InstallIniExists() {
    WCHAR path[kPathChars + 1] = {};
    MakeSystemFolderPath(path, kPathChars, kInstallIniName);
    return path[0] && FileExists(path);
}

}  // namespace

int LoadCommonIniUserCode(PrinterContext* context) {
    const UserCodeFiles files(context);
    if (!files.Ready()) return 0;
    int use = 0;
    if (files.MachineIniExists()) {
        // A non-empty use key is the sign that this printer already has its entries. Its text is
        // not needed: the number is read again as an integer, and the same buffer is then
        // overwritten with the code.
        if (files.ReadPrinterKey(kKeyUse, files.code.get())) {
            use = ReadIniInt(files.section, kKeyUse, 0, files.machineIni.get());
            files.ReadPrinterKey(kKeyCode, files.code.get());
        } else {
            files.code[0] = 0;
            // A printer without entries starts with the code last used for any printer, but with
            // use left at 0. If there is no such code, the buffer stays empty and an empty code is
            // written.
            if (files.ReadMru(files.mru.get())) WideCopyN(files.code.get(), kTextChars, files.mru.get());
            files.WritePrinterKey(kKeyUse, u"0");
            files.WritePrinterKey(kKeyCode, files.code.get());
        }
    } else {
        files.code[0] = 0;
        files.WritePrinterKey(kKeyUse, u"0");
        files.WritePrinterKey(kKeyCode, u"");
        files.WriteMru(u"");
    }
    SetItemValue(context, kSettingLogCodeUse, use);
    SetCodeText(context, kSettingLogCode, files.code.get());
    // Both code settings start from the same text.
    SetCodeText(context, kSettingDllLogCode, files.code.get());
    // The fixed key is read from the INI after the branches above, none of which writes it; a
    // printer whose entries were just created has no such key, so the default 0 switches the
    // device-mode flag off.
    SetUserCodeUse(context, ReadIniInt(files.section, kKeyFixed, 0, files.machineIni.get()) != 0);
    return 1;
}

int WriteUserCodeToCommonIni(PrinterContext* context) {
    const UserCodeFiles files(context);
    if (!files.Ready()) return 0;
    // The server's code is the one that counts here, so the INI stays untouched and the call still
    // reports success.
    if (IsRemotePrinter(context) && ServerSuppliesCode(context)) return 1;
    WCHAR use[16];
    FormatWide(use, std::size(use), u"%d", static_cast<int>(GetItemValue(context, kSettingLogCodeUse)));
    GetCodeText(context, kSettingLogCode, files.code.get(), kTextChars);
    // The fixed mark follows from whether there is a code, not from the use setting: code "1234"
    // with use 0 writes UserCode=0 and UserCodeFIX=1, and switches the device-mode flag on.
    const bool fixed = files.code[0] != 0;
    files.WritePrinterKey(kKeyUse, use);
    files.WritePrinterKey(kKeyCode, files.code.get());
    files.WritePrinterKey(kKeyFixed, fixed ? u"1" : u"0");
    SetUserCodeUse(context, fixed);
    // An empty code is written as well and so clears the most recently used one, whereas the
    // installation path keeps the old one in that case.
    files.WriteMru(files.code.get());
    return 1;
}

int LoadUserCodeDefaultsEnabled(PrinterContext* context) {
    if (IsRemotePrinter(context) && ServerSuppliesCode(context)) return 1;
    return LoadCommonIniUserCode(context);
}

int LoadUserCodeDefaults(PrinterContext* context) {
    return IsUserCodeEnabled() ? LoadUserCodeDefaultsEnabled(context) : 1;
}

void SaveUserCodeSettingsEnabled(PrinterContext* context) {
    UserCodeProviderClient* client = context && context->workArea ? &context->workArea->userCodeClient : nullptr;
    // The flag is asked only when there is a work area to hold the client; without a provider's
    // code the settings' own code is saved.
    if (!client || GetProviderUserCodeFlag(context) != 1) {
        WriteUserCodeToCommonIni(context);
        return;
    }
    WCHAR text[kZucCodeBytes] = {};
    CopyAnsiToWide(text, client->providerUserCode, kZucCodeBytes);
    // WriteUserCodeToCommonIni takes the code from the settings, so the provider's code is put
    // there for the length of that call.
    SetCodeText(context, kSettingLogCode, text);
    WriteUserCodeToCommonIni(context);
    // The user's own code goes back only after the write; restoring it earlier would store it in
    // the INI in place of the provider's. The INI and the device-mode flag keep what the
    // provider's code gave them.
    CopyAnsiToWide(text, client->savedUserCode, kZucCodeBytes);
    SetCodeText(context, kSettingLogCode, text);
}

void SaveUserCodeSettings(PrinterContext* context) {
    if (IsUserCodeEnabled()) SaveUserCodeSettingsEnabled(context);
}

int SyncUserCodeAtInstallEnabled(PrinterContext* context) {
    const UserCodeFiles files(context);
    if (!files.Ready()) return 0;
    if (IsRemotePrinter(context)) {
        // The settings are cleared only when no server code stands behind them. The INI's use and
        // fixed keys go to 0 in both cases, while its stored code and the most recently used one
        // are left alone.
        if (!ServerSuppliesCode(context)) {
            SetItemValue(context, kSettingLogCodeUse, 0);
            SetCodeText(context, kSettingLogCode, u"");
        }
        files.WritePrinterKey(kKeyUse, u"0");
        files.WritePrinterKey(kKeyFixed, u"0");
        return 1;
    }
    // A code given at setup takes precedence over whatever the INI holds: it is stored with use
    // and fixed both 1, and it becomes the most recently used code only when it is not empty.
    if (GetSetupUserCodeFlag(context)) {
        GetCodeText(context, kSettingLogCode, files.code.get(), kTextChars);
        files.WritePrinterKey(kKeyUse, u"1");
        files.WritePrinterKey(kKeyFixed, u"1");
        files.WritePrinterKey(kKeyCode, files.code.get());
        if (files.code[0]) files.WriteMru(files.code.get());
        return 1;
    }
    if (!files.MachineIniExists()) {
        files.WriteDefaults();
        return 1;
    }
    if (files.ReadPrinterKey(kKeyUse, files.code.get())) {
        // With the install INI present and a user code given through it, the printer's existing
        // entries are kept exactly as they are.
        if (InstallIniExists() && context->workArea->installUserCodeGiven) return 1;
        files.WritePrinterKey(kKeyUse, u"0");
        // The stored code survives installation but is switched off: an entry with use 1 and code
        // "1234" ends with use 0, fixed 0 and code "1234", in the INI and in the settings alike.
        files.ReadPrinterKey(kKeyCode, files.code.get());
        SetItemValue(context, kSettingLogCodeUse, 0);
        SetCodeText(context, kSettingLogCode, files.code.get());
        files.WritePrinterKey(kKeyFixed, u"0");
        if (files.code[0]) files.WriteMru(files.code.get());
    } else if (files.ReadMru(files.code.get())) {
        // The INI exists but has no entry for this printer, so the most recently used code is
        // offered to it, switched off until someone turns it on.
        SetItemValue(context, kSettingLogCodeUse, 0);
        SetCodeText(context, kSettingLogCode, files.code.get());
        files.WritePrinterKey(kKeyUse, u"0");
        files.WritePrinterKey(kKeyCode, files.code.get());
        files.WritePrinterKey(kKeyFixed, u"0");
    } else {
        // Neither an entry nor a recent code was found, so there is no text to carry over and the
        // settings are left as they are.
        files.WriteDefaults();
    }
    return 1;
}

int SyncUserCodeAtInstall(PrinterContext* context) {
    return IsUserCodeEnabled() ? SyncUserCodeAtInstallEnabled(context) : 1;
}

int LoadPrinterUserCode(PrinterContext* context) {
    if (!context || IsRemotePrinter(context)) return 0;
    BYTE serverUse = 0;
    // The server's code is taken only when the value can be read and is not 0; otherwise the INI
    // decides.
    if (ReadPrinterDataValue(context->printer, &serverUse, sizeof serverUse, u"ServerUse") && serverUse) {
        BYTE use = 0;
        ReadPrinterDataValue(context->printer, &use, sizeof use, u"UserCodeUse");
        SetItemValue(context, kSettingLogCodeUse, use);
        // Ten zeroed bytes for a read of at most nine: a code that fills all nine still ends in a
        // zero when it is converted.
        char code[kServerCodeBytes + 1] = {};
        ReadPrinterDataValue(context->printer, code, kServerCodeBytes, u"UserCode");
        WCHAR text[kServerCodeBytes + 1] = {};
        CopyAnsiToWide(text, code, static_cast<int>(kServerCodeBytes + 1));
        SetCodeText(context, kSettingLogCode, text);
        return 1;
    }
    return LoadCommonIniUserCode(context);
}

}  // namespace tavl
