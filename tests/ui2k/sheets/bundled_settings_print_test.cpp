// What the sample model ships prints what it says, on an English and a Japanese printer: the user
// picks each preset, the user-defined quality or each stamp in Printing Preferences (or the printer
// was installed with the model's default bundle), the sheet shows the choice, and the page an
// application then prints with the sheet's device mode, read back with the job decoder, prints with
// every ink, face down, recovering from jams, with only what the choice changes.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "job_stream_decoder.h"
#include "platform/base/kernel32.h"
#include "platform/windows/commctrl.h"
#include "platform/windows/user32.h"
#include "platform/windows/user_input_control.h"
#include "platform/windows/window_control.h"
#include "support/one_page_job.h"
#include "support/sheet_control_ids.h"
#include "ui2k/sheet_user_fixture.h"

namespace tavl {
namespace {

using test::kLayoutTab;
using test::kMonoRadio;
using test::kPresetChoice;
using test::kStampCheck;
using test::kStampList;

constexpr int kUserDefined = 2015;  // Quality "User defined" on Setup
constexpr char16_t kBundledSettingsJob[] = u"C:\\bundled_settings.tavl";
constexpr char16_t kInstallIni[] = u"C:\\WINDOWS\\system32\\TAVL.ini";

enum class Choice { StandardAgain, BlackAndWhite, UserDefinedQuality, Stamp, InstalledWithTheBundle };

struct Row {
    const char* name;
    setup::MachineLanguage language;
    Choice choice;
    int stamp = -1;  // the stamp's row in the list
    // The lines the choice adds to the job, beside those every job of the model's defaults holds.
    std::vector<std::string> lines{};
    // The stamp's name as the list shows it and the face its entry keeps.
    std::u16string stampName{}, stampFace{};
};
void PrintTo(const Row& row, std::ostream* out) { *out << row.name; }

const std::u16string kJapaneseFace = u"ＭＳ Ｐゴシック";

const Row kRows[] = {
    {"StandardAgainEnglish", setup::MachineLanguage::English, Choice::StandardAgain, -1, {"@PJL SET RENDERMODE = COLOR \n"}},
    {"StandardAgainJapanese", setup::MachineLanguage::Japanese, Choice::StandardAgain, -1, {"@PJL SET RENDERMODE = COLOR \n"}},
    {"BlackAndWhiteEnglish", setup::MachineLanguage::English, Choice::BlackAndWhite, -1, {"@PJL SET RENDERMODE = GRAYSCALE \n"}},
    {"BlackAndWhiteJapanese", setup::MachineLanguage::Japanese, Choice::BlackAndWhite, -1, {"@PJL SET RENDERMODE = GRAYSCALE \n"}},
    {"UserDefinedQualityEnglish", setup::MachineLanguage::English, Choice::UserDefinedQuality, -1,
     {"@PJL SET PRINTQUALITY = USER \n", "@PJL SET BRIGHTNESS = 10 \n"}},
    {"UserDefinedQualityJapanese", setup::MachineLanguage::Japanese, Choice::UserDefinedQuality, -1,
     {"@PJL SET PRINTQUALITY = USER \n", "@PJL SET BRIGHTNESS = 10 \n"}},
    {"Stamp0English", setup::MachineLanguage::English, Choice::Stamp, 0, {"@PJL SET WMKCHAR = \"CONFIDENTIAL\" \n"}, u"Confidential", u"Arial"},
    {"Stamp1English", setup::MachineLanguage::English, Choice::Stamp, 1, {"@PJL SET WMKCHAR = \"DRAFT\" \n"}, u"Draft", u"Arial"},
    {"Stamp2English", setup::MachineLanguage::English, Choice::Stamp, 2, {"@PJL SET WMKCHAR = \"COPY\" \n"}, u"Copy", u"Arial"},
    {"Stamp3English", setup::MachineLanguage::English, Choice::Stamp, 3, {"@PJL SET WMKCHAR = \"URGENT\" \n"}, u"Urgent", u"Arial"},
    {"Stamp4English", setup::MachineLanguage::English, Choice::Stamp, 4, {"@PJL SET WMKCHAR = \"APPROVED\" \n"}, u"Approved", u"Arial"},
    {"Stamp0Japanese", setup::MachineLanguage::Japanese, Choice::Stamp, 0, {"@PJL SET WMKCHAR = \"社外秘\" \n"}, u"社外秘", kJapaneseFace},
    {"Stamp1Japanese", setup::MachineLanguage::Japanese, Choice::Stamp, 1, {"@PJL SET WMKCHAR = \"下書き\" \n"}, u"下書き", kJapaneseFace},
    {"Stamp2Japanese", setup::MachineLanguage::Japanese, Choice::Stamp, 2, {"@PJL SET WMKCHAR = \"複製\" \n"}, u"複製", kJapaneseFace},
    {"Stamp3Japanese", setup::MachineLanguage::Japanese, Choice::Stamp, 3, {"@PJL SET WMKCHAR = \"至急\" \n"}, u"至急", kJapaneseFace},
    {"Stamp4Japanese", setup::MachineLanguage::Japanese, Choice::Stamp, 4, {"@PJL SET WMKCHAR = \"承認済み\" \n"}, u"承認済み", kJapaneseFace},
    {"InstalledWithTheBundleEnglish", setup::MachineLanguage::English, Choice::InstalledWithTheBundle, -1, {"@PJL SET RENDERMODE = COLOR \n"}},
    {"InstalledWithTheBundleJapanese", setup::MachineLanguage::Japanese, Choice::InstalledWithTheBundle, -1,
     {"@PJL SET RENDERMODE = COLOR \n"}},
};

// What every job of the model's defaults says, whatever the choice.
const char* const kDefaultLines[] = {
    "@PJL SET RESOLUTION = 600 \n",
    "@PJL SET OUTPUTFACE = FACEDOWN \n",
    "@PJL SET JAMRECOVERY = ON \n",
};

class BundledSettingsPrint : public test::SheetUser, public testing::WithParamInterface<Row> {
protected:
    setup::MachineLanguage MachineLanguage() const override { return GetParam().language; }
    void SetUp() override {
        // An administrator prepared the printer's install section with the model's default bundle
        // before the printer was added and the spooler initialised it.
        if (GetParam().choice == Choice::InstalledWithTheBundle) {
            ASSERT_TRUE(WritePrivateProfileStringW(Name(), u"DefaultTst", u"TVK7K1DF.tsb", kInstallIni));
        }
        test::SheetUser::SetUp();
    }
    static std::u16string Shown(HWND combo) {
        const LRESULT row = SendMessageW(combo, CB_GETCURSEL, 0, 0);
        WCHAR text[128] = {};
        if (row < 0 || SendMessageW(combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(row), 0) >= 128) return {};
        SendMessageW(combo, CB_GETLBTEXT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(text));
        return text;
    }
};

TEST_P(BundledSettingsPrint, PrintsWhatTheChoiceSays) {
    const Row& row = GetParam();
    LRESULT mono = -1, userDefined = -1;
    std::u16string stampShown;
    std::vector<BYTE> output;
    const LONG answer = RunPreferences({[&](HWND sheet) {
                                           HWND setup = CurrentPage(sheet);
                                           HWND presets = GetDlgItem(setup, kPresetChoice);
                                           switch (row.choice) {
                                               case Choice::StandardAgain:
                                                   ASSERT_TRUE(machine::ChooseListItem(presets, 1));
                                                   machine::PumpMessages();
                                                   ASSERT_TRUE(machine::ChooseListItem(presets, 0));
                                                   machine::PumpMessages();
                                                   break;
                                               case Choice::BlackAndWhite:
                                                   ASSERT_TRUE(machine::ChooseListItem(presets, 1));
                                                   machine::PumpMessages();
                                                   break;
                                               case Choice::UserDefinedQuality:
                                                   Click(GetDlgItem(setup, kUserDefined));
                                                   break;
                                               default:
                                                   break;
                                           }
                                           mono = SendMessageW(GetDlgItem(setup, kMonoRadio), BM_GETCHECK, 0, 0);
                                           userDefined = SendMessageW(GetDlgItem(setup, kUserDefined), BM_GETCHECK, 0, 0);
                                           if (row.choice == Choice::Stamp) {
                                               HWND layout = ShowTab(sheet, kLayoutTab);
                                               Click(GetDlgItem(layout, kStampCheck));
                                               ASSERT_TRUE(machine::ChooseListItem(GetDlgItem(layout, kStampList), row.stamp));
                                               machine::PumpMessages();
                                               stampShown = Shown(GetDlgItem(layout, kStampList));
                                           }
                                           Click(GetDlgItem(sheet, IDOK));
                                       }},
                                       &output);
    ASSERT_EQ(answer, IDOK);
    EXPECT_EQ(mono, row.choice == Choice::BlackAndWhite ? BST_CHECKED : BST_UNCHECKED);
    EXPECT_EQ(userDefined, row.choice == Choice::UserDefinedQuality ? BST_CHECKED : BST_UNCHECKED);
    if (row.choice == Choice::Stamp) {
        EXPECT_EQ(stampShown, row.stampName);
        // The stamp's entry keeps the face of the printer's language.
        const std::u16string section = u"Stamp" + std::u16string(1, static_cast<char16_t>(u'0' + row.stamp)) +
                                       (row.language == setup::MachineLanguage::Japanese ? u"jp" : u"us");
        WCHAR face[64] = {};
        GetPrivateProfileStringW(section.c_str(), u"wdmWmFontName", u"", face, 64, u"C:\\_tavl\\TVK7K170.ini");
        EXPECT_EQ(std::u16string(face), row.stampFace);
    }

    ASSERT_TRUE(test::PointJobFileAt(kBundledSettingsJob));
    test::PrintRectanglePage(setup::kSamplePrinterName, output, u"Minutes");
    const decoder::DecodeResult job = decoder::DecodeJobStream(machine_.ReadHostFile(kBundledSettingsJob));
    ASSERT_TRUE(job.ok) << job.fault;
    const std::string header = job.text.substr(0, job.text.find("@PJL ENTER LANGUAGE"));
    for (const char* line : kDefaultLines) EXPECT_NE(header.find(line), std::string::npos) << line << header;
    for (const std::string& line : row.lines) EXPECT_NE(header.find(line), std::string::npos) << line << header;
    // Every ink: the job names no plane left out.
    EXPECT_EQ(header.find("@PJL SET PLANE"), std::string::npos) << header;
    EXPECT_EQ(header.find("WATERMARK = ON") != std::string::npos, row.choice == Choice::Stamp) << header;
}

INSTANTIATE_TEST_SUITE_P(Rows, BundledSettingsPrint, testing::ValuesIn(kRows),
                         [](const testing::TestParamInfo<Row>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tavl
