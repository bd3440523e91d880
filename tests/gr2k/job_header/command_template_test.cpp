// Expanding command templates: option commands by value type and special kind, literals,
// conditions, device fonts; the size pass and the fill pass agree.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "common/settings/font_list_handles.h"
#include "common/settings/setting_access.h"
#include "common/settings/setting_ids.h"
#include "common/settings/setting_lookup.h"
#include "common/settings/setting_text.h"
#include "gr2k/job_header/job_header_fixture.h"
#include "platform/machine/machine_control.h"
#include "platform/spooler/winspool.h"

namespace tavl::gr::test {
namespace {

// Items of the test description: a numeric scale pair 10/4, the shift margin and an unsigned
// 32-bit setting with 1/1, the time, the log and driver file names, and a Boolean with no texts.
const std::string kItems = R"(*FileVersion: 1.00
*CommandString 1: "@PJL HELLO<0D0A>"
*CommandString 2: ""
*OpenUI *TPD_IDC_PAPER_EDIT_COPIES: Numeric
*OptionCommand: { "@PJL SET COPIES=" "<0D0A>" }
*NumericValue: "3 1 1 999 0 1 4 10"
*CloseUI: *TPD_IDC_PAPER_EDIT_COPIES
*OpenUI *TPD_IDC_MARGIN_EDIT_MARGIN: Numeric
*OptionCommand: { "@PJL SET SHIFTX=" "<0D0A>" }
*NumericValue: "3 0 -999 999 0 1 1 1"
*CloseUI: *TPD_IDC_MARGIN_EDIT_MARGIN
*OpenUI *TPD_FrontFunc: Numeric
*OptionCommand: { "@PJL SET FRONTFUNC=" "<0D0A>" }
*NumericValue: "10 0 0 2147483647 0 1 1 1"
*CloseUI: *TPD_FrontFunc
*OpenUI *TPD_PrintMethodTime: Boolean
*OptionCommand: { "@PJL SET TIME = " " <0D0A>" }
*DefaultTPD_PrintMethodTime: False
*CloseUI: *TPD_PrintMethodTime
*OpenUI *TPD_LogFileName: Boolean
*OptionCommand: { "@PJL SET LOG=" "<0D0A>" }
*CloseUI: *TPD_LogFileName
*OpenUI *TPD_DriverFileName: Boolean
*OptionCommand: { "@PJL SET DLL=" "<0D0A>" }
*CloseUI: *TPD_DriverFileName
*OpenUI *TPD_RADIOLIST_6: PickOne
*TPD_RADIOLIST_6 IDC_SETUP_RADIO_COLOR: "@PJL SET RENDERMODE=COLOR<0D0A>"
*TPD_RADIOLIST_6 IDC_SETUP_RADIO_MONO: "@PJL SET RENDERMODE=GRAYSCALE<0D0A>"
*DefaultTPD_RADIOLIST_6: IDC_SETUP_RADIO_COLOR
*CloseUI: *TPD_RADIOLIST_6
*OpenUI *TPD_IDC_INPUT_HF_EDIT_STRING: String
*OptionCommand: { "@PJL SET HF=" "<0D0A>" }
*StringValue: 63 MultiByte
*CloseUI: *TPD_IDC_INPUT_HF_EDIT_STRING
*Judge 1=IsMono: TPD_RADIOLIST_6 == IDC_SETUP_RADIO_MONO
)";

// Text that tries to close its quotes and start a line of its own.
constexpr char16_t kHostileText[] = u"\"\r\n@PJL SET COPIES=99\x7F\x1B";
constexpr uint16_t kHeaderFooterText = 114;  // the setting of TPD_IDC_INPUT_HF_EDIT_STRING
constexpr uint16_t kFrontFunc = 348;         // the unsigned 32-bit setting of TPD_FrontFunc

// One case is a template body, the settings or printer data it depends on, and the exact bytes it
// must expand to. An empty expected text also means that the size pass must return 0 instead of 1.
struct TemplateCase {
    const char* name;
    const char* jobStart;  // the body of the JobStart template
    // Runs after the description is loaded and before the expansion, so it can set items that the
    // description defines.
    std::function<void(PrinterContext*, HANDLE)> prepare;
    const char* expected;
};

// GoogleTest finds this overload by the argument's type and prints the case's name where it would
// otherwise dump the bytes of the struct.
void PrintTo(const TemplateCase& testCase, std::ostream* out) { *out << testCase.name; }

void NoPreparation(PrinterContext*, HANDLE) {}

// Two device fonts, both marked unused.
void UnusedDeviceFonts(PrinterContext* context, HANDLE) {
    // The first two bytes of a row are its font id, low byte first. Filling both with 0xFF gives
    // 0xFFFF, the mark of an unused row, and the other bytes stay zero.
    BYTE rows[2 * kDeviceFontRowBytes] = {};
    for (size_t row = 0; row < 2; ++row) rows[row * kDeviceFontRowBytes] = rows[row * kDeviceFontRowBytes + 1] = 0xFF;
    SetItemValue(context, kSettingDeviceFontNum, 2);
    // The setting receives what CopyFontListBuffer returns, not the address of the local array,
    // which is gone once this function ends.
    SetItemValue(context, kSettingDeviceFont, CopyFontListBuffer(context, rows, sizeof rows));
}

// For REG_SZ the size is in bytes and includes the terminator. The path has 15 characters, so
// sizeof gives 16 x 2 = 32.
void LogFileNameIsJobLog(PrinterContext*, HANDLE printer) {
    const char16_t name[] = u"C:\\logs\\job.log";
    ASSERT_EQ(SetPrinterDataW(printer, const_cast<LPWSTR>(u"LogFileName"), REG_SZ,
                              reinterpret_cast<LPBYTE>(const_cast<char16_t*>(name)), sizeof name),
              ERROR_SUCCESS);
}

// The same write for text built at run time. The + 1 counts the terminator and the factor 2 turns
// UTF-16 units into bytes, so a text of 10 characters is stored as 22 bytes.
void SetPrinterText(HANDLE printer, const char16_t* name, const std::u16string& text) {
    ASSERT_EQ(SetPrinterDataW(printer, const_cast<LPWSTR>(name), REG_SZ,
                              reinterpret_cast<LPBYTE>(const_cast<char16_t*>(text.c_str())),
                              static_cast<DWORD>(2 * (text.size() + 1))),
              ERROR_SUCCESS);
}

// The hostile text sits before the extension, so one value serves two cases. The log name must
// keep ".log" behind the cleaned text, and the driver file name must still find the extension and
// change it to ".DLL". In both, the quote, the line break and the two control characters vanish
// and the printable rest stays on the line.
void HostileLogFileName(PrinterContext*, HANDLE printer) {
    SetPrinterText(printer, u"LogFileName", u"C:\\logs\\a" + std::u16string(kHostileText) + u".log");
}

void HostileHeaderFooterText(PrinterContext* context, HANDLE) {
    // The item is looked up in the loaded description, so a description without the header and
    // footer text item ends the case here instead of testing nothing.
    ASSERT_NE(SetItemText(context, FindSettingItem(context, kHeaderFooterText), (u"a" + std::u16string(kHostileText)).c_str()),
              nullptr);
}

// One device font whose name from printer data tries to end its list and its line.
void HostileDeviceFont(PrinterContext* context, HANDLE) {
    // The 7 fills the low byte of the font id and the rest of the row is zero, which also ends the
    // name. The expected list entry therefore starts with "7+".
    BYTE row[kDeviceFontRowBytes] = {7};
    const std::u16string name = u"Gothic" + std::u16string(kHostileText);
    // The name starts at byte 4 as UTF-16 with the low byte first: the G of Gothic (0x47) puts
    // 0x47 in byte 4 and 0 in byte 5. These 29 characters fill bytes 4 to 61, so a longer hostile
    // text has to be checked against kDeviceFontRowBytes.
    for (size_t i = 0; i < name.size(); ++i) {
        row[4 + 2 * i] = static_cast<BYTE>(name[i] & 0xFF);
        row[5 + 2 * i] = static_cast<BYTE>(name[i] >> 8);
    }
    SetItemValue(context, kSettingDeviceFontNum, 1);
    SetItemValue(context, kSettingDeviceFont, CopyFontListBuffer(context, row, sizeof row));
}

// The names become test names, so they must be unique and made of letters, digits and underscores.
// Cases that set an item by a bare number rely on the descriptions above: 15 set to 1 selects the
// mono option and so makes IsMono hold, while without it the default colour option makes the
// condition fail and nothing is written.
const TemplateCase kTemplateCases[] = {
    {"HostileLogFileNameStaysOnItsLine", "Type: GroupType TPD_LogFileName", HostileLogFileName,
     "@PJL SET LOG=C:\\logs\\a@PJL SET COPIES=99.log\r\n"},
    {"HostileDriverFileNameStaysOnItsLine", "Type: GroupType TPD_DriverFileName", HostileLogFileName,
     "@PJL SET DLL=C:\\logs\\a@PJL SET COPIES=99.DLL\r\n"},
    {"HostileStringValueStaysOnItsLine", "Type: GroupType TPD_IDC_INPUT_HF_EDIT_STRING", HostileHeaderFooterText,
     "@PJL SET HF=a@PJL SET COPIES=99\r\n"},
    {"HostileDeviceFontNameStaysInItsList", "Type: FontType", HostileDeviceFont,
     "@PJL SET DEVFONTID = \"7+Gothic@PJL SET COPIES=99\" \r\n"},
    // 3 x 10 / 4 = 7.5, the quotient truncated.
    {"NumericScalesByTheRecordsPair", "Type: GroupType TPD_IDC_PAPER_EDIT_COPIES",
     [](PrinterContext* context, HANDLE) { SetItemValue(context, kSettingCopies, 3); }, "@PJL SET COPIES=7\r\n"},
    // -3 x 10 / 4 = -7.5: the scaled number, truncated toward zero.
    {"NumericScalesANegativeValueToItsNumber", "Type: GroupType TPD_IDC_PAPER_EDIT_COPIES",
     [](PrinterContext* context, HANDLE) { SetItemValue(context, kSettingCopies, -3); }, "@PJL SET COPIES=-7\r\n"},
    // Scaled by 1/1, an unsigned 32-bit value goes out as the signed 32-bit number every value of
    // the header has always been written as, 2^31 and above negative.
    {"NumericByOneWritesAWordOfTwoToTheThirtyOneAsASignedNumber", "Type: GroupType TPD_FrontFunc",
     [](PrinterContext* context, HANDLE) { SetItemValue(context, kFrontFunc, LONG_PTR{0x80000000}); },
     "@PJL SET FRONTFUNC=-2147483648\r\n"},
    {"NumericByOneWritesTheLargestWordAsMinusOne", "Type: GroupType TPD_FrontFunc",
     [](PrinterContext* context, HANDLE) { SetItemValue(context, kFrontFunc, LONG_PTR{0xFFFFFFFF}); },
     "@PJL SET FRONTFUNC=-1\r\n"},
    {"NumericByOneWritesTheLargestSignedWordAsItIs", "Type: GroupType TPD_FrontFunc",
     [](PrinterContext* context, HANDLE) { SetItemValue(context, kFrontFunc, LONG_PTR{0x7FFFFFFF}); },
     "@PJL SET FRONTFUNC=2147483647\r\n"},
    {"ShiftMarginIsNegatedForDirectionTwo", "Type: GroupType TPD_IDC_MARGIN_EDIT_MARGIN",
     [](PrinterContext* context, HANDLE) {
         // The margin's record scales by 1/1, so the step from 10 to 5 does not come from that
         // pair. The case sets the resolution, the margin and the direction together so that the
         // result does not depend on the defaults.
         SetItemValue(context, kSettingDstResolutionW, 600);
         SetItemValue(context, kSettingShiftMarginX, 10);
         SetItemValue(context, kSettingShiftDir, 2);
     },
     "@PJL SET SHIFTX=-5\r\n"},
    {"ShiftMarginStaysPositiveForDirectionThree", "Type: GroupType TPD_IDC_MARGIN_EDIT_MARGIN",
     [](PrinterContext* context, HANDLE) {
         // Resolution and margin are the same as in the case before, so the direction alone
         // accounts for the change of sign.
         SetItemValue(context, kSettingDstResolutionW, 600);
         SetItemValue(context, kSettingShiftMarginX, 10);
         SetItemValue(context, kSettingShiftDir, 3);
     },
     "@PJL SET SHIFTX=5\r\n"},
    {"LogFileName", "Type: GroupType TPD_LogFileName", LogFileNameIsJobLog, "@PJL SET LOG=C:\\logs\\job.log\r\n"},
    {"DriverFileNameEndsInDll", "Type: GroupType TPD_DriverFileName", LogFileNameIsJobLog,
     "@PJL SET DLL=C:\\logs\\job.DLL\r\n"},
    {"EmptyLiteralWritesNothing", "Type: StringType 2\n    Type: StringType 1", NoPreparation, "@PJL HELLO\r\n"},
    {"FailingConditionWithoutSecondList", "Command: IsMono { Type: StringType 1 }", NoPreparation, ""},
    {"HoldingConditionTakesFirstList", "Command: IsMono { Type: StringType 1 }",
     [](PrinterContext* context, HANDLE) { SetItemValue(context, 15, 1); }, "@PJL HELLO\r\n"},
    {"ListTakesTheCurrentOptionsText", "Type: GroupType TPD_RADIOLIST_6", NoPreparation,
     "@PJL SET RENDERMODE=COLOR\r\n"},
    {"UnusedDeviceFontsLeaveAnEmptyList", "Type: FontType", UnusedDeviceFonts, "@PJL SET DEVFONTID = \" \r\n"},
    {"DateAndTimeFromTheClock", "Type: GroupType TPD_PrintMethodTime", NoPreparation,
     "@PJL SET DATE = \"2026/03/01\" \r\n@PJL SET TIME = \"09:30:15\" \r\n"},
};

// The clock is fixed for all cases, though only the date and time case prints it.
class TemplateCaseTest : public JobHeaderTest, public testing::WithParamInterface<TemplateCase> {
protected:
    void SetUp() override {
        JobHeaderTest::SetUp();
        // SYSTEMTIME has the day of the week between month and day, so the 0 is Sunday and the 1
        // is the day of the month: 1 March 2026, 09:30:15.
        machine::SetLocalTime(SYSTEMTIME{2026, 3, 0, 1, 9, 30, 15, 0});
    }
    void TearDown() override {
        machine::UseRealClock();
        JobHeaderTest::TearDown();
    }
};

TEST_P(TemplateCaseTest, ExpandsToTheExpectedTextInBothPasses) {
    const TemplateCase& testCase = GetParam();
    // The case's body is wrapped into a JobStart group behind the shared items, so it can name any
    // item, literal or condition defined there.
    UseDescription(kItems + "*CommandGroup: JobStart {\n    " + testCase.jobStart + "\n}\n");
    // An ASSERT inside a prepare function only leaves that function. This wrapper carries the
    // failure over, so the case does not expand a template whose settings were never made.
    ASSERT_NO_FATAL_FAILURE(testCase.prepare(context_, printer_));
    const Expansion expansion = Expand(Template(image::CommandPoint::JobStart));
    const std::string expected = testCase.expected;
    // The size pass tells text from no text: 1 when the template writes something, 0 when it
    // writes nothing. A negative result is a failure.
    EXPECT_EQ(expansion.sizeResult, expected.empty() ? 0 : 1);
    EXPECT_GE(expansion.fillResult, 0);
    // The count leaves out the terminator, so it equals the length of the text. The fill pass must
    // arrive at the same count, because its caller sizes the buffer from the first pass.
    EXPECT_EQ(expansion.sizeCount, expected.size());
    EXPECT_EQ(expansion.fillCount, expansion.sizeCount);
    EXPECT_EQ(expansion.text, expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, TemplateCaseTest, testing::ValuesIn(kTemplateCases),
                         [](const testing::TestParamInfo<TemplateCase>& info) { return info.param.name; });

// A node naming an option key the model has no item for ends the template with a failure.
TEST_F(JobHeaderTest, AMissingOptionCommandRecordFails) {
    // The literal in front is valid and would expand to "@PJL HELLO", so the failure has to come
    // from the second node. Text already counted does not turn the result into a success.
    UseDescription(kItems + "*CommandGroup: JobStart {\n    Type: StringType 1\n    Type: GroupType TPD_DstResolutionW\n}\n");
    DWORD size = 0;
    EXPECT_LT(ExpandCommandTemplate(context_, Template(image::CommandPoint::JobStart), FALSE, nullptr, &size), 0);
}

}  // namespace
}  // namespace tavl::gr::test
