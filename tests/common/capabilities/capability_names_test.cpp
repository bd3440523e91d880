// Bin and paper names of DeviceCapabilities: resource strings with their current values and the
// user's custom size names, each cut to its entry.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "common/capabilities/capability_lists.h"
#include "common/fixtures/driver_context_fixture.h"
#include "common/fixtures/model_image/model_image_fixture.h"
#include "common/files/settings_folders.h"
#include "common/paper/free_size_entries.h"
#include "common/paper/free_size_records.h"
#include "common/settings/setting_access.h"
#include "common/settings/setting_ids.h"
#include "common/settings/setting_lookup.h"
#include "common/settings/setting_text.h"

namespace tavl {
namespace {

// A tray list and a paper list that each end with a user custom size (option 109, paper 384).
constexpr char kNamesModel[] = R"(*FileVersion: 1.00
*UIResDLLName: "TVK7K1xx.DLL"
*OpenUI *TPD_IDC_SETUP_CHOICE_SOURCETRAY: PickSlot
*TPD_IDC_SETUP_CHOICE_SOURCETRAY: IDList { {IDS_SOURCE_TRAY1 "T1"} {IDS_FREESIZE1 "U1"} }
*DefaultTPD_IDC_SETUP_CHOICE_SOURCETRAY: IDS_SOURCE_TRAY1
*CloseUI: *TPD_IDC_SETUP_CHOICE_SOURCETRAY
*OpenUI *TPD_IDC_PAPER_CHOICE_PAPERSIZE: PickPage
*TPD_IDC_PAPER_CHOICE_PAPERSIZE IDS_PAPERSIZE_A4: "A4"
*TPD_IDC_PAPER_CHOICE_PAPERSIZE IDS_FREESIZE1: "U1"
*PageMMValue A4 IDS_PAPERSIZE_A4: "2100 2970"
*DefaultTPD_IDC_PAPER_CHOICE_PAPERSIZE: IDS_PAPERSIZE_A4
*CloseUI: *TPD_IDC_PAPER_CHOICE_PAPERSIZE
)";

constexpr char16_t kFillChar = u'\xCCCC';

class CapabilityNames : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(fixture_.InstallPackageFile("TVK7K1us.DLL", u"TVK7K1us.DLL"));
        image_ = test::CompileDescriptionText(kNamesModel);
        ASSERT_TRUE(image_);
        fixture_.Context()->modelImage = image_.get();
        // The settings folder an install creates, for the custom sizes' entries.
        ASSERT_TRUE(CreateSettingsRootDirectory(fixture_.Printer()));
    }
    PrinterContext* Context() { return fixture_.Context(); }
    FreeSizeRecord& Slot() { return fixture_.WorkArea().freeSizes[0]; }
    // The first custom size as the user saves it: its settings into its entry of the settings INI
    // and into its record.
    void SaveFirstCustomSize(const std::u16string& name) {
        SetItemText(Context(), FindSettingItem(Context(), kSettingFreeSizeName), name.c_str());
        SetItemOptionValue(Context(), kSettingFreeSizeName + 1, 10200);  // 215.9 mm
        SetItemOptionValue(Context(), kSettingFreeSizeName + 2, 13200);  // 279.4 mm
        SaveFreeSize(Context(), 0);
        StoreFreeSizeRecord(Context(), 0);
    }

    // Two entries of `chars` characters and a filled tail; the tail must stay untouched.
    std::vector<char16_t> Entries(size_t chars) { return std::vector<char16_t>(2 * chars + 8, kFillChar); }
    static void ExpectTailUntouched(const std::vector<char16_t>& buffer, size_t chars) {
        for (size_t i = 2 * chars; i < buffer.size(); ++i) EXPECT_EQ(buffer[i], kFillChar) << "character " << i;
    }
    static std::u16string Entry(const std::vector<char16_t>& buffer, size_t index, size_t chars) {
        return std::u16string(buffer.data() + index * chars, chars);
    }

    test::DriverContext fixture_;
    ModelImageBlock image_;
};

TEST_F(CapabilityNames, AnExpandedCustomSizeNameIsCutToItsEntry) {
    const std::string name = "A custom paper name much longer than one bin name";
    std::memset(Slot().userName, 0, sizeof Slot().userName);
    std::memcpy(Slot().userName, name.data(), name.size());
    Slot().width = 10200;
    Slot().length = 13200;
    std::vector<char16_t> buffer = Entries(kBinNameChars);
    ASSERT_EQ(GetDevCapsBinNames(Context(), buffer.data(), kBinNameChars, 13), 2);
    const std::u16string tray = u"Tray 1";  // the language resource DLL's name of option 2
    EXPECT_EQ(Entry(buffer, 0, kBinNameChars), tray + std::u16string(kBinNameChars - tray.size(), u'\0'));
    const std::u16string expected = u"A custom paper name much";
    EXPECT_EQ(Entry(buffer, 1, kBinNameChars), expected.substr(0, kBinNameChars - 1) + u'\0');
    ExpectTailUntouched(buffer, kBinNameChars);
}

TEST_F(CapabilityNames, AShortExpandedNameCarriesItsSize) {
    std::memset(Slot().userName, 0, sizeof Slot().userName);
    std::memcpy(Slot().userName, "Card", 4);
    Slot().width = 10200;   // 215.9 mm
    Slot().length = 13200;  // 279.4 mm
    std::vector<char16_t> buffer = Entries(kPaperNameChars);
    ASSERT_EQ(GetDevCapsBinNames(Context(), buffer.data(), kPaperNameChars, 13), 2);
    EXPECT_EQ(std::u16string(buffer.data() + kPaperNameChars), u"Card(215.9 x 279.4 mm)");
}

TEST_F(CapabilityNames, ACustomPaperTakesItsRecordNameUpToTheWholeEntry) {
    // A long name: its setting keeps 32 characters, the record adds the size.
    SaveFirstCustomSize(std::u16string(80, u'N'));
    std::vector<char16_t> buffer = Entries(kPaperNameChars);
    ASSERT_EQ(GetDevCapsPaperNames(Context(), buffer.data(), kPaperNameChars, 8), 2);
    const std::u16string longName = std::u16string(32, u'N') + u"(215.9 x 279.4 mm)";
    EXPECT_EQ(Entry(buffer, 1, kPaperNameChars), longName + std::u16string(kPaperNameChars - longName.size(), u'\0'));
    ExpectTailUntouched(buffer, kPaperNameChars);

    // Entries smaller than the name keep to their size.
    std::vector<char16_t> small = Entries(kBinNameChars);
    ASSERT_EQ(GetDevCapsPaperNames(Context(), small.data(), kBinNameChars, 8), 2);
    EXPECT_EQ(Entry(small, 1, kBinNameChars), std::u16string(kBinNameChars, u'N'));
    ExpectTailUntouched(small, kBinNameChars);

    // A short name carries its size.
    SaveFirstCustomSize(u"Postcard");
    ASSERT_EQ(GetDevCapsPaperNames(Context(), buffer.data(), kPaperNameChars, 8), 2);
    const std::u16string expected = u"Postcard(215.9 x 279.4 mm)";
    EXPECT_EQ(Entry(buffer, 1, kPaperNameChars), expected + std::u16string(kPaperNameChars - expected.size(), u'\0'));
}

// A custom size answers the size its stored entry holds, loaded first when nothing else loaded it.
TEST_F(CapabilityNames, PaperSizesOfCustomAndCompiledPapers) {
    SaveFirstCustomSize(u"Card");
    Slot() = FreeSizeRecord{};  // as in a process that has not loaded the custom sizes
    POINT sizes[3] = {{-1, -1}, {-1, -1}, {-1, -1}};
    ASSERT_EQ(GetDevCapsPaperSizes(Context(), sizes, 8), 2);
    EXPECT_EQ(sizes[0].x, 2100);
    EXPECT_EQ(sizes[0].y, 2970);
    EXPECT_EQ(sizes[1].x, 2159);
    EXPECT_EQ(sizes[1].y, 2794);
    EXPECT_EQ(sizes[2].x, -1);
}

}  // namespace
}  // namespace tavl
