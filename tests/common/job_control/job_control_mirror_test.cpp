// The job values mirrored in printer data: plain values under their field names, secrets protected.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/job_control/job_control.h"
#include "common/job_control/job_control_fixture.h"
#include "common/settings/setting_ids.h"
#include "platform/security/crypt32.h"
#include "platform/spooler/winspool.h"

namespace tavl {
namespace {

using test::kJobPassword;
using test::kStoredPassword;

// Checks the copies of job values kept in printer data by comparing what the driver saves and
// loads with the bytes the spooler holds. Raw and SetRaw reach those bytes through the spooler
// calls, past the code under test, while Text and SetText work on the settings in context_. A
// plain value is stored as a zero-padded field of fixed size; a secret is that same field wrapped
// by CryptProtectData. A load takes a wrapped secret, or a well-formed plain one, which it then
// rewrites wrapped; anything else leaves both the setting and the stored bytes alone.
class JobControlMirror : public test::JobControlTest {
protected:
    // Returns exactly the stored number of bytes, zeros included, so padding can be compared. Any
    // failure gives "<missing>", also for a value over the 1024 bytes of the buffer.
    std::string Raw(const std::u16string& name) {
        DWORD type = 0;
        DWORD needed = 0;
        std::vector<BYTE> data(1024);
        if (GetPrinterDataW(printer_, const_cast<LPWSTR>(name.c_str()), &type, data.data(),
                            static_cast<DWORD>(data.size()), &needed) != ERROR_SUCCESS) {
            return "<missing>";
        }
        return std::string(reinterpret_cast<const char*>(data.data()), needed);
    }
    void SetRaw(const std::u16string& name, const std::string& bytes) {
        ASSERT_EQ(SetPrinterDataW(printer_, const_cast<LPWSTR>(name.c_str()), REG_BINARY,
                                  reinterpret_cast<BYTE*>(const_cast<char*>(bytes.data())),
                                  static_cast<DWORD>(bytes.size())),
                  static_cast<DWORD>(ERROR_SUCCESS));
    }
    // Pads with zeros up to size: "4711" in 9 bytes is four characters and five zeros. Text of
    // size or more leaves no room for a terminator, and a longer one is cut.
    static std::string Field(const std::string& text, size_t size) {
        std::string field = text;
        field.resize(size, '\0');
        return field;
    }
};

TEST_F(JobControlMirror, SecretsAreStoredProtectedAndReadBack) {
    SetText(kSettingOwnerName, u"Ann Example");
    SetText(kJobPassword, u"4711");
    SetText(kStoredPassword, u"0815");
    EXPECT_EQ(SaveJobControlItemsToPrinterData(context_, kJobUserValues), 0u);

    // Eleven characters and six zeros make up the 17 bytes.
    EXPECT_EQ(Raw(u"tdmOwnerName"), Field("Ann Example", 17));
    for (const auto& [name, secret] : {std::pair{u"tdmJOBPassword", "4711"}, std::pair{u"tdmStoredPassword", "0815"}}) {
        const std::string raw = Raw(name);
        ASSERT_NE(raw, "<missing>");
        EXPECT_EQ(raw.find(secret), std::string::npos) << "a secret is in printer data in the clear";
        DATA_BLOB in{static_cast<DWORD>(raw.size()), reinterpret_cast<BYTE*>(const_cast<char*>(raw.data()))};
        DATA_BLOB out{};
        // Unwrapping here, without the driver's own code, shows that the blob holds the whole
        // padded field and not just the text. The assertion also keeps a failed call's empty
        // output from being read.
        ASSERT_TRUE(CryptUnprotectData(&in, nullptr, nullptr, nullptr, nullptr, 0, &out));
        EXPECT_EQ(std::string(reinterpret_cast<char*>(out.pbData), out.cbData), Field(secret, 9));
        // CryptUnprotectData allocates the output, and the caller has to release it with
        // LocalFree.
        LocalFree(out.pbData);
    }

    ClearJobControlItems(context_, kJobUserValues);
    EXPECT_EQ(LoadJobControlItemsFromPrinterData(context_, kJobUserValues), 0u);
    EXPECT_EQ(Text(kSettingOwnerName), u"Ann Example");
    EXPECT_EQ(Text(kJobPassword), u"4711");
    EXPECT_EQ(Text(kStoredPassword), u"0815");
}

// A password an earlier installation stored in the clear is taken once and protected at once.
TEST_F(JobControlMirror, APlainSecretOfEarlierInstallationsIsProtectedWhenRead) {
    SetRaw(u"tdmJOBPassword", Field("2468", 9));
    EXPECT_EQ(LoadJobControlItemsFromPrinterData(context_, kJobPassword), 0u);
    EXPECT_EQ(Text(kJobPassword), u"2468");
    // No save comes between, so it was the load that replaced the plain bytes.
    const std::string raw = Raw(u"tdmJOBPassword");
    EXPECT_EQ(raw.find("2468"), std::string::npos);
    ClearJobControlItems(context_, kJobPassword);
    EXPECT_EQ(LoadJobControlItemsFromPrinterData(context_, kJobPassword), 0u);
    EXPECT_EQ(Text(kJobPassword), u"2468");
}

TEST_F(JobControlMirror, AValueThatNeitherUnprotectsNorIsTextOfTheFieldIsRefused) {
    // Lengths are given because a plain literal would end at its first zero. The split literals
    // keep an escape from swallowing the digits after it: "\x01" followed by 4 would read as one
    // hex number, "\0" followed by 45 as one octal escape.
    const std::string refused[] = {
        Field("123456789", 9),         // no terminator inside the field
        std::string("12345678\0\0extra", 15),  // longer than the field
        std::string("12\x01" "4\0\0\0\0\0", 9),  // a control character
        std::string("12\0" "45\0\0\0\0", 9),     // bytes after the terminator
    };
    for (const std::string& bytes : refused) {
        // None of the refused values contains this text, so even a partly accepted one would show.
        SetText(kJobPassword, u"keep");
        SetRaw(u"tdmJOBPassword", bytes);
        LoadJobControlItemsFromPrinterData(context_, kJobPassword);
        EXPECT_EQ(Text(kJobPassword), u"keep");
        EXPECT_EQ(Raw(u"tdmJOBPassword"), bytes);  // not taken, so not rewritten either
    }
}

TEST_F(JobControlMirror, AProtectedValueTamperedWithIsRefused) {
    SetText(kJobPassword, u"4711");
    SaveJobControlItemsToPrinterData(context_, kJobPassword);
    std::string raw = Raw(u"tdmJOBPassword");
    // One flipped bit leaves the length and every other byte as they were, so only a check of the
    // content can refuse the value.
    raw[raw.size() - 1] ^= 0x01;
    SetRaw(u"tdmJOBPassword", raw);
    // Set after the save, so that a load which still yielded "4711" would be noticed.
    SetText(kJobPassword, u"keep");
    LoadJobControlItemsFromPrinterData(context_, kJobPassword);
    EXPECT_EQ(Text(kJobPassword), u"keep");
}

TEST_F(JobControlMirror, DriverFactsAreNotMirrored) {
    // The save answers 0 although it writes nothing for these items, so the test looks for the
    // names themselves.
    EXPECT_EQ(SaveJobControlItemsToPrinterData(context_, kJobDriverFacts), 0u);
    EXPECT_EQ(Raw(u"wdmDriverVersion"), "<missing>");
    EXPECT_EQ(Raw(u"tdmLanguageID"), "<missing>");
}

}  // namespace
}  // namespace tavl
