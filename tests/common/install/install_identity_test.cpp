// Install-time identity and authentication defaults: each key of the install INI applied once and
// deleted, values that fail their test dropped, and no secret left in the INI file or printer data.
#include <gtest/gtest.h>

#include <string>

#include "common/devmode/dm_state_flags.h"
#include "common/files/folder_paths.h"
#include "common/install/common_user_code.h"
#include "common/install/install_identity.h"
#include "common/install/install_markers.h"
#include "common/settings/setting_access.h"
#include "common/settings/setting_ids.h"
#include "common/settings/setting_lookup.h"
#include "common/settings/setting_text.h"
#include "common/install/install_fixture.h"
#include "platform/spooler/winspool.h"

namespace tavl::test {
namespace {

// Runs the install-time user code, identity and authentication calls on an INI section and
// compares what they leave behind: setting items and work-area fields of the open context, INI
// keys, markers and printer data. The tables follow one path: put the items back to empty or zero,
// write the row's INI lines, make the call, then check results and leftover keys. Rows share one
// open context, so a value not put back could carry over from the row before.
constexpr uint16_t kUserCode = 203;
constexpr uint16_t kAuthUserName = 1027;
constexpr uint16_t kNetworkKey = 1029;
constexpr uint16_t kLogCodeUse = 10002;
constexpr uint16_t kLogCode = 10003;
// This id and the next are read and set through the item option value calls, whereas kLogCodeUse
// goes through the plain item value calls.
constexpr uint16_t kAuthMode = 10354;
constexpr uint16_t kSecureMode = 10355;

class InstallIdentity : public InstallIniTest {
protected:
    // Looks the item up by id in the current context and converts its text to UTF-8, so that the
    // tables can hold plain char strings. The zeroed buffer makes a read that writes nothing come
    // out as an empty string.
    std::string Text(uint16_t id) {
        WCHAR text[200] = {};
        GetItemText(context_, FindSettingItem(context_, id), text, 200);
        return Utf8FromWide(text);
    }
    void SetText(uint16_t id, const char16_t* text) { SetItemText(context_, FindSettingItem(context_, id), text); }
    // Borrowed from the fixture's string, so the pointer holds only while that string is
    // unchanged.
    const WCHAR* Ini() const { return iniPath_.c_str(); }
    const WCHAR* Section() const { return section_.c_str(); }
    // The raw bytes of a printer-data value; empty when absent.
    std::string RawPrinterData(const char16_t* name) {
        BYTE data[1024] = {};
        DWORD type = 0, size = 0;
        // Every failure gives an empty string, a value larger than the 1024-byte buffer included.
        if (GetPrinterDataW(printer_, const_cast<LPWSTR>(name), &type, data, sizeof data, &size) != ERROR_SUCCESS) {
            return {};
        }
        // Built with the returned size, so zero bytes inside the value are kept and do not end the
        // string.
        return std::string(reinterpret_cast<const char*>(data), size);
    }
};

// An absent key and "*" both mean nothing to do, and the key stays as it was. An empty key is an
// instruction of its own: it counts as touched and sets installUserCodeSet, but leaves the log
// code off. The cut to eight comes before the digit test: "123456789a" loses its letter and passes
// as 12345678, while "1234567a90" still holds the letter in eighth place and is refused.
TEST_F(InstallIdentity, UserCodeKeyAbsentEmptyOrValue) {
    const struct {
        const char* lines;
        BOOL touched;
        uint32_t userCodeSet;
        LONG_PTR logCodeUse;
        const char* code;
        const char* keyLeft;
    } cases[] = {
        {"", FALSE, 0, 0, "", "<absent>"},
        {"SetUserCode=*\r\n", FALSE, 0, 0, "", "*"},
        {"SetUserCode=\r\n", TRUE, 1, 0, "", "<absent>"},
        {"SetUserCode=12345678\r\n", TRUE, 1, 1, "12345678", "<absent>"},
        // Ten digits: the read keeps the first eight, which are applied.
        {"SetUserCode=1234567890\r\n", TRUE, 1, 1, "12345678", "<absent>"},
        // Cut to eight characters that are not all digits: refused.
        {"SetUserCode=1234567a90\r\n", TRUE, 0, 0, "", "<absent>"},
        {"SetUserCode=123456789a\r\n", TRUE, 1, 1, "12345678", "<absent>"},
        {"SetUserCode=12a4\r\n", TRUE, 0, 0, "", "<absent>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lines);
        SetItemValue(context_, kLogCodeUse, 0);
        SetText(kLogCode, u"");
        SetText(kUserCode, u"");
        WriteInstallIni(c.lines);
        // Neither TRUE nor FALSE, so a call that never writes the output fails on every row.
        BOOL touched = 2;
        // The result is TRUE even for an absent or refused code; only touched and
        // installUserCodeSet tell these outcomes apart.
        EXPECT_TRUE(ApplyInstallUserCode(Ini(), Section(), &touched, context_));
        EXPECT_EQ(touched, c.touched);
        // The loop does not reset this field. The refused row after an accepted one therefore
        // expects the call itself to write 0 over the earlier 1.
        EXPECT_EQ(context_->workArea->installUserCodeSet, c.userCodeSet);
        EXPECT_EQ(GetItemValue(context_, kLogCodeUse), c.logCodeUse);
        EXPECT_EQ(Text(kLogCode), c.code);
        EXPECT_EQ(Text(kUserCode), c.code);
        EXPECT_EQ(InstallKey(u"SetUserCode"), c.keyLeft);
    }
}

// The setup flag differs from installUserCodeSet: an empty key gives 1 there but 0 here. The code
// 4711 goes first so that the empty key has something to switch off. Both calls pass null for the
// touched output, which is optional.
TEST_F(InstallIdentity, UserCodeMarksTheInstallAndAnEmptyOneSwitchesTheCommonKeysOff) {
    WriteInstallIni("SetUserCode=4711\r\n");
    ApplyInstallUserCode(Ini(), Section(), nullptr, context_);
    EXPECT_EQ(GetSetupUserCodeFlag(context_), 1);
    EXPECT_EQ(GetItemValue(context_, kLogCodeUse), 1);

    WriteInstallIni("SetUserCode=\r\n");
    ApplyInstallUserCode(Ini(), Section(), nullptr, context_);
    EXPECT_EQ(GetSetupUserCodeFlag(context_), 0);
    WCHAR common[kPathChars] = {};
    MakeMachineSettingsPath(common, kPathChars, u"TV22J170.ini", context_);
    WCHAR value[8] = {};
    // The default "?" keeps a missing key apart from a stored "0".
    GetPrivateProfileStringW(Section(), u"UserCode", u"?", value, 8, common);
    EXPECT_EQ(std::u16string(value), u"0");
    GetPrivateProfileStringW(Section(), u"UserCodeFIX", u"?", value, 8, common);
    EXPECT_EQ(std::u16string(value), u"0");
}

// The result says that a key held a value, not that it was accepted: nine letters give TRUE with
// nothing stored. Unlike the user code, an overlong id or owner is refused whole and not cut.
// DrvInstSet is set only in the rows where a value was stored.
TEST_F(InstallIdentity, UserIdAndOwnerAreCheckedAndAlwaysDeleted) {
    const struct {
        const char* lines;
        BOOL result;
        const char* userId;
        const char* owner;
        bool drvInstSet;
    } cases[] = {
        {"", FALSE, "", "", false},
        {"SetUserID=\r\nSetOwnerID=\r\n", FALSE, "", "", false},
        {"SetUserID=abcd1234\r\n", TRUE, "abcd1234", "", true},
        {"SetUserID=abcdefghi\r\n", TRUE, "", "", false},  // nine letters
        {"SetUserID=ab-d\r\n", TRUE, "", "", false},
        {"SetOwnerID=Sixteen chars ok\r\n", TRUE, "", "Sixteen chars ok", true},
        {"SetOwnerID=Seventeen chars!!\r\n", TRUE, "", "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lines);
        SetText(kSettingUserId, u"");
        SetText(kSettingOwnerName, u"");
        WriteInstallIni(c.lines);
        EXPECT_EQ(ApplyInstallIdentity(Ini(), Section(), context_), c.result);
        EXPECT_EQ(Text(kSettingUserId), c.userId);
        EXPECT_EQ(Text(kSettingOwnerName), c.owner);
        EXPECT_EQ(InstallKey(u"SetUserID"), "<absent>");
        EXPECT_EQ(InstallKey(u"SetOwnerID"), "<absent>");
        EXPECT_EQ(IsDrvInstSet(Ini(), Section()) != FALSE, c.drvInstSet);
    }
}

// ApplyInstallIdentity passes over the authentication keys here, values and all, and reports FALSE
// because no other key is present. The table test below therefore calls ApplyInstallAuthentication
// directly.
TEST_F(InstallIdentity, AuthenticationKeysStayOnModelsWithoutTheExtendedItems) {
    WriteInstallIni("SetAuthenticationMode=1\r\nSetAuthenticationNetworkKey=abc\r\n");
    EXPECT_FALSE(ApplyInstallIdentity(Ini(), Section(), context_));
    EXPECT_EQ(InstallKey(u"SetAuthenticationMode"), "1");
    EXPECT_EQ(InstallKey(u"SetAuthenticationNetworkKey"), "abc");
}

// A network key or user name also switches the mode on, yet modeGiven stays false unless a mode or
// secure-mode key carried a valid value. Empty differs from filled in the flags: the network key
// goes from 0x07 to 0x0F, the user name from 0x11 to 0x31. A refused network key leaves mask and
// flags at 0 although both option items still become 1.
TEST_F(InstallIdentity, AuthenticationKeys) {
    const struct {
        const char* lines;
        uint32_t mask;
        uint8_t flags;
        LONG_PTR mode;
        LONG_PTR secure;
        bool modeGiven;
        const char* key;
        const char* user;
    } cases[] = {
        {"", 0, 0, 0, 0, false, "", ""},
        {"SetAuthenticationNetworkKey=Key123\r\n", 0x2000, 0x07, 1, 1, false, "Key123", ""},
        {"SetAuthenticationNetworkKey=\r\n", 0x2000, 0x0F, 1, 1, false, "", ""},
        {"SetAuthenticationNetworkKey=bad key\r\n", 0, 0, 1, 1, false, "", ""},
        // The network key drops the secure-mode key before it is read.
        {"SetAuthenticationNetworkKey=k\r\nSetAuthenticationSecureMode=0\r\n", 0x2000, 0x07, 1, 1, false, "k", ""},
        {"SetAuthenticationSecureMode=0\r\n", 0, 0x03, 1, 0, true, "", ""},
        {"SetAuthenticationSecureMode=\r\n", 0, 0x03, 1, 0, false, "", ""},
        {"SetAuthenticationUserName=User1\r\n", 0x0800, 0x11, 1, 0, false, "", "User1"},
        {"SetAuthenticationUserName=\r\n", 0x0800, 0x31, 1, 0, false, "", ""},
        {"SetAuthenticationMode=1\r\n", 0, 0x01, 1, 0, true, "", ""},
        {"SetAuthenticationMode=x\r\n", 0, 0, 0, 0, false, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lines);
        SetItemOptionValue(context_, kAuthMode, 0);
        SetItemOptionValue(context_, kSecureMode, 0);
        SetText(kNetworkKey, u"");
        SetText(kAuthUserName, u"");
        // Cleared so that the flags checked below belong to this row alone.
        context_->workArea->installOverrideFlags = 0;
        WriteInstallIni(c.lines);
        uint32_t mask = 0;
        bool modeGiven = false;
        // Only the first row has an empty string, whose first character is the terminator, so
        // FALSE is expected there and TRUE for each row with a key, even a refused one.
        EXPECT_EQ(ApplyInstallAuthentication(Ini(), Section(), context_, &mask, &modeGiven) != FALSE,
                  c.lines[0] != 0);
        EXPECT_EQ(mask, c.mask);
        EXPECT_EQ(context_->workArea->installOverrideFlags, c.flags);
        EXPECT_EQ(GetItemOptionValue(context_, kAuthMode), c.mode);
        EXPECT_EQ(GetItemOptionValue(context_, kSecureMode), c.secure);
        EXPECT_EQ(modeGiven, c.modeGiven);
        EXPECT_EQ(Text(kNetworkKey), c.key);
        EXPECT_EQ(Text(kAuthUserName), c.user);
        // All four keys must be gone whichever of them the row wrote, including those with refused
        // values.
        for (const char16_t* key : {u"SetAuthenticationMode", u"SetAuthenticationSecureMode",
                                    u"SetAuthenticationNetworkKey", u"SetAuthenticationUserName"}) {
            EXPECT_EQ(InstallKey(key), "<absent>");
        }
    }
}

TEST_F(InstallIdentity, NoSecretStaysInTheInstallIniOrPrinterData) {
    WriteInstallIni("SetAuthenticationNetworkKey=Secret4711\r\nSetUserID=user1\r\n");
    uint32_t mask = 0;
    bool modeGiven = false;
    ApplyInstallAuthentication(Ini(), Section(), context_, &mask, &modeGiven);
    ApplyInstallIdentity(Ini(), Section(), context_);
    EXPECT_EQ(RawInstallIni().find("Secret4711"), std::string::npos);
    const std::string raw = RawPrinterData(u"wdmAuthenticationNetworkKey");
    EXPECT_EQ(raw.find("Secret4711"), std::string::npos);
    EXPECT_EQ(raw.find(Utf8FromWide(u"Secret4711")), std::string::npos);
}

// With kCommonUserCodeFromContext the values come from the two log-code items, and the result
// follows kLogCodeUse.
TEST_F(InstallIdentity, CommonUserCodeKeys) {
    WCHAR common[kPathChars] = {};
    MakeMachineSettingsPath(common, kPathChars, u"TV22J170.ini", context_);
    auto key = [&](const char16_t* name) {
        WCHAR value[16] = {};
        GetPrivateProfileStringW(Section(), name, u"?", value, 16, common);
        return Utf8FromWide(value);
    };
    SetItemValue(context_, kLogCodeUse, 1);
    SetText(kLogCode, u"2468");
    EXPECT_TRUE(WriteCommonUserCode(nullptr, kCommonUserCodeFromContext, context_));
    EXPECT_EQ(key(u"UserCode"), "1");
    EXPECT_EQ(key(u"UserCodeFIX"), "1");
    EXPECT_EQ(key(u"UserCodeString"), "2468");
    // The log code still holds 2468, so the emptied string below comes from the use switch. The
    // key stays in the file with no text, since a missing one would read as "?".
    SetItemValue(context_, kLogCodeUse, 0);
    EXPECT_FALSE(WriteCommonUserCode(nullptr, kCommonUserCodeFromContext, context_));
    EXPECT_EQ(key(u"UserCode"), "0");
    EXPECT_EQ(key(u"UserCodeString"), "");
}

}  // namespace
}  // namespace tavl::test
