// The user code from the provider DLL, the common-module INI and a shared printer's printer data.
#include <gtest/gtest.h>

#include <filesystem>

#include "common/devmode/dm_state_flags.h"
#include "common/fixtures/sample_context_fixture.h"
#include "common/files/folder_paths.h"
#include "common/settings/setting_access.h"
#include "common/settings/setting_lookup.h"
#include "common/settings/setting_text.h"
#include "common/system/printer_identity.h"
#include "common/user_code/user_code.h"
#include "platform/security/advapi32.h"
#include "platform/base/wide_string.h"

namespace tavl {
namespace {

// The tests put a user code into one of its sources (a provider DLL, the common-module INI or
// printer data), run the matching load or query function, and read the settings back. The provider
// is found through a registry path and gets its answers from an INI file, so both must be prepared
// before the query. A successful query replaces the user's code for the job and records it in the
// printer's INI section, in the shared most recent code and in printer data; saving then restores
// the user's own code. Functions ending in "Enabled" do the work directly, and their plain
// counterparts first obey the model's switch.
constexpr uint16_t kLogCodeUse = 10002;
constexpr uint16_t kLogCode = 10003;
constexpr uint16_t kDllLogCode = 10273;
constexpr char16_t kProviderPath[] = u"C:\\WINDOWS\\system32\\ZUCProv.dll";
constexpr char16_t kProviderIni[] = u"C:\\WINDOWS\\system32\\ZUCProvider.ini";

// Holds the helpers that prepare the sources and read the results. The context, printer and
// machine come from the base fixture.
class UserCode : public test::SampleContext {
protected:
    // The base class builds the context first, since SetCode looks up items in it. "OWN1" is the
    // user's own code, which the tests expect to see kept, replaced or restored.
    void SetUp() override {
        SampleContext::SetUp();
        SetCode(kLogCode, u"OWN1");
    }
    // Puts the library at the given path and registers that path. With an empty host path only the
    // registry is written. Overwriting is allowed, so one test can install repeatedly, and the
    // type can be set to one the driver does not accept.
    void InstallProvider(const std::u16string& path, DWORD type = REG_SZ) {
        const std::string target = machine_.HostPath(path);
        if (!target.empty()) {
            std::filesystem::create_directories(std::filesystem::path(target).parent_path());
            std::filesystem::copy_file(std::filesystem::path(TAVL_BINARY_DIR) / "libzucprov.so", target,
                                       std::filesystem::copy_options::overwrite_existing);
        }
        HKEY key = nullptr;
        ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"Software\\ZORVI\\zorucode\\Providers", 0, nullptr, 0,
                                  KEY_ALL_ACCESS, nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        ASSERT_EQ(RegSetValueExW(key, u"ProviderDLL", 0, type, reinterpret_cast<const BYTE*>(path.c_str()),
                                 static_cast<DWORD>((path.size() + 1) * 2)),
                  ERROR_SUCCESS);
        RegCloseKey(key);
    }
    void ProviderSays(const std::string& lines) { ASSERT_TRUE(machine_.WriteHostFile(kProviderIni, lines)); }
    void SetCode(uint16_t id, const char16_t* text) { SetItemText(context_, FindSettingItem(context_, id), text); }
    std::string Code(uint16_t id) {
        WCHAR text[32] = {};
        GetItemText(context_, FindSettingItem(context_, id), text, 32);
        return Utf8FromWide(text);
    }
    std::string MachineIni(const char16_t* key) { return Ini(key, false); }
    std::string MachineMru() {
        WCHAR path[260] = {};
        MakeMachineSettingsPath(path, 260, u"TV22J170.ini", context_);
        WCHAR value[64] = {};
        GetPrivateProfileStringW(u"ZORVI UserCode", u"MRUUserCode", u"<none>", value, 64, path);
        return Utf8FromWide(value);
    }
    std::string Ini(const char16_t* key, bool) {
        WCHAR path[260] = {};
        MakeMachineSettingsPath(path, 260, u"TV22J170.ini", context_);
        WCHAR value[64] = {};
        GetPrivateProfileStringW(GetPrinterName(context_), key, u"<none>", value, 64, path);
        return Utf8FromWide(value);
    }
    uint32_t DllUserCodeUse() {
        // If the printer data is missing, 0xFF stays in place, so the result tells "never written"
        // from a stored 0 or 1.
        BYTE value = 0xFF;
        DWORD type = 0;
        DWORD needed = 0;
        GetPrinterDataW(printer_, const_cast<LPWSTR>(u"DllUserCodeUse"), &type, &value, 1, &needed);
        return value;
    }
};

TEST_F(UserCode, ProviderCodeReplacesTheUsersOwnForTheJob) {
    InstallProvider(kProviderPath);
    ProviderSays("[Users]\r\nuser=4711\r\n");
    QueryUserCodeProviderEnabled(context_);
    EXPECT_EQ(GetProviderUserCodeFlag(context_), 1);
    EXPECT_EQ(Code(kLogCode), "4711");
    EXPECT_EQ(Code(kDllLogCode), "4711");
    EXPECT_EQ(GetItemValue(context_, kLogCodeUse), 1);
    EXPECT_EQ(DllUserCodeUse(), 1u);
    EXPECT_EQ(MachineIni(u"UserCodeString"), "4711");
    EXPECT_EQ(MachineIni(u"UserCodeFIX"), "1");
    // The most recently used code of any printer, in the machine's file.
    EXPECT_EQ(MachineMru(), "4711");
    // Saving must not keep the provider's code as the user's: the item goes from "4711" back to
    // "OWN1".
    SaveUserCodeSettingsEnabled(context_);
    EXPECT_EQ(Code(kLogCode), "OWN1");
}

TEST_F(UserCode, ProviderWithoutACodeForTheClientEmptiesIt) {
    InstallProvider(kProviderPath);
    ProviderSays("[Users]\r\nsomebody=1\r\n");
    QueryUserCodeProviderEnabled(context_);
    // The provider did answer, so the flag is 1 although it knows no code for "user". Its empty
    // answer still replaces "OWN1" and switches the use of a code off.
    EXPECT_EQ(GetProviderUserCodeFlag(context_), 1);
    EXPECT_EQ(Code(kLogCode), "");
    EXPECT_EQ(Code(kDllLogCode), "");
    EXPECT_EQ(GetItemValue(context_, kLogCodeUse), 0);
}

TEST_F(UserCode, NoUsableProviderKeepsTheUsersCode) {
    struct Case {
        const char* name;
        std::u16string path;
        DWORD type;
        std::string answers;
    };
    const Case cases[] = {
        {"absent", u"", REG_SZ, "[Users]\r\nuser=4711\r\n"},
        {"wrong type", kProviderPath, REG_EXPAND_SZ, "[Users]\r\nuser=4711\r\n"},
        {"refuses to open", kProviderPath, REG_SZ, "[Provider]\r\nOpenResult=5\r\n[Users]\r\nuser=4711\r\n"},
        {"fails the request", kProviderPath, REG_SZ, "[Provider]\r\nCodeResult=31\r\n"},
        {"not a full path", u"ZUCProv.dll", REG_SZ, "[Users]\r\nuser=4711\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The rows share one fixture, so the key of the row before is removed. Otherwise the
        // "absent" row and its like could find an earlier provider.
        RegDeleteKeyW(HKEY_LOCAL_MACHINE, u"Software\\ZORVI\\zorucode\\Providers");
        // Only paths with a drive are installed here. The "absent" row installs nothing, and the
        // bare file name is handled below.
        if (!c.path.empty() && c.path.find(u':') != std::u16string::npos) InstallProvider(c.path, c.type);
        if (c.name == std::string("not a full path")) {
            // The library is first placed in the system folder, and then the bare name replaces
            // the registered path. The file therefore exists, and the refusal is due to the form
            // of the path.
            InstallProvider(kProviderPath);
            InstallProvider(c.path);
        }
        ProviderSays(c.answers);
        SetCode(kLogCode, u"OWN1");
        SetDmUserCodeDllOn(context_);
        QueryUserCodeProviderEnabled(context_);
        EXPECT_EQ(GetProviderUserCodeFlag(context_), 0);
        EXPECT_EQ(Code(kLogCode), "OWN1");
        // The value is 0 and not 0xFF, so a failed query still records in the printer data that no
        // provider code is in use.
        EXPECT_EQ(DllUserCodeUse(), 0u);
    }
}

// The registry's value is the provider's full path, wherever the administrators put it.
TEST_F(UserCode, ProviderIsLoadedFromThePathTheRegistryNames) {
    const char16_t* const paths[] = {
        u"C:\\Program Files\\ZORVI\\ZUCProv.dll",
        u"C:\\WINDOWS\\system32\\..\\..\\Tools\\ZUCProv.dll",
    };
    for (const char16_t* path : paths) {
        SCOPED_TRACE(Utf8FromWide(path));
        RegDeleteKeyW(HKEY_LOCAL_MACHINE, u"Software\\ZORVI\\zorucode\\Providers");
        // The dotted path resolves to C:\Tools\ZUCProv.dll, so the library is installed there
        // first. The next call then registers the path with its dots, which is the form under
        // test.
        if (std::u16string(path).find(u"..") != std::u16string::npos) InstallProvider(u"C:\\Tools\\ZUCProv.dll");
        InstallProvider(path);
        ProviderSays("[Users]\r\nuser=4711\r\n");
        // The code is set back in each round, so that "4711" from the first path cannot make the
        // second one pass.
        SetCode(kLogCode, u"OWN1");
        QueryUserCodeProviderEnabled(context_);
        EXPECT_EQ(GetProviderUserCodeFlag(context_), 1);
        EXPECT_EQ(Code(kLogCode), "4711");
        EXPECT_EQ(DllUserCodeUse(), 1u);
    }
}

TEST_F(UserCode, SwitchedOffByTheModel) {
    InstallProvider(kProviderPath);
    ProviderSays("[Users]\r\nuser=4711\r\n");
    // A usable provider is ready, yet the plain function leaves the code and printer data
    // untouched because the model does not switch the feature on.
    QueryUserCodeProvider(context_);
    EXPECT_EQ(Code(kLogCode), "OWN1");
    EXPECT_EQ(DllUserCodeUse(), 0xFFu) << "nothing written";
    // Switched off, the load and the installation step still report success with 1, and the INI
    // keys stay missing.
    EXPECT_EQ(LoadUserCodeDefaults(context_), 1);
    EXPECT_EQ(MachineIni(u"UserCode"), "<none>");
    EXPECT_EQ(SyncUserCodeAtInstall(context_), 1);
    EXPECT_EQ(MachineIni(u"UserCode"), "<none>");
}

TEST_F(UserCode, NewPrinterTakesTheMostRecentCodeOfAnyPrinter) {
    // Another printer's use left the most recent code.
    SetCode(kLogCode, u"MRU9");
    // This writes the code both into the printer's section and into the shared section of the most
    // recent code.
    ASSERT_EQ(WriteUserCodeToCommonIni(context_), 1);
    WCHAR path[260] = {};
    MakeMachineSettingsPath(path, 260, u"TV22J170.ini", context_);
    // A null key deletes the printer's whole section, so the printer looks new while the shared
    // section survives.
    WritePrivateProfileStringW(GetPrinterName(context_), nullptr, nullptr, path);
    // The item is emptied, so "MRU9" below can only have come from the file.
    SetCode(kLogCode, u"");
    ASSERT_EQ(LoadUserCodeDefaultsEnabled(context_), 1);
    EXPECT_EQ(Code(kLogCode), "MRU9");
    // The code is offered but not switched on: the text is filled in while its use stays 0, and
    // both are written to the printer's new section.
    EXPECT_EQ(GetItemValue(context_, kLogCodeUse), 0);
    EXPECT_EQ(MachineIni(u"UserCode"), "0");
    EXPECT_EQ(MachineIni(u"UserCodeString"), "MRU9");
    EXPECT_EQ(MachineMru(), "MRU9");
}

TEST_F(UserCode, SharedPrinterServerSuppliesTheCode) {
    const BYTE one = 1;
    // The array holds "SRV7" in single-byte characters, and the rest of its 9 bytes is zero. All 9
    // bytes are stored, so the text ends inside the data.
    const char code[9] = "SRV7";
    // Three values work together: one says that the server's code applies, one that a code is in
    // use, and one holds the text. The last two arrive in the context as the use setting and the
    // code.
    SetPrinterDataW(printer_, const_cast<LPWSTR>(u"ServerUse"), REG_BINARY, const_cast<BYTE*>(&one), 1);
    SetPrinterDataW(printer_, const_cast<LPWSTR>(u"UserCodeUse"), REG_BINARY, const_cast<BYTE*>(&one), 1);
    SetPrinterDataW(printer_, const_cast<LPWSTR>(u"UserCode"), REG_BINARY,
                    reinterpret_cast<BYTE*>(const_cast<char*>(code)), 9);
    EXPECT_EQ(LoadPrinterUserCode(context_), 1);
    EXPECT_EQ(Code(kLogCode), "SRV7");
    EXPECT_EQ(GetItemValue(context_, kLogCodeUse), 1);
}

TEST_F(UserCode, InstallationWritesTheDefaultsIntoANewFile) {
    ASSERT_EQ(SyncUserCodeAtInstallEnabled(context_), 1);
    EXPECT_EQ(MachineIni(u"UserCode"), "0");
    EXPECT_EQ(MachineIni(u"UserCodeString"), "");
    EXPECT_EQ(MachineIni(u"UserCodeFIX"), "0");
    EXPECT_EQ(MachineMru(), "");
}

}  // namespace
}  // namespace tavl
