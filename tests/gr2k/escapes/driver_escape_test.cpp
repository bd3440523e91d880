// DrvEscape on a device record of the sample printer: every code, its answers, and short inputs
// and outputs that must be refused without a byte read or written beyond them.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>

#include "common/settings/setting_access.h"
#include "common/settings/setting_ids.h"
#include "gr2k/escapes/escape_codes.h"
#include "gr2k/fixtures/renderer_fixture.h"
#include "gr2k/job_header/localized_strings.h"
#include "platform/machine/machine_control.h"

namespace tavl::gr {
namespace {

// Drives DrvEscape through a surface whose dhpdev is an enabled device record, then reads the
// effects back from the answer, the caller's output buffer and the settings in the record's
// context. A test calls Open first, since the surface has no device before that, and TearDown
// disables whatever record is left. Output buffers are prefilled with a marker or an impossible
// value, which shows whether a call wrote and where it stopped. Inputs are often given a size
// smaller than their data to show that the size, not a terminator, sets the limit.
constexpr ULONG kAll = 0xFFFFFFFFu;

// Holds one device record and the surface that points to it. A test that disables the record
// itself must set record_ to null, or TearDown would disable it a second time.
class DriverEscape : public test::StaticRenderer {
protected:
    // The pass-through setting has to be in the devmode before the device is enabled from it. Open
    // can run again in one test once the earlier record is disabled, as the test of the secrets
    // does.
    void Open(bool passThrough = false) {
        DriverDevModeBlock devMode = DevModeWith({{test::kPassThroughSetting, passThrough ? 1 : 0}});
        record_ = Enable(AsDevMode(devMode));
        ASSERT_NE(record_, nullptr);
        surface_.dhpdev = reinterpret_cast<DHPDEV>(record_);
    }
    void TearDown() override {
        // The device goes before the base fixture is torn down, while what that fixture set up
        // still stands.
        if (record_) DrvDisablePDEV(reinterpret_cast<DHPDEV>(record_));
        StaticRenderer::TearDown();
    }
    // Takes each pointer before its size, whereas DrvEscape wants the size first for both input
    // and output. The const_cast is there because the hook's input parameter is not const.
    ULONG Escape(ULONG code, const void* input, ULONG inputSize, void* output = nullptr, ULONG outputSize = 0) {
        return DrvEscape(&surface_, code, inputSize, const_cast<void*>(input), outputSize, output);
    }
    // The support query reads its code as 16 bits, so the value is narrowed and passed as exactly
    // two bytes.
    ULONG Query(ULONG tested) {
        const uint16_t code = static_cast<uint16_t>(tested);
        return Escape(escape::kQueryEscSupport, &code, sizeof code);
    }
    // The size counts the terminating NUL, so the text arrives as a complete C string.
    ULONG SetText(ULONG code, const std::string& text) { return Escape(code, text.c_str(), static_cast<ULONG>(text.size() + 1)); }
    // For a text setting the item value is the address of the characters. They are copied into a
    // string, so a later escape cannot change a result already taken. Use Value for numeric
    // settings, whose item value would be a bad address here.
    std::string Text(uint16_t id) { return reinterpret_cast<const char*>(GetItemValue(record_->context, id)); }
    LONG_PTR Value(uint16_t id) { return GetItemValue(record_->context, id); }

    DeviceRecord* record_ = nullptr;
    SURFOBJ surface_{};
};

TEST_F(DriverEscape, QueryEscSupportAnswersEveryCode) {
    Open();
    for (ULONG code = 0; code < 300; ++code) {
        const bool supported = code == 8 || code == 17 || code == 20 || code == 42 || (code >= 111 && code <= 126) ||
                               code == 140 || code == 141;
        // The support query answers 999 for code 17, the copy count's upper limit, and plain 1 for
        // the other supported codes.
        const ULONG expected = code == 17 ? 999 : supported ? 1 : 0;
        EXPECT_EQ(Query(code), expected) << code;
        // Unsupported codes must also answer 0 when called directly. Supported ones are left out
        // because their answers to an empty call differ; a copy count without input, for one,
        // answers all ones.
        if (!supported) {
            EXPECT_EQ(Escape(code, nullptr, 0), 0u) << code;
        }
    }
    // One byte cannot hold the 16-bit code, even though its value is that of a supported one.
    const uint8_t oneByte = 17;
    EXPECT_EQ(Escape(escape::kQueryEscSupport, &oneByte, 1), 0u);
    EXPECT_EQ(Escape(escape::kQueryEscSupport, nullptr, 2), 0u);
}

TEST_F(DriverEscape, PassThroughIsSupportedOnlyWithItsSetting) {
    Open(true);
    EXPECT_EQ(Query(escape::kPassThrough), 1u);
    // A count beyond the input is refused before anything is flushed or written.
    const std::array<uint8_t, 4> shortInput{10, 0, 'a', 'b'};
    // The first two bytes give a count of 10, but an input of 4 bytes leaves just 2 for the data.
    EXPECT_EQ(Escape(escape::kPassThrough, shortInput.data(), 4), 0u);
}

TEST_F(DriverEscape, InvalidRecordIsRefused) {
    Open();
    record_->tailMagic = 0;
    SetLastError(0);
    EXPECT_EQ(Query(17), 0u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    // The mark is restored so that TearDown hands DrvDisablePDEV a valid record.
    record_->tailMagic = kDeviceRecordMagic;
}

TEST_F(DriverEscape, SetCopyCountClampsAndReports) {
    Open();
    struct Case { uint32_t asked; int32_t set; };
    // The accepted range is 1 to 999: 0 is raised to 1 and 5000 lowered to 999, while 3 and 999
    // pass unchanged. The output, the record and the setting must all agree on the clamped value.
    for (const Case& c : {Case{0, 1}, Case{3, 3}, Case{999, 999}, Case{5000, 999}}) {
        // Clamping cannot yield -7, so an output left unwritten would fail the check.
        int32_t reported = -7;
        EXPECT_EQ(Escape(escape::kSetCopyCount, &c.asked, 4, &reported, 4), 1u) << c.asked;
        EXPECT_EQ(reported, c.set);
        EXPECT_EQ(record_->copies, c.set);
        EXPECT_EQ(Value(kSettingCopies), c.set);
    }
    // A missing or short count answers all ones, which keeps it apart from the 0 given for an
    // output that is too small.
    EXPECT_EQ(Escape(escape::kSetCopyCount, nullptr, 0), kAll);
    const uint32_t asked = 5;
    EXPECT_EQ(Escape(escape::kSetCopyCount, &asked, 2), kAll);  // too short to hold a count
    int16_t tooSmall = -7;
    EXPECT_EQ(Escape(escape::kSetCopyCount, &asked, 4, &tooSmall, 2), 0u);
    EXPECT_EQ(tooSmall, -7);
    // 999 remains from the loop's last case, where 5000 was asked; the refused 5 must not have
    // reached the record.
    EXPECT_EQ(record_->copies, 999);  // nothing changed
}

// Each output escape: its bytes with a large enough output, nothing (answer 0) with one byte less.
TEST_F(DriverEscape, OutputsAreWrittenOnlyWhenTheyFit) {
    Open();
    record_->pluginFileName = u"TVK7J123.DLL";
    struct Case { ULONG code; size_t size; const char* text; };
    // Sizes of the text answers include the NUL: "TAVL" needs 4 + 1 = 5 bytes and the plug-in name
    // 12 + 1 = 13. Rows without a text are binary answers, for which this test checks the size
    // alone.
    const Case cases[] = {
        {escape::kGetTechnology, 5, "TAVL"},
        {escape::kGraphicsCoreVersion, 26, "DRAWKIT.LIB MASTER 1.21fb"},
        {escape::kOutputPluginName, 13, "TVK7J123.DLL"},
        {escape::kGetDeviceUnits, 16, nullptr},
        {escape::kPrintMethod, 2, nullptr},
        {escape::kPaperSource, 2, nullptr},
        {escape::kApiUseFlag, 2, nullptr},
    };
    for (const Case& c : cases) {
        std::array<char, 64> output;
        output.fill('#');
        EXPECT_EQ(Escape(c.code, nullptr, 0, output.data(), static_cast<ULONG>(c.size - 1)), 0u) << c.code;
        EXPECT_EQ(output[0], '#') << c.code;
        EXPECT_EQ(Escape(c.code, nullptr, 0, output.data(), static_cast<ULONG>(c.size)), 1u) << c.code;
        // The byte just behind the answer must keep its marker, although the real buffer has room
        // to spare.
        EXPECT_EQ(output[c.size], '#') << c.code;
        if (c.text) {
            EXPECT_STREQ(output.data(), c.text);
        }
    }
    EXPECT_EQ(Escape(escape::kGetTechnology, nullptr, 0), 0u);
    EXPECT_EQ(Escape(escape::kPrintMethod, nullptr, 0), 1u);  // a query answers without output too
}

// The plug-in's name comes back as the renderer sends names to the printer: the code table's
// single bytes (U+0080 is 0x80), the rest in Shift-JIS on every machine, at most 260 characters.
TEST_F(DriverEscape, PluginNameIsEncodedAsTheRendererSendsNames) {
    Open();
    const std::u16string longName(300, u'a');
    struct Case {
        UINT codePage;
        const char16_t* name;
        std::string bytes;
    };
    // The same names run under code pages 1252 and 932 and must give the same bytes. U+00E9 has no
    // Shift-JIS form and becomes a question mark. The expected literal is split after \x80 because
    // c, a and f are hex digits, which the escape would otherwise swallow.
    const Case cases[] = {
        {1252, u"\u0080caf\u00E9.dll", "\x80" "caf?.dll"},
        {932, u"\u0080caf\u00E9.dll", "\x80" "caf?.dll"},
        {1252, u"\u65E5\u672C.dll", "\x93\xFA\x96\x7B.dll"},
        {932, u"\u65E5\u672C.dll", "\x93\xFA\x96\x7B.dll"},
        {1252, longName.c_str(), std::string(260, 'a')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        machine::SetAnsiCodePage(c.codePage);
        record_->pluginFileName = c.name;
        std::array<char, 600> output;
        output.fill('#');
        ASSERT_EQ(Escape(escape::kOutputPluginName, nullptr, 0, output.data(), static_cast<ULONG>(output.size())), 1u);
        EXPECT_EQ(std::string(output.data()), c.bytes);
        EXPECT_EQ(output[c.bytes.size() + 1], '#') << "the name and its NUL only";
    }
}

TEST_F(DriverEscape, DeviceUnitsGiveOffsetsOnlyWhileAPageIsOpen) {
    Open();
    // Nonzero offsets are in place before the first query, so the zeros it returns come from the
    // closed page and not from an empty record.
    record_->page.offsetXDots = 50;
    record_->page.offsetYDots = 60;
    float units[4];
    ASSERT_EQ(Escape(escape::kGetDeviceUnits, nullptr, 0, units, sizeof units), 1u);
    EXPECT_EQ(units[0], static_cast<float>(record_->surfaceWidth));
    EXPECT_EQ(units[1], static_cast<float>(record_->surfaceHeight));
    EXPECT_EQ(units[2], 0.0f);
    EXPECT_EQ(units[3], 0.0f);
    record_->jobFlags |= kJobPageOpen;
    ASSERT_EQ(Escape(escape::kGetDeviceUnits, nullptr, 0, units, sizeof units), 1u);
    EXPECT_EQ(units[2], 50.0f);
    EXPECT_EQ(units[3], 60.0f);
    // The page was opened by setting the flag alone, so the flag is taken back before the device
    // is disabled.
    record_->jobFlags &= ~kJobPageOpen;
}

TEST_F(DriverEscape, SettingQueriesReadTheirSettings) {
    Open();
    SetItemValue(record_->context, kSettingPrnMethod, 5);
    SetItemValue(record_->context, kSettingApiUseFlag, 1);
    uint16_t value = 0;
    EXPECT_EQ(Escape(escape::kPrintMethod, nullptr, 0, &value, 2), 1u);
    EXPECT_EQ(value, 5);
    EXPECT_EQ(Escape(escape::kApiUseFlag, nullptr, 0, &value, 2), 1u);
    EXPECT_EQ(value, 1);
    EXPECT_EQ(Escape(escape::kPaperSource, nullptr, 0, &value, 2), 1u);
    // The setting is narrowed to 16 bits to match the two-byte answer.
    EXPECT_EQ(value, static_cast<uint16_t>(Value(kSettingDefaultSource)));
}

TEST_F(DriverEscape, JobValuesAreWrittenWithinInputAndField) {
    Open();
    for (const JobValueEscape& row : kJobValueEscapes) {
        // This escape stores a number, which Text would take for an address; it has its own test.
        if (row.code == escape::kTelLine) continue;
        EXPECT_EQ(SetText(row.code, "abc"), 1u) << row.code;
        EXPECT_EQ(Text(row.settingId), "abc") << row.code;
        // A text longer than the field is cut to the field and terminated.
        const std::string longText(300, 'x');
        EXPECT_EQ(SetText(row.code, longText), 1u);
        const std::string stored = Text(row.settingId);
        EXPECT_GT(stored.size(), 0u);
        // Field lengths differ from row to row, so the check is a common bound of at most 193
        // characters rather than an exact length.
        EXPECT_LT(stored.size(), 193u + 1);
        // A text without terminator is read only within its input size.
        const char unterminated[8] = {'1', '2', '3', '4', '5', '6', '7', '8'};
        EXPECT_EQ(Escape(row.code, unterminated, 3), 1u);
        EXPECT_EQ(Text(row.settingId), "123") << row.code;
        // A null input empties the field.
        EXPECT_EQ(Escape(row.code, nullptr, 0), 1u);
        EXPECT_EQ(Text(row.settingId), "") << row.code;
    }
    EXPECT_EQ(Text(kSettingUserCode).size(), 0u);
    EXPECT_EQ(SetText(111, "12345678901"), 1u);
    EXPECT_EQ(Text(kSettingUserCode), "12345678");  // 9-byte field
}

TEST_F(DriverEscape, TelLineTakesTheLeadingDecimalsLowByte) {
    Open();
    struct Case { const char* text; LONG_PTR stored; };
    // Leading blanks and a sign are accepted, and reading stops at the first non-digit, so "
    // +12x4" gives 12. One byte is kept: -1 becomes 0xFF, or 255, and 258, which is 0x102, becomes
    // 2. Text without digits stores 0.
    for (const Case& c : {Case{"3", 3}, Case{"  +12x4", 12}, Case{"-1", 255}, Case{"258", 2}, Case{"line", 0}}) {
        EXPECT_EQ(SetText(escape::kTelLine, c.text), 1u) << c.text;
        EXPECT_EQ(Value(kSettingTelLine), c.stored) << c.text;
    }
    SetText(escape::kTelLine, "7");
    EXPECT_EQ(Escape(escape::kTelLine, nullptr, 0), 1u);  // no number: the setting stays, the answer is 1 still
    EXPECT_EQ(Value(kSettingTelLine), 7);
    const char digits[3] = {'4', '5', '6'};
    EXPECT_EQ(Escape(escape::kTelLine, digits, 1), 1u);  // the digits behind the input are not read
    EXPECT_EQ(Value(kSettingTelLine), 4);
}

// Passwords set by escape serve every document of the device context; when it goes they are wiped
// from the context, which is parked for the next device context of the printer.
TEST_F(DriverEscape, SecretsLastUntilTheDeviceIsDisabled) {
    Open();
    EXPECT_EQ(SetText(113, "jobpw"), 1u);
    EXPECT_EQ(SetText(118, "storedpw"), 1u);
    EXPECT_EQ(SetText(124, "netkey"), 1u);
    EXPECT_EQ(SetText(125, "authpw"), 1u);
    // Ending the document must leave the secrets in place, since the next document of the same
    // device context needs them.
    EXPECT_TRUE(DrvEndDoc(&surface_, 0));
    EXPECT_EQ(Text(207), "jobpw");
    EXPECT_EQ(Text(208), "storedpw");
    EXPECT_EQ(Text(kSettingNetworkKey), "netkey");
    EXPECT_EQ(Text(kSettingAuthenticationPassword), "authpw");

    // The context's address is saved while the record is still valid, because record_ cannot be
    // followed after the disable.
    PrinterContext* context = record_->context;
    DrvDisablePDEV(reinterpret_cast<DHPDEV>(record_));
    record_ = nullptr;
    Open();
    ASSERT_EQ(record_->context, context);  // the parked context serves the next device
    EXPECT_EQ(Text(207), "");
    EXPECT_EQ(Text(208), "");
    EXPECT_EQ(Text(kSettingNetworkKey), "");
    EXPECT_EQ(Text(kSettingAuthenticationPassword), "");
}

TEST_F(DriverEscape, SettingsIniPathIsCopiedBounded) {
    Open();
    const std::u16string path = u"C:\\ini\\printer.ini";
    // The size is in bytes: 18 characters and a NUL make 19 UTF-16 units, or 38 bytes.
    EXPECT_EQ(Escape(escape::kSettingsIniPath, path.c_str(), static_cast<ULONG>(2 * (path.size() + 1))), 1u);
    EXPECT_EQ(std::u16string(record_->context->workArea->settingsIniPath), path);
    // A path longer than the buffer, without terminator, ends inside the buffer.
    const std::u16string longPath(400, u'p');
    // These 800 bytes leave the terminator out of the count. The stored path is cut to 259
    // characters with a NUL after them.
    EXPECT_EQ(Escape(escape::kSettingsIniPath, longPath.data(), static_cast<ULONG>(2 * longPath.size())), 1u);
    EXPECT_EQ(std::u16string(record_->context->workArea->settingsIniPath).size(), 259u);
    // Five bytes hold two UTF-16 units and half of a third, which is dropped. The short result
    // also replaces the long path stored just before.
    EXPECT_EQ(Escape(escape::kSettingsIniPath, path.c_str(), 5), 1u);  // two whole characters
    EXPECT_EQ(std::u16string(record_->context->workArea->settingsIniPath), u"C:");
}

TEST_F(DriverEscape, LocalizedStringsAreTakenByPosition) {
    Open();
    LocalizedStringRow payload[4]{};
    const std::u16string texts[3] = {u"first", u"second", std::u16string(300, u'w')};
    for (size_t i = 0; i < 3; ++i) {
        payload[i].optionValue = static_cast<uint16_t>(900 + i);  // keys differ from the table's
        // Terminators are not copied; the zeroed payload supplies them. The 300-character text
        // puts 261 units into its row, of which the table is expected to keep 260.
        std::memcpy(payload[i].text, texts[i].data(), 2 * std::min<size_t>(texts[i].size(), 261));
    }
    std::memcpy(payload[3].text, u"end", 8);  // the end row is not read as text
    // One byte less than three rows of 526 bytes, so the whole input is refused rather than the
    // rows that fit.
    EXPECT_EQ(Escape(escape::kLocalizedStrings, payload, 3 * 526 - 1), 0u);  // short: nothing changes
    LocalizedStringRow* table = LocalizedStringTable();
    EXPECT_EQ(std::u16string(table[0].text), u"");
    EXPECT_EQ(Escape(escape::kLocalizedStrings, payload, sizeof payload), 1u);
    EXPECT_EQ(std::u16string(table[0].text), u"first");
    EXPECT_EQ(std::u16string(table[1].text), u"second");
    EXPECT_EQ(std::u16string(table[2].text).size(), 260u);
    EXPECT_EQ(table[3].optionValue, 0);
    // A call without input succeeds but leaves the strings taken earlier.
    EXPECT_EQ(Escape(escape::kLocalizedStrings, nullptr, 0), 1u);
    EXPECT_EQ(std::u16string(table[0].text), u"first");
    // The table is reached through a function, not the record, and keeps its strings after the
    // device goes. Clearing them lets this test's own check for an empty first row hold on a
    // repeated run.
    for (size_t i = 0; i < 3; ++i) table[i].text[0] = 0;
}

}  // namespace
}  // namespace tavl::gr
