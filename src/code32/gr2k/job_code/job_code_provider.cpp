// The job-code provider client: the job's values fetched from ZORJC32.DLL at the start of a
// document and stored in the job's settings.
#include "gr2k/job_code/job_code_provider.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "common/feature_modules/model_feature_hooks.h"
#include "common/job_control/job_control_items.h"
#include "common/model_tables/build_switches.h"
#include "common/settings/setting_access.h"
#include "common/settings/setting_item.h"
#include "common/settings/setting_lookup.h"
#include "common/system/protected_printer_data.h"
#include "gr2k/job_code/job_code_items.h"
#include "platform/security/advapi32.h"
#include "platform/base/kernel32.h"
#include "platform/spooler/winspool.h"
#include "platform/spooler/winspool_jobs.h"

namespace tavl::gr {
namespace {

// The most bytes a spooler record may need: far above any printer's or job's information.
constexpr DWORD kMaxSpoolerRecordBytes = 0x100000;
constexpr DWORD kUserNameChars = 256;
constexpr char16_t kUnknownUser[] = u"UNKNOWN";
// The longest ANSI value of an item (half its largest buffer), with room for the setting's field.
constexpr size_t kMaxItemTextBytes = 512;

// A spooler record read with a size probe that must report ERROR_INSUFFICIENT_BUFFER, then into a
// zero-filled block of the size needed; empty on any failure.
template <typename Query>
std::vector<uint64_t> ReadSpoolerRecord(Query query) {
    DWORD needed = 0;
    if (query(nullptr, 0, &needed) || GetLastError() != ERROR_INSUFFICIENT_BUFFER || needed == 0 ||
        needed > kMaxSpoolerRecordBytes) {
        return {};
    }
    std::vector<uint64_t> block((needed + sizeof(uint64_t) - 1) / sizeof(uint64_t), 0);
    if (!query(reinterpret_cast<LPBYTE>(block.data()), needed, &needed)) return {};
    return block;
}

std::vector<uint64_t> GetPrinterInfo2(HANDLE printer) {
    return ReadSpoolerRecord([&](LPBYTE buffer, DWORD size, LPDWORD needed) {
        return GetPrinterW(printer, 2, buffer, size, needed);
    });
}

// The job's owner as the spooler knows it ("UNKNOWN" is no name), else the logged-on user.
std::u16string JobUserName(HANDLE printer, DWORD jobId) {
    const std::vector<uint64_t> job = ReadSpoolerRecord([&](LPBYTE buffer, DWORD size, LPDWORD needed) {
        return GetJobW(printer, jobId, 1, buffer, size, needed);
    });
    if (!job.empty()) {
        const auto* info = reinterpret_cast<const JOB_INFO_1W*>(job.data());
        if (info->pUserName && *info->pUserName && std::u16string(info->pUserName) != kUnknownUser) {
            return info->pUserName;
        }
    }
    WCHAR name[kUserNameChars + 1] = {};
    DWORD chars = kUserNameChars + 1;
    return GetUserNameW(name, &chars) ? std::u16string(name) : std::u16string();
}

// ZORJC32.DLL of the system folder with its two entries; unloads itself.
class ProviderLibrary {
public:
    ProviderLibrary() {
        WCHAR folder[MAX_PATH] = {};
        const UINT length = GetSystemDirectoryW(folder, MAX_PATH);
        if (length == 0 || length >= MAX_PATH) return;
        const std::u16string path = std::u16string(folder, length) + u"\\" + kJobControlLibraryName;
        module_ = LoadLibraryW(path.c_str());
        if (!module_) return;
        getInterface_ = reinterpret_cast<JcGetInterfaceEntry>(GetProcAddress(module_, kJcGetInterfaceName));
        disposeInterface_ = reinterpret_cast<JcDisposeInterfaceEntry>(GetProcAddress(module_, kJcDisposeInterfaceName));
    }
    ~ProviderLibrary() {
        if (module_) FreeLibrary(module_);
    }
    ProviderLibrary(const ProviderLibrary&) = delete;
    ProviderLibrary& operator=(const ProviderLibrary&) = delete;

    bool Loaded() const { return module_ != nullptr; }
    bool HasEntries() const { return getInterface_ && disposeInterface_; }
    // The first version of the list the library accepts (0 when none) and its interface.
    uint16_t Negotiate(JobControlInterface** table) const {
        for (const uint16_t* version = GetJobControlVersionList(); *version; ++version) {
            *table = nullptr;
            if (getInterface_(*version, table) == 0 && *table) return *version;
        }
        return 0;
    }
    // The credential interface (number 385); null when the library does not give it.
    JcCredentialInterface* Credentials() const {
        JobControlInterface* table = nullptr;
        if (getInterface_(kJcCredentialInterface, &table) != 0 || !table) return nullptr;
        return reinterpret_cast<JcCredentialInterface*>(table);
    }
    void Dispose(JobControlInterface* table) const { disposeInterface_(table); }
    void Dispose(JcCredentialInterface* table) const { disposeInterface_(reinterpret_cast<JobControlInterface*>(table)); }

private:
    HMODULE module_ = nullptr;
    JcGetInterfaceEntry getInterface_ = nullptr;
    JcDisposeInterfaceEntry disposeInterface_ = nullptr;
};

// Which items of a row the renderer fetches: the job items always, the authentication items only
// when the model allows the extended items; the driver facts never.
bool FetchesItem(uint32_t type, bool extendedAllowed) {
    if (type >= kJobItemUserCode && type <= kJobItemStoredPassword) return true;
    return IsExtendedJobItem(type) && extendedAllowed;
}

// The value in its setting: the fax line as a number, every other item as its text.
void StoreItem(PrinterContext* context, const JobCodeItem& item, const char* text) {
    if (item.type == kJobItemFaxLine) {
        SetItemValue(context, item.settingId, std::atol(text));
        return;
    }
    // The setting copies its whole field from the text; the block is as large as any field.
    const SettingItem* setting = FindSettingItem(context, item.settingId);
    if (!setting || GetTypeWordSize(setting->typeWord) > kMaxItemTextBytes) return;
    SetItemValue(context, item.settingId, reinterpret_cast<LONG_PTR>(text));
}

// An item's text as the provider has it: with the user name, and again without it from 0x103.
struct ItemReader {
    uint16_t version;
    const JobControlInterface* table;
    uint32_t connection;
    const WCHAR* userName;

    bool Read(const JobCodeItem& item, char* text) const {
        BOOL fetched = FetchJobItemText(version, table, connection, item.type, item.bufferBytes, userName, text);
        if (!fetched && version > kJcVersion102) {
            fetched = FetchJobItemText(kJcVersion102, table, connection, item.type, item.bufferBytes, nullptr, text);
        }
        return fetched != FALSE;
    }
};

// A credential context of a kind, destroyed with the object.
class CredentialContext {
public:
    CredentialContext(const JcCredentialInterface& table, uint32_t kind) : table_(table) {
        if (!table_.JcCredentialCreate || table_.JcCredentialCreate(kind, &handle_) != 0) handle_ = 0;
    }
    ~CredentialContext() {
        if (handle_ && table_.JcCredentialDestroy) table_.JcCredentialDestroy(handle_);
    }
    CredentialContext(const CredentialContext&) = delete;
    CredentialContext& operator=(const CredentialContext&) = delete;

    bool Key(const char* userName, const char* networkKey) const {
        return handle_ && table_.JcCredentialKey && table_.JcCredentialKey(handle_, userName, networkKey) == 0;
    }
    // The text passed through the context into out (kMaxItemTextBytes bytes) and the answer's
    // length (a sealed answer may hold zero bytes); false when the context refuses it or the answer
    // does not fit.
    bool Pass(const char* text, size_t length, char* out, size_t* outLength) const {
        uint32_t needed = 0;
        const bool passed = handle_ && table_.JcCredentialPass && length < kMaxItemTextBytes &&
                            table_.JcCredentialPass(handle_, text, static_cast<uint32_t>(length), out,
                                                    static_cast<uint32_t>(kMaxItemTextBytes), &needed) == 0 &&
                            needed > 0 && needed <= kMaxItemTextBytes && out[needed - 1] == 0;
        *outLength = passed ? needed - 1 : 0;
        return passed;
    }

private:
    const JcCredentialInterface& table_;
    uint32_t handle_ = 0;
};

// Whether the printer's authentication runs in secure mode: bit 0 of its printer data
// "AuthenticationSecureMode".
bool AuthenticationSecureMode(HANDLE printer) {
    DWORD type = 0, value = 0, needed = 0;
    WCHAR name[] = u"AuthenticationSecureMode";
    return GetPrinterDataW(printer, name, &type, reinterpret_cast<LPBYTE>(&value), sizeof value, &needed) ==
               ERROR_SUCCESS &&
           needed == sizeof value && (value & 1) != 0;
}

// The password's stored form: passed through a sealing context (secure mode: keyed with the
// authentication user name and network key the provider holds) and then its printable one. False
// when any step fails; out then holds nothing of the password.
bool PasswordThroughCredentials(const JcCredentialInterface& credentials, HANDLE printer, const ItemReader& reader,
                                const char* password, char* out) {
    const bool secure = AuthenticationSecureMode(printer);
    const CredentialContext sealing(credentials, secure ? kJcCredentialKeyed : kJcCredentialSealed);
    if (secure) {
        char userName[kMaxItemTextBytes] = {};
        char networkKey[kMaxItemTextBytes] = {};
        const JobCodeItem* userItem = FindJobCodeItem(kJobItemAuthenticationUserName);
        const JobCodeItem* keyItem = FindJobCodeItem(kJobItemAuthenticationNetworkKey);
        if (userItem) reader.Read(*userItem, userName);
        if (keyItem) reader.Read(*keyItem, networkKey);
        const bool keyed = sealing.Key(userName, networkKey);
        WipeBytes(networkKey, sizeof networkKey);
        if (!keyed) return false;
    }
    char sealed[kMaxItemTextBytes] = {};
    size_t sealedLength = 0, printableLength = 0;
    const bool passed =
        sealing.Pass(password, std::strlen(password), sealed, &sealedLength) &&
        CredentialContext(credentials, kJcCredentialPrintable).Pass(sealed, sealedLength, out, &printableLength) &&
        std::strlen(out) == printableLength;
    WipeBytes(sealed, sizeof sealed);
    if (!passed) WipeBytes(out, kMaxItemTextBytes);
    return passed;
}

void FetchItems(PrinterContext* context, HANDLE printer, const ItemReader& reader, uint32_t itemMask,
                bool extendedAllowed, const JcCredentialInterface* credentials) {
    ForEachMaskedItem(itemMask, [&](const JobControlItem& row) {
        const JobCodeItem* item = FindJobCodeItem(row.type);
        if (!item || !FetchesItem(row.type, extendedAllowed)) return;
        // The password is stored only in the form the credential interface gives it, never in the
        // clear: without the interface it is not fetched.
        const bool password = row.type == kJobItemAuthenticationPassword;
        if (password && !credentials) return;
        char text[kMaxItemTextBytes] = {};
        if (!reader.Read(*item, text)) return;
        if (!password) {
            StoreItem(context, *item, text);
            return;
        }
        // A stored form its setting cannot hold whole is not stored: a cut one would be wrong.
        char stored[kMaxItemTextBytes] = {};
        const SettingItem* setting = FindSettingItem(context, item->settingId);
        if (setting && PasswordThroughCredentials(*credentials, printer, reader, text, stored) &&
            std::strlen(stored) < GetTypeWordSize(setting->typeWord)) {
            StoreItem(context, *item, stored);
        }
        WipeBytes(text, sizeof text);
        WipeBytes(stored, sizeof stored);
    });
}

}  // namespace

BOOL RunJobCodeProvider(PrinterContext* context, HANDLE printer, DWORD jobId) {
    if (IsCommonBlockEnabled()) FetchJobCodeItems(context, printer, jobId, kJobCodeItemMask);
    return TRUE;
}

BOOL FetchJobCodeItems(PrinterContext* context, HANDLE printer, DWORD jobId, uint32_t itemMask) {
    const std::vector<uint64_t> printerInfo = GetPrinterInfo2(printer);
    if (printerInfo.empty()) return FALSE;
    const auto* info = reinterpret_cast<const PRINTER_INFO_2W*>(printerInfo.data());
    ProviderLibrary library;
    if (!library.Loaded() || !library.HasEntries()) return FALSE;

    const bool extendedAllowed = QueryModelFeature(context, kFeatureExtendedJobControl, nullptr) != 0;
    JobControlInterface* table = nullptr;
    const uint16_t version = library.Negotiate(&table);
    if (version == 0) return FALSE;

    // The credential interface serves the extended items of the newest interface only.
    JcCredentialInterface* credentials =
        extendedAllowed && version == kJcVersion104 ? library.Credentials() : nullptr;

    const std::u16string userName = version >= kJcVersion103 ? JobUserName(printer, jobId) : std::u16string();
    BOOL result = FALSE;
    uint32_t connection = 0;
    if (table->JcOpen && table->JcOpen(info->pPrinterName, &connection) == 0) {
        const ItemReader reader{version, table, connection, userName.empty() ? nullptr : userName.c_str()};
        FetchItems(context, printer, reader, itemMask, extendedAllowed, credentials);
        if (table->JcClose) table->JcClose(connection);
        result = TRUE;
    }
    library.Dispose(table);
    if (credentials) library.Dispose(credentials);
    return result;
}

}  // namespace tavl::gr
