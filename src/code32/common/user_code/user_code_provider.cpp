// The user-code provider DLL named in the registry: loaded, asked for the client's code, and freed
// again within one query.
#include <cstring>

#include "common/base/owned_handles.h"
#include "common/base/path_pieces.h"
#include "common/base/text_convert.h"
#include "common/context/printer_context.h"
#include "common/devmode/dm_state_flags.h"
#include "common/model_tables/build_switches.h"
#include "common/settings/setting_access.h"
#include "common/settings/setting_ids.h"
#include "common/settings/setting_lookup.h"
#include "common/settings/setting_text.h"
#include "common/settings_store/setting_store_item.h"
#include "common/system/printer_data.h"
#include "common/system/spooler_queries.h"
#include "common/user_code/user_code.h"
#include "common/user_code/user_code_client.h"
#include "platform/security/advapi32.h"
#include "platform/base/kernel32.h"
#include "platform/base/wide_string.h"

namespace tavl {
namespace {

// Fetches the client's user code from a provider DLL and puts it into the settings. Control runs
// from QueryUserCodeProvider to QueryProviderUserCode, which opens the provider, asks it once,
// records the answer and closes it again. The module, its three entry points, its data handle and
// the code share the work area's userCodeClient, where a non-null module marks an open provider.
// Afterwards the device mode's DLL flags and one byte of printer data tell whether the provider
// answered.
constexpr WCHAR kProvidersKey[] = u"Software\\ZORVI\\zorucode\\Providers";
constexpr WCHAR kProviderValue[] = u"ProviderDLL";
constexpr DWORD kProviderPathBytes = 1025;

// The provider path from the registry into path (capacity kProviderPathBytes); false when the key
// or value is missing, not REG_SZ, or too long.
bool ReadProviderPath(WCHAR* path) {
    RegistryKey providers;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kProvidersKey, 0, KEY_READ, providers.Receive()) != ERROR_SUCCESS) {
        return false;
    }
    DWORD type = 0;
    // Two bytes are held back from the query, so at most 1023 of the 1025 zeroed bytes are filled
    // and a path stored without a terminator still ends in zeros. A longer value makes the query
    // fail.
    DWORD bytes = kProviderPathBytes - sizeof(WCHAR);
    std::memset(path, 0, kProviderPathBytes);
    if (RegQueryValueExW(providers.Get(), kProviderValue, nullptr, &type, reinterpret_cast<BYTE*>(path), &bytes) !=
        ERROR_SUCCESS) {
        return false;
    }
    return type == REG_SZ;
}

// Null for a missing context or work area; the open, close and query calls each test for it before
// they touch the client.
UserCodeProviderClient* ClientOf(PrinterContext* context) {
    return context && context->workArea ? &context->workArea->userCodeClient : nullptr;
}

// Zero-fills all 32 bytes and copies at most 31, so a 40-character source keeps its first 31
// characters and the result stays terminated.
void CopyCode(char* destination, const char* source) {
    std::memset(destination, 0, kZucCodeBytes);
    for (size_t i = 0; i + 1 < kZucCodeBytes && source[i]; ++i) destination[i] = source[i];
}

// The provider's answer into the settings: its code (or none) becomes the job's code.
void TakeProviderAnswer(PrinterContext* context, UserCodeProviderClient* client, DWORD result) {
    // Result 0 with an empty code counts as no code, just as kZucNoClientCode does.
    const bool hasCode = result == 0 && client->providerUserCode[0] != 0;
    if (!hasCode) std::memset(client->providerUserCode, 0, kZucCodeBytes);
    if (hasCode) {
        SetDmUserCodeUseOn(context);
    } else {
        SetDmUserCodeUseOff(context);
    }
    SetItemValue(context, kSettingLogCodeUse, hasCode ? 1 : 0);
    WCHAR text[kZucCodeBytes] = {};
    // The log code still in the settings goes into savedUserCode before the provider's code
    // replaces it; in the other order the earlier value would be lost.
    SettingItem* logCode = FindSettingItem(context, kSettingLogCode);
    GetItemText(context, logCode, text, kZucCodeBytes);
    char saved[kZucCodeBytes] = {};
    CopyWideToAnsi(saved, text, kZucCodeBytes);
    CopyCode(client->savedUserCode, saved);
    CopyAnsiToWide(text, client->providerUserCode, kZucCodeBytes);
    SetItemText(context, logCode, text);
    SettingItem* dllCode = FindSettingItem(context, kSettingDllLogCode);
    SetItemText(context, dllCode, text);
    if (dllCode) WriteSettingToPrinterData(context->printer, context, dllCode);
}

}  // namespace

int LoadUserCodeProvider(UserCodeProviderClient* client, PrinterContext*) {
    constexpr int kNoProvider = 2;
    // 1025 / 2 + 1 gives 513 characters, 1026 bytes, which holds the 1025 bytes that
    // ReadProviderPath clears.
    MemoryBlock<WCHAR[]> path = AllocArrayBlock<WCHAR>(kProviderPathBytes / sizeof(WCHAR) + 1);
    // The key is the administrators' (HKLM); a name without its drive would be searched for.
    if (!client || !path || !ReadProviderPath(path.get()) || !IsFullPath(path.get())) return kNoProvider;
    LibraryHandle library(LoadLibraryW(path.get()));
    if (!library) return kNoProvider;
    const auto open = GetLibraryEntry<ZucOpenUcDataFn>(library.Get(), kZucOpenEntry);
    const auto close = GetLibraryEntry<ZucCloseUcDataFn>(library.Get(), kZucCloseEntry);
    const auto getCode = GetLibraryEntry<ZucGetClientUserCodeFn>(library.Get(), kZucGetCodeEntry);
    if (!open || !close || !getCode) return kNoProvider;
    // The client takes over the module only after all three entries were found, so an earlier
    // return leaves its fields unchanged and the module with the local handle.
    client->module = library.Detach();
    client->open = open;
    client->close = close;
    client->getClientCode = getCode;
    client->dataHandle = 0;
    return 0;
}

int OpenUserCodeProvider(PrinterContext* context) {
    UserCodeProviderClient* client = ClientOf(context);
    if (!client) return 2;
    // A provider that is still open is used again with the same data handle.
    if (client->module) return 0;
    int result = LoadUserCodeProvider(client, context);
    if (result == 0) result = static_cast<int>(client->open(0, 1, 0, &client->dataHandle));
    // Unloads a DLL whose open call failed. When nothing was loaded, the module is null and the
    // close does nothing.
    if (result != 0) CloseUserCodeProvider(context);
    return result;
}

int CloseUserCodeProvider(PrinterContext* context) {
    UserCodeProviderClient* client = ClientOf(context);
    if (!client || !client->module) return 0;
    // The close entry lies inside the DLL, so it has to run before FreeLibrary.
    if (client->dataHandle) client->close(client->dataHandle, 0);
    FreeLibrary(client->module);
    client->module = nullptr;
    client->open = nullptr;
    client->close = nullptr;
    client->getClientCode = nullptr;
    client->dataHandle = 0;
    return 0;
}

int QueryProviderUserCode(PrinterContext* context) {
    UserCodeProviderClient* client = ClientOf(context);
    if (!client) return 0;
    int answer = 0;
    if (OpenUserCodeProvider(context) == 0) {
        std::memset(client->providerUserCode, 0, kZucCodeBytes);
        // One byte longer than the size told to the provider, and zeroed beforehand.
        char code[kZucCodeBytes + 1] = {};
        DWORD size = kZucCodeBytes;
        const DWORD result = client->getClientCode(client->dataHandle, 0, 0, 0, code, &size);
        if (result == 0 || result == kZucNoClientCode) {
            code[kZucCodeBytes - 1] = 0;  // a provider that filled the whole buffer is cut
            CopyCode(client->providerUserCode, code);
            TakeProviderAnswer(context, client, result);
            // A client without a code is still an answer: 232 gives 1 with an empty code. Any
            // other non-zero result leaves the settings unchanged and gives 0.
            answer = 1;
        }
    }
    // Runs for a printer that is not remote even when the provider gave no answer.
    if (!IsRemotePrinter(context)) WriteUserCodeToCommonIni(context);
    CloseUserCodeProvider(context);
    const BYTE used = answer ? 1 : 0;
    WritePrinterDataBinary(context->printer, &used, sizeof used, u"DllUserCodeUse");
    return answer;
}

void QueryUserCodeProviderEnabled(PrinterContext* context) {
    if (QueryProviderUserCode(context)) {
        SetDmUserCodeDllOn(context);
        SetDmUserCodeDll2On(context);
    } else {
        SetDmUserCodeDllOff(context);
        SetDmUserCodeDll2Off(context);
    }
}

void QueryUserCodeProvider(PrinterContext* context) {
    // With user codes switched off the provider is not loaded and the DLL flags keep their values.
    if (IsUserCodeEnabled()) QueryUserCodeProviderEnabled(context);
}

}  // namespace tavl
