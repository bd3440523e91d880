// The custom-size slots: their paper codes, per-slot settings and section names.
#include <gtest/gtest.h>

#include <string>

#include "common/fixtures/sample_context_fixture.h"
#include "common/paper/free_size_entries.h"
#include "common/paper/user_list_sections.h"
#include "common/resources/languages.h"

namespace tavl {
namespace {

// Checks the fixed numbering that ties custom sizes together: paper code to slot and back, slot to
// its four settings, and slot to its INI section name. Slots 0 to 9 are the user's sizes, with
// codes 384 to 393; slots 10 and 11 belong to codes 256 and 448.
TEST(FreeSizeSlots, PaperCodesAndSlots) {
    struct Case {
        LONG_PTR paper;
        int slot;
        BOOL user;
    };
    // 383 and 394 lie just outside the user range. They return slot 0, the same as 384, so slot 0
    // alone does not prove a custom size; IsUserPaperCode tells them apart.
    const Case cases[] = {
        {384, 0, TRUE}, {385, 1, TRUE}, {393, 9, TRUE}, {256, 10, FALSE}, {448, 11, FALSE},
        {383, 0, FALSE}, {394, 0, FALSE}, {1, 0, FALSE}, {0, 0, FALSE},
    };
    for (const Case& test : cases) {
        EXPECT_EQ(GetFreeSizeSlot(nullptr, test.paper), test.slot) << test.paper;
        EXPECT_EQ(IsUserPaperCode(test.paper), test.user) << test.paper;
    }
    EXPECT_EQ(GetFreeSizeCount(), 10);
    EXPECT_EQ(GetFreeSizeSlotCount(), 12);
}

TEST(FreeSizeSlots, PaperCodeOfASlotWithinACount) {
    struct Case {
        int slot;
        int count;
        uint16_t paper;
    };
    // A slot must be below the count passed in: slot 10 gives 256 with a count of 12 but 0 with a
    // count of 10. Slot 12 has no code even then.
    const Case cases[] = {
        {0, 12, 384}, {9, 12, 393}, {10, 12, 256}, {11, 12, 448},
        {9, 10, 393}, {10, 10, 0}, {11, 10, 0}, {3, 2, 0}, {12, 12, 0}, {0, 0, 0},
    };
    for (const Case& test : cases) {
        EXPECT_EQ(GetFreeSizePaperCode(test.slot, test.count), test.paper) << test.slot << " of " << test.count;
    }
}

TEST(FreeSizeSlots, EachUserSlotHasFourSettings) {
    const FreeSizeItemRow* rows = GetFreeSizeItemTable();
    for (int slot = 0; slot < 10; ++slot) {
        const uint16_t first = static_cast<uint16_t>(1033 + 4 * slot);
        EXPECT_EQ(rows[slot].width, first) << slot;
        EXPECT_EQ(rows[slot].length, first + 1) << slot;
        EXPECT_EQ(rows[slot].tray, first + 2) << slot;
        EXPECT_EQ(rows[slot].orientation, first + 3) << slot;
    }
    // The row after the ten user slots holds zeros, as slot 10 has no settings of this kind.
    EXPECT_EQ(rows[10].width, 0);
    EXPECT_EQ(rows[10].orientation, 0);
}

using EntrySections = test::SampleContext;

TEST_F(EntrySections, NamesCarryTheIndexAndTheLanguage) {
    const std::u16string language = GetItemLanguageCode(context_);
    // An empty language code would let the comparisons below pass without any suffix, so its
    // length is checked first.
    ASSERT_EQ(language.size(), 2u);
    WCHAR section[kSectionChars];
    EXPECT_EQ(std::u16string(MakeFreeSizeSection(context_, 3, section)), u"FreeSize3" + language);
    EXPECT_EQ(std::u16string(MakeStampSection(context_, 256, section)), u"Stamp256" + language);
}

}  // namespace
}  // namespace tavl
