// Stamps and custom sizes as entries of the per-printer settings INI: the counts, and the round
// trip of an entry through the file.
#include <gtest/gtest.h>

#include <string>

#include "common/fixtures/sample_context_fixture.h"
#include "common/paper/free_size_entries.h"
#include "common/paper/stamp_entries.h"
#include "common/paper/user_list_sections.h"
#include "common/resources/languages.h"
#include "common/settings/setting_access.h"
#include "common/settings/setting_lookup.h"
#include "common/settings/setting_text.h"
#include "common/system/printer_paths.h"

namespace tavl {
namespace {

// Tests saving, loading, deleting and counting stamps and custom sizes kept as INI sections.
// Counts live under the language code section of either the settings INI or the model INI, and
// each entry has a section of its own. The tests change settings in the context, save them to an
// entry, alter them again and read the entry back, so that a restored value can only come from the
// file. They also write counts directly into the files to check the limits applied on reading.
class UserListEntries : public test::SampleContext {
protected:
    void WriteCount(const WCHAR* key, const WCHAR* value, const WCHAR* file) {
        // A null value makes the Windows call delete the key, which is how a test removes a count.
        ASSERT_TRUE(WritePrivateProfileStringW(GetItemLanguageCode(context_), key, value, file));
    }
    // Whether the settings file has the section: the entry's settings reached the file.
    bool FileHasSection(const WCHAR* section) {
        WCHAR keys[256] = {};
        // With a null key name the call returns the section's key names, so a length above 0 means
        // at least one key exists. An empty section counts as absent.
        return GetPrivateProfileStringW(section, nullptr, u"", keys, 256, GetSettingsIniPath(context_)) > 0;
    }
};

TEST_F(UserListEntries, SavingAStampRaisesTheCountPastIt) {
    SetStampCount(context_, 3);
    ASSERT_EQ(GetStampCount(context_), 3);
    SaveStamp(context_, 7);
    // The count becomes the saved index plus one, 7 + 1 = 8, even though entries 3 to 6 were never
    // saved.
    EXPECT_EQ(GetStampCount(context_), 8);
    EXPECT_EQ(GetItemValue(context_, 118), 7) << "the saved stamp is the current one";
    SaveStamp(context_, 2);
    // Index 2 already lies below the count of 8, so saving it must not lower the count.
    EXPECT_EQ(GetStampCount(context_), 8);
    SaveStamp(context_, kCurrentStampIndex);
    EXPECT_EQ(GetStampCount(context_), 8) << "the current stamp's entry is not counted";
}

TEST_F(UserListEntries, DeletingAStampLowersTheCount) {
    SetStampCount(context_, 4);
    DeleteStamp(context_, 1);
    EXPECT_EQ(GetStampCount(context_), 3);
    DeleteStamp(context_, 2);
    EXPECT_EQ(GetStampCount(context_), 2);
}

TEST_F(UserListEntries, ModelCountsComeFromTheModelIni) {
    const WCHAR* modelIni = GetModelIniPath(context_);
    WriteCount(kFreeSizeCountKey, nullptr, modelIni);
    EXPECT_EQ(GetModelFreeSizeCount(context_), 0) << "a model without the count has no defaults";
    WriteCount(kFreeSizeCountKey, u"10", modelIni);
    WriteCount(kStampCountKey, u"5", modelIni);
    EXPECT_EQ(GetModelFreeSizeCount(context_), 10);
    EXPECT_EQ(GetModelStampCount(context_), 5);
    WriteCount(kFreeSizeCountKey, u"9", modelIni);
    EXPECT_EQ(GetModelFreeSizeCount(context_), 0) << "a model count other than 10 counts as none";
    SetFreeSizeCount(context_, 10);
    // The model INI still holds 9 here, so reading 10 shows that the setter writes to the settings
    // INI.
    EXPECT_EQ(ReadEntryCount(context_, GetSettingsIniPath(context_), kFreeSizeCountKey), 10);
}

// A count any user may write into the settings INI (or a model INI holds) drives no loop past the
// lists: the stamp walks stop at the bound and write no entry beyond it.
TEST_F(UserListEntries, CountsFromTheFilesAreHeldToTheListBound) {
    for (const WCHAR* count : {u"100000", u"-5"}) {
        WriteCount(kStampCountKey, count, GetSettingsIniPath(context_));
        WriteCount(kFreeSizeCountKey, count, GetModelIniPath(context_));
        // A negative count is raised to 0 and an oversized one is cut to the bound.
        const int expected = count[0] == u'-' ? 0 : kMostListEntries;
        EXPECT_EQ(GetStampCount(context_), expected);
        EXPECT_EQ(ReadEntryCount(context_, GetModelIniPath(context_), kFreeSizeCountKey), expected);
    }
    // The loop ended with -5 in the file, so the oversized count has to be written again for the
    // walks below.
    WriteCount(kStampCountKey, u"100000", GetSettingsIniPath(context_));
    RefreshAllStamps(context_);
    DeleteStamp(context_, 0);
    // The deletion starts from the bounded count, not from 100000, and stores one less.
    EXPECT_EQ(GetStampCount(context_), kMostListEntries - 1);
    WCHAR beyond[kSectionChars];
    // Valid indexes end at kMostListEntries - 1, so this is the first section past the list.
    EXPECT_FALSE(FileHasSection(MakeStampSection(context_, kMostListEntries, beyond)));
}

TEST_F(UserListEntries, CustomSizeRoundTripsThroughTheSettingsIni) {
    SetItemText(context_, FindSettingItem(context_, 831), u"Banner");
    SetItemOptionValue(context_, 832, 7000);
    SetItemOptionValue(context_, 833, 30000);
    SaveFreeSize(context_, 1);
    WCHAR section[kSectionChars];
    EXPECT_TRUE(FileHasSection(MakeFreeSizeSection(context_, 1, section)));
    EXPECT_EQ(GetItemOptionValue(context_, 1037), 7000) << "the save keeps the slot's settings";
    // Overwriting two of the settings makes the load prove that it restores 7000 from the file
    // instead of finding it still in the context.
    SetItemOptionValue(context_, 832, 1);
    SetItemOptionValue(context_, 1037, 1);
    LoadFreeSize(context_, 1);
    WCHAR name[64] = {};
    GetItemText(context_, FindSettingItem(context_, 831), name, 64);
    EXPECT_EQ(std::u16string(name), u"Banner");
    EXPECT_EQ(GetItemOptionValue(context_, 832), 7000);
    EXPECT_EQ(GetItemOptionValue(context_, 833), 30000);
    EXPECT_EQ(GetItemOptionValue(context_, 1037), 7000);
    // Entry 2 was never saved. The load clears the settings first, so the 7000 of entry 1 does not
    // linger.
    LoadFreeSize(context_, 2);
    EXPECT_EQ(GetItemOptionValue(context_, 832), 0) << "a missing entry leaves the settings cleared";
}

TEST_F(UserListEntries, StampRoundTripsThroughTheSettingsIni) {
    SetItemValue(context_, 117, 1);  // tdmWmKind, a stamp-class setting
    SaveStamp(context_, 0);
    WCHAR section[kSectionChars];
    EXPECT_TRUE(FileHasSection(MakeStampSection(context_, 0, section)));
    // Setting 117 is 1 in entry 0 and 2 in entry 1, so its value tells which entry an apply has
    // read.
    SetItemValue(context_, 117, 2);
    SaveStamp(context_, 1);
    ApplyStamp(context_, 0);
    EXPECT_EQ(GetItemValue(context_, 117), 1);
    // Saving entry 1 had made it the current stamp; applying entry 0 moves the current index back.
    EXPECT_EQ(GetItemValue(context_, 118), 0);
    DeleteStamp(context_, 0);
    ApplyStamp(context_, 0);
    EXPECT_EQ(GetItemValue(context_, 117), 2) << "entry 1 moved down to 0";
}

}  // namespace
}  // namespace tavl
