// DeviceCapabilitiesW on the sample printer, initialised as the spooler initialises a new printer:
// the spooler loads tavlui and each capability code is answered by its worker.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "platform/security/advapi32.h"
#include "platform/spooler/devmode.h"
#include "platform/spooler/winspool.h"
#include "ui2k/capability_codes.h"
#include "ui2k/sample_printer_fixture.h"

namespace tavl::test {
namespace {

class DeviceCapabilities : public SamplePrinter {};

// The sample printer installed on a Japanese machine from the start.
class JapaneseDeviceCapabilities : public SamplePrinter {
protected:
    setup::MachineLanguage MachineLanguage() const override { return setup::MachineLanguage::Japanese; }
};

int Ask(WORD code, void* output = nullptr) {
    return DeviceCapabilitiesW(SamplePrinter::Name(), u"LPT1:", code, static_cast<LPWSTR>(output), nullptr);
}

struct CapabilityCase {
    WORD code;
    int answer;
};

// The sample model's answers, with and without an output buffer: seven papers and the ten custom
// sizes, and four paper sources, as Tray 2 is installed.
constexpr CapabilityCase kCapabilityCases[] = {
    {DC_PAPERS, 18},
    {DC_PAPERSIZE, 18},
    {DC_BINS, 4},
    {DC_DUPLEX, 1},  // the printer data value "Duplex" the initialisation wrote
    {DC_SIZE, 220},
    {DC_EXTRA, 1016},
    {DC_VERSION, 0x401},
    {DC_DRIVER, 0x400},
    {DC_BINNAMES, 4},
    {DC_ENUMRESOLUTIONS, 2},
    {DC_FILEDEPENDENCIES, 0},
    {DC_TRUETYPE, DCTT_BITMAP},
    {DC_PAPERNAMES, 18},
    {DC_ORIENTATION, 90},
    {DC_COPIES, 999},
    {DC_BINADJUST, -1},
    {DC_EMF_COMPLIANT, -1},
    {DC_DATATYPE_PRODUCED, -1},
    {DC_COLLATE, 1},
    {23, -1},
    {24, -1},
    {DC_PERSONALITY, 1},
    {DC_PRINTRATE, 0},
    {DC_PRINTRATEUNIT, PRINTRATEUNIT_PPM},
    {DC_PRINTERMEM, -1},
    {DC_MEDIAREADY, 0},
    {DC_STAPLE, 0},
    {DC_PRINTRATEPPM, 0},
    {DC_COLORDEVICE, 1},  // from the stored default device mode of a colour printer
    {DC_NUP, 0},
    {34, -1},
};

TEST_F(DeviceCapabilities, EachCodeHasItsAnswer) {
    std::vector<BYTE> output(64 * 1024);
    for (const CapabilityCase& c : kCapabilityCases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(Ask(c.code), c.answer);
        EXPECT_EQ(Ask(c.code, output.data()), c.answer);
    }
}

TEST_F(DeviceCapabilities, FieldsAreThePrinterDeviceModesFields) {
    const int fields = Ask(DC_FIELDS);
    EXPECT_NE(fields & DM_ORIENTATION, 0);
    EXPECT_NE(fields & DM_PAPERSIZE, 0);
}

TEST_F(DeviceCapabilities, ExtentsAreTheModelsCustomSizeLimits) {
    POINTS minimum{};
    POINTS maximum{};
    const int packedMinimum = Ask(DC_MINEXTENT, &minimum);
    const int packedMaximum = Ask(DC_MAXEXTENT, &maximum);
    EXPECT_EQ(packedMinimum, MAKELONG(minimum.x, minimum.y));
    EXPECT_EQ(packedMaximum, MAKELONG(maximum.x, maximum.y));
    EXPECT_GT(maximum.x, minimum.x);
    EXPECT_GT(maximum.y, minimum.y);
}

// The names of a list, one fixed-width entry per item, as strings.
std::vector<std::u16string> Names(WORD code, size_t chars) {
    const int count = Ask(code);
    if (count <= 0) return {};
    std::vector<WCHAR> entries(static_cast<size_t>(count) * chars);
    if (Ask(code, entries.data()) != count) return {};
    std::vector<std::u16string> names;
    for (int i = 0; i < count; ++i) {
        const WCHAR* entry = &entries[static_cast<size_t>(i) * chars];
        names.emplace_back(entry, std::u16string_view(entry, chars).find(u'\0') == std::u16string_view::npos
                                      ? chars
                                      : std::u16string_view(entry, chars).find(u'\0'));
    }
    return names;
}

// The printer's language (its help file's, the language of the machine it was installed on) names
// every text.
const std::vector<std::u16string> kEnglishPapers{u"A3", u"A4", u"A5", u"B4", u"B5", u"Letter", u"Legal"};
const std::vector<std::u16string> kEnglishBins{u"Automatic", u"Tray 1", u"Tray 2", u"Manual Feed"};
const std::vector<std::u16string> kJapanesePapers{u"A3", u"A4", u"A5", u"B4", u"B5", u"レター", u"リーガル"};
const std::vector<std::u16string> kJapaneseBins{u"自動選択", u"トレイ 1", u"トレイ 2", u"手差し"};
// The printer's ten custom sizes follow the papers, by the names the model gives them in the
// printer's language.
const std::vector<std::u16string> kEnglishCustomSizes{u"Postcard 4x6", u"Photo 5x7",     u"Index 5x8",
                                                      u"Statement",    u"Executive",     u"Folio",
                                                      u"Banner 8.5x36", u"Banner 8.5x47", u"Envelope C5",
                                                      u"Square 8x8"};
const std::vector<std::u16string> kJapaneseCustomSizes{u"ポストカード 4x6", u"写真 5x7",     u"インデックス 5x8",
                                                       u"ステートメント",   u"エグゼクティブ", u"フォリオ",
                                                       u"バナー 8.5x36",    u"バナー 8.5x47", u"封筒 C5",
                                                       u"正方形 8x8"};

// The paper names: the papers' own names, then one entry per custom size, named first, and last the
// custom size of the device mode's own by its option's name.
void ExpectPaperNames(const std::vector<std::u16string>& papers, const std::vector<std::u16string>& customSizes,
                      const std::u16string& ownSize) {
    const std::vector<std::u16string> names = Names(DC_PAPERNAMES, 64);
    ASSERT_EQ(names.size(), papers.size() + customSizes.size() + 1);
    EXPECT_EQ(names.back(), ownSize);
    EXPECT_EQ(std::vector<std::u16string>(names.begin(), names.begin() + static_cast<ptrdiff_t>(papers.size())), papers);
    for (size_t i = 0; i < customSizes.size(); ++i) {
        EXPECT_EQ(names[papers.size() + i].rfind(customSizes[i], 0), 0u) << i;
    }
}

TEST_F(DeviceCapabilities, NameListsOfAnEnglishPrinterAreEnglish) {
    ExpectPaperNames(kEnglishPapers, kEnglishCustomSizes, u"Custom size...");
    EXPECT_EQ(Names(DC_BINNAMES, 24), kEnglishBins);
}

// A custom size's name ends with its size, "(4.00 x 6.00 inch)" or "(100.0 x 148.0 mm)": the size in
// 0.1 mm; {0, 0} when the name carries none.
POINT SizeInName(const std::u16string& name) {
    const size_t open = name.rfind(u'(');
    if (open == std::u16string::npos) return {};
    const std::string text(name.begin() + static_cast<ptrdiff_t>(open) + 1, name.end());
    double width = 0, length = 0;
    char unit[8] = {};
    if (std::sscanf(text.c_str(), "%lf x %lf %7[a-z]", &width, &length, unit) != 3) return {};
    const double tenths = std::string(unit) == "inch" ? 254 : std::string(unit) == "mm" ? 10 : 0;
    return {static_cast<LONG>(width * tenths + 0.5), static_cast<LONG>(length * tenths + 0.5)};
}

// Asked first in the process, the paper sizes load the custom sizes as the paper names do: each
// custom size answers its own width and length in 0.1 mm (an application laying out a page on
// "Postcard 4x6" got a page of no size), and the custom paper the size it holds by default.
TEST_F(DeviceCapabilities, CustomSizesAnswerTheirOwnSizes) {
    const int count = Ask(DC_PAPERSIZE);
    ASSERT_EQ(count, 18);
    std::vector<POINT> sizes(static_cast<size_t>(count));
    ASSERT_EQ(Ask(DC_PAPERSIZE, sizes.data()), count);
    std::vector<WORD> papers(static_cast<size_t>(count));
    ASSERT_EQ(Ask(DC_PAPERS, papers.data()), count);
    const std::vector<std::u16string> names = Names(DC_PAPERNAMES, 64);
    ASSERT_EQ(names.size(), sizes.size());
    EXPECT_EQ(sizes[1].x, 2100) << "A4";
    EXPECT_EQ(sizes[1].y, 2970);
    int custom = 0;
    for (size_t i = 0; i < sizes.size(); ++i) {
        if (papers[i] < 384 || papers[i] > 393) continue;
        ++custom;
        SCOPED_TRACE(std::string(names[i].begin(), names[i].end()));
        const POINT named = SizeInName(names[i]);
        ASSERT_GT(named.x, 0);
        // The name shows the size rounded in its unit: within half a millimetre.
        EXPECT_NEAR(sizes[i].x, named.x, 5);
        EXPECT_NEAR(sizes[i].y, named.y, 5);
    }
    EXPECT_EQ(custom, 10);
    EXPECT_EQ(sizes[7].x, 1016) << "Postcard 4x6";
    EXPECT_EQ(sizes[7].y, 1524);
    // The custom paper answers the size it holds until the application gives its own.
    ASSERT_EQ(papers.back(), DMPAPER_USER);
    EXPECT_EQ(sizes.back().x, 2100) << "the custom paper";
    EXPECT_EQ(sizes.back().y, 2970);
}

TEST_F(JapaneseDeviceCapabilities, NameListsOfAJapanesePrinterAreJapanese) {
    ExpectPaperNames(kJapanesePapers, kJapaneseCustomSizes, u"ユーザー定義サイズ...");
    EXPECT_EQ(Names(DC_BINNAMES, 24), kJapaneseBins);
}

// A printer showing millimetres names each metric custom size by its own size, not one rounded up
// from the stored 1/1200 inch ("封筒 C5" read 162.1 x 229.1 mm).
TEST_F(JapaneseDeviceCapabilities, MetricCustomSizesShowTheirOwnMillimetres) {
    const struct {
        const char* trace;
        const char16_t* name;
        const char16_t* size;
    } rows[] = {{"Envelope C5", u"封筒 C5", u"(162.0 x 229.0 mm)"}, {"Folio", u"フォリオ", u"(210.0 x 330.0 mm)"}};
    const std::vector<std::u16string> names = Names(DC_PAPERNAMES, 64);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.trace);
        const auto named = std::find_if(names.begin(), names.end(),
                                        [&](const std::u16string& name) { return name.rfind(row.name, 0) == 0; });
        ASSERT_NE(named, names.end());
        EXPECT_EQ(named->substr(named->size() - std::u16string(row.size).size()), row.size);
    }
}

TEST_F(DeviceCapabilities, PersonalityWritesTheLanguageNameOnlyIntoAGivenBuffer) {
    EXPECT_EQ(Ask(DC_PERSONALITY, nullptr), 1);
    WCHAR name[32];
    std::memset(name, 0xAB, sizeof name);
    ASSERT_EQ(Ask(DC_PERSONALITY, name), 1);
    EXPECT_EQ(std::u16string(name), u"TAVL");
    for (size_t i = 4; i < 32; ++i) EXPECT_EQ(name[i], 0) << i;
}

TEST_F(DeviceCapabilities, DuplexFollowsThePrinterData) {
    for (const DWORD value : {DWORD{0}, DWORD{1}, DWORD{7}}) {
        ASSERT_EQ(SetPrinterDataW(printer_, const_cast<LPWSTR>(u"Duplex"), REG_DWORD, reinterpret_cast<LPBYTE>(
                                      const_cast<DWORD*>(&value)), sizeof value),
                  static_cast<DWORD>(ERROR_SUCCESS));
        EXPECT_EQ(Ask(DC_DUPLEX), value != 0 ? 1 : 0) << value;
    }
}

TEST_F(DeviceCapabilities, AnUnknownPrinterAnswersMinusOne) {
    EXPECT_EQ(DeviceCapabilitiesW(u"No Such Printer", u"LPT1:", DC_SIZE, nullptr, nullptr), -1);
}

}  // namespace
}  // namespace tavl::test
