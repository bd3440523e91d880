// The context's custom-size records: from and into the settings, the device mode's own sizes and
// the model's defaults.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "common/context/printer_context.h"
#include "common/fixtures/sample_context_fixture.h"
#include "common/paper/free_size_entries.h"
#include "common/paper/free_size_records.h"
#include "common/paper/user_list_sections.h"
#include "common/settings/setting_access.h"
#include "common/settings/setting_lookup.h"
#include "common/settings/setting_text.h"
#include "common/system/printer_paths.h"
#include "platform/base/wide_string.h"

namespace tavl {
namespace {

// Checks how the custom-size records in the context's work area are filled and read back. The
// current size lives in settings 831 to 835; storing copies it into a slot's record, and applying
// copies a record back to those settings, to the source size's settings or to the slot's own.
// Slots 10 and 11 take their sizes from the device mode instead, and the model INI or a fixed A4
// portrait supplies the defaults.
class FreeSizeRecords : public test::SampleContext {
protected:
    FreeSizeRecord& Record(int slot) { return context_->workArea->freeSizes[slot]; }
    // Fills just the settings; a record sees these values once StoreFreeSizeRecord has run.
    void SetCurrentSize(const WCHAR* name, LONG_PTR width, LONG_PTR length, LONG_PTR tray, LONG_PTR orientation) {
        SetItemText(context_, FindSettingItem(context_, 831), name);
        SetItemOptionValue(context_, 832, width);
        SetItemOptionValue(context_, 833, length);
        SetItemOptionValue(context_, 834, tray);
        SetItemOptionValue(context_, 835, orientation);
    }
    std::u16string NameSetting(uint16_t id) {
        // 64 characters leave room for a name at the setting's limit of 32 and its terminator.
        WCHAR text[64] = {};
        GetItemText(context_, FindSettingItem(context_, id), text, 64);
        return text;
    }
};

TEST_F(FreeSizeRecords, StoreAndApplyCarryTheCurrentSize) {
    // Tray and orientation are set to what the context already holds, so the record is compared
    // with the model's own values and not with numbers made up here.
    SetCurrentSize(u"Poster", 12000, 24000, GetItemOptionValue(context_, 834), GetItemOptionValue(context_, 835));
    const LONG_PTR tray = GetItemOptionValue(context_, 834);
    const LONG_PTR orientation = GetItemOptionValue(context_, 835);
    StoreFreeSizeRecord(context_, 2);
    EXPECT_STREQ(Record(2).userName, "Poster");
    EXPECT_EQ(Record(2).width, 12000);
    EXPECT_EQ(Record(2).length, 24000);
    EXPECT_EQ(Record(2).tray, tray);
    EXPECT_EQ(Record(2).orientation, orientation);
    // rfind with position 0 matches only at the start: the display name must begin with the user
    // name, and the size text after it is left open.
    EXPECT_EQ(std::string(Record(2).displayName).rfind("Poster", 0), 0u) << Record(2).displayName;
    EXPECT_STREQ(Record(2).displayName, Record(2).nameWithSize);

    // Clearing the settings makes sure that the values read below come from the record and not
    // from the set-up above.
    SetCurrentSize(u"", 0, 0, 0, 0);
    ApplyFreeSizeRecord(context_, 2);
    EXPECT_EQ(NameSetting(831), u"Poster");
    EXPECT_EQ(GetItemOptionValue(context_, 832), 12000);
    EXPECT_EQ(GetItemOptionValue(context_, 833), 24000);

    ApplySourceFreeSizeRecord(context_, 2);
    EXPECT_EQ(NameSetting(836), u"Poster");
    EXPECT_EQ(GetItemOptionValue(context_, 837), 12000);
    EXPECT_EQ(GetItemOptionValue(context_, 838), 24000);

    // The settings of slot 2 begin at 1033 + 4 * 2 = 1041, so its width is in 1041 and its length
    // in 1042.
    CopyFreeSizeRecordToItems(context_, 2);
    EXPECT_EQ(GetItemOptionValue(context_, 1041), 12000);
    EXPECT_EQ(GetItemOptionValue(context_, 1042), 24000);
}

TEST_F(FreeSizeRecords, UserNameIsCutToItsField) {
    const std::u16string longName(40, u'n');  // more than the setting's 32 characters
    SetCurrentSize(longName.c_str(), 9921, 14031, 0, 0);
    StoreFreeSizeRecord(context_, 0);
    // strlen also shows that the cut name is terminated right after its 32nd character.
    EXPECT_EQ(std::strlen(Record(0).userName), 32u);
}

TEST_F(FreeSizeRecords, SlotSettingsFollowTheirSection) {
    SetItemOptionValue(context_, 832, 5000);
    SetItemOptionValue(context_, 833, 7000);
    WCHAR section[kSectionChars];
    // The section name picks the slot: slot 4 begins at 1033 + 4 * 4 = 1049, and the size comes
    // from the current settings 832 and 833.
    StoreFreeSizeItems(context_, MakeFreeSizeSection(context_, 4, section));
    EXPECT_EQ(GetItemOptionValue(context_, 1049), 5000);
    EXPECT_EQ(GetItemOptionValue(context_, 1050), 7000);
    // A copy of the context's bytes is compared, so a stray write to another slot's settings would
    // show as well.
    const std::string before = ContextBytes(GetDevModeBufferSize());
    // The slot number is valid here but the ending is not the context's language, so the name as a
    // whole has to match.
    StoreFreeSizeItems(context_, u"FreeSize4zz");
    StoreFreeSizeItems(context_, MakeFreeSizeSection(context_, 10, section));
    EXPECT_EQ(ContextBytes(GetDevModeBufferSize()), before) << "a section of no user slot changes nothing";
}

TEST_F(FreeSizeRecords, DeviceModeSizesEnterSlotsTenAndEleven) {
    SetItemOptionValue(context_, 340, 6000);
    SetItemOptionValue(context_, 341, 8000);
    SetItemOptionValue(context_, 344, 3000);
    SetItemOptionValue(context_, 345, 4000);
    // The marker bytes reveal a write into this field when the overlong text for displayName is
    // made; its first and last bytes are checked below.
    std::memset(Record(10).nameWithSize, 'x', sizeof Record(10).nameWithSize);
    LoadCurrentFreeSize(context_, 256, 10);
    EXPECT_EQ(Record(10).width, 6000);
    // A size of many digits makes the name with its size longer than the field holds.
    SetItemOptionValue(context_, 340, 2000000000);
    SetItemOptionValue(context_, 341, 2000000000);
    LoadCurrentFreeSize(context_, 256, 10);
    // Paper 448 reads settings 344 and 345, while 256 reads 340 and 341, so the huge size must not
    // appear in slot 11.
    LoadCurrentFreeSize(context_, 448, 11);
    EXPECT_EQ(Record(10).width, 2000000000);
    EXPECT_EQ(Record(11).width, 3000);
    EXPECT_EQ(Record(11).length, 4000);
    // The UTF-16 name with its size stays inside its 64-byte field, terminated.
    WCHAR display[32];
    // This record holds UTF-16 text in a field that holds 8-bit text for a stored user size, so
    // the bytes are copied into a WCHAR array before they are measured.
    std::memcpy(display, Record(10).displayName, sizeof display);
    // 64 bytes are 32 UTF-16 units, which leaves 31 for the text when the last one is the
    // terminator.
    EXPECT_EQ(WideLength(display), 31u);
    EXPECT_EQ(Record(10).nameWithSize[0], 'x');
    EXPECT_EQ(Record(10).nameWithSize[63], 'x');

    const FreeSizeRecord before = Record(10);
    LoadCurrentFreeSize(context_, 9, 10);
    EXPECT_EQ(std::memcmp(&Record(10), &before, sizeof before), 0) << "another paper changes nothing";
}

TEST_F(FreeSizeRecords, ModelEntriesOrA4Portrait) {
    WCHAR section[kSectionChars];
    const WCHAR* modelIni = GetModelIniPath(context_);
    MakeFreeSizeSection(context_, 0, section);
    ASSERT_TRUE(WritePrivateProfileStringW(section, u"wdmFreeSizeWidth", u"5000", modelIni));
    ASSERT_TRUE(WritePrivateProfileStringW(section, u"wdmFreeSizeLength", u"6000", modelIni));
    ASSERT_TRUE(WritePrivateProfileStringW(section, u"wdmFreeSizeTray", u"2", modelIni));
    ASSERT_TRUE(WritePrivateProfileStringW(section, u"wdmFreeSizeOrient", u"3", modelIni));
    // The model has no entry 3.
    ASSERT_TRUE(WritePrivateProfileStringW(MakeFreeSizeSection(context_, 3, section), nullptr, nullptr, modelIni));
    LoadModelFreeSizeRecords(context_);
    EXPECT_EQ(Record(0).width, 5000);
    EXPECT_EQ(Record(0).length, 6000);
    EXPECT_EQ(Record(0).tray, 2);
    EXPECT_EQ(Record(0).orientation, 3);
    // A4 in 1/1200 inch with the fraction dropped: 210 * 1200 / 25.4 = 9921.26 and 297 * 1200 /
    // 25.4 = 14031.496.
    EXPECT_EQ(Record(3).width, 9921);
    EXPECT_EQ(Record(3).length, 14031);
    EXPECT_EQ(Record(3).tray, 4);
    EXPECT_EQ(Record(3).orientation, 1);
    // A default entry shows its plain name, unlike a stored size, whose display name carries the
    // size too.
    EXPECT_STREQ(Record(3).displayName, Record(3).userName);
}

TEST_F(FreeSizeRecords, AllEntriesAreLoadedOncePerContext) {
    LoadAllFreeSizes(context_);
    EXPECT_NE(context_->workArea->changeFlags & 0x4000000u, 0u);
    // A value that no load would produce: if the second call loaded the entries again, it would be
    // lost. The flag checked above marks the loading as done.
    Record(5).width = 4321;
    LoadAllFreeSizes(context_);
    EXPECT_EQ(Record(5).width, 4321);
}

}  // namespace
}  // namespace tavl
