// The machine setup installs the sample printer as a real install does: the driver initialises the
// new printer, which then has the model's default presets, quality, custom sizes and stamps, and
// the package's expander program has run in the driver folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <initializer_list>
#include <string>

#include "machine_setup.h"
#include "platform/base/kernel32.h"
#include "platform/base/wide_string.h"
#include "support/test_machine.h"

namespace tavl {
namespace {

constexpr char16_t kSettingsIni[] = u"C:\\_tavl\\TVK7K170.ini";
constexpr char16_t kDriverFolder[] = u"C:\\WINDOWS\\system32\\spool\\drivers\\w32x86\\3\\";

std::u16string Value(const char16_t* section, const char16_t* key) {
    WCHAR value[300] = {};
    GetPrivateProfileStringW(section, key, u"", value, 300, kSettingsIni);
    return value;
}

// A value the settings INI must hold.
struct Expected {
    const char16_t* section;
    const char16_t* key;
    const char16_t* value;
};

void ExpectSettings(std::initializer_list<Expected> values) {
    for (const Expected& e : values) {
        EXPECT_EQ(Value(e.section, e.key), e.value) << Utf8FromWide(e.section) << " " << Utf8FromWide(e.key);
    }
}

TEST(SamplePrinterInstall, TheNewPrinterHasTheModelDefaults) {
    test::TestMachine machine;
    std::string report;
    ASSERT_TRUE(setup::SetUpSampleMachine(machine.Root(), report)) << report;
    EXPECT_NE(report.find("initialized: TAVL Office 5000"), std::string::npos) << report;

    const char16_t* printer = setup::kSamplePrinterName;
    ExpectSettings({
        {printer, u"Count", u"2"},
        {printer, u"PresetList0Name", u"Standard"},
        {printer, u"PresetList1Name", u"Black and white"},
        {printer, u"PresetList1", u"C:\\_tavl\\TVK7K1P2.tsr"},
        {printer, u"QualityCount", u"1"},
        {printer, u"QualityList0Name", u"Bright"},
        {u"us", u"FreeSizeCount", u"10"},
        {u"FreeSize0us", u"wdmFreeSizeName", u"Postcard 4x6"},
        {u"FreeSize9us", u"wdmFreeSizeLength", u"9600"},
        {u"us", u"StampCount", u"5"},
        {u"Stamp0us", u"wdmWmChar", u"CONFIDENTIAL"},
        {u"Stamp1us", u"wdmWmCharName", u"Draft"},
        {u"Stamp4us", u"wdmWmCharName", u"Approved"},
    });
    // The listed preset files are read where the package puts them, in the driver folder.
    WCHAR colour[8] = {};
    GetPrivateProfileStringW(u"us", u"dmColor", u"", colour, 8, (std::u16string(kDriverFolder) + u"TVK7K1P2.tsd").c_str());
    EXPECT_EQ(std::u16string(colour), u"1") << "the second preset prints in black and white";
    // The expander unpacked the package's packed file.
    const std::string unpacked = machine.ReadHostFile(std::u16string(kDriverFolder) + u"TVK7K1RD.TXT");
    EXPECT_EQ(unpacked.rfind("TAVL Office 5000 driver package", 0), 0u) << unpacked;
}

// Set up as a Japanese machine, the machine keeps the Japanese answers for its other programs, and
// the new printer has the model's Japanese defaults, as the driver registered with the Japanese help
// file initialised it.
TEST(SamplePrinterInstall, AJapaneseMachinesPrinterHasTheModelsJapaneseDefaults) {
    test::TestMachine machine;
    std::string report;
    ASSERT_TRUE(setup::SetUpSampleMachine(machine.Root(), report, setup::MachineLanguage::Japanese)) << report;
    EXPECT_NE(report.find("(help file TVK8KSjp.HLP)"), std::string::npos) << report;
    std::ifstream file(machine.Root() + "/machine.ini");
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("AnsiCodePage=932"), std::string::npos) << text;
    EXPECT_NE(text.find("UserLcid=1041"), std::string::npos) << text;

    ExpectSettings({
        {setup::kSamplePrinterName, u"PresetList1Name", u"モノクロ"},
        {u"jp", u"FreeSizeCount", u"10"},
        {u"FreeSize0jp", u"wdmFreeSizeName", u"ポストカード 4x6"},
        {u"jp", u"StampCount", u"5"},
        {u"Stamp0jp", u"wdmWmCharName", u"社外秘"},
        {u"Stamp4jp", u"wdmWmCharName", u"承認済み"},
        {u"us", u"StampCount", u""},
    });
}

}  // namespace
}  // namespace tavl
