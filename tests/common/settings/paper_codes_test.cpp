// Tests of the paper-code predicates and the custom-size slot table.
#include <gtest/gtest.h>

#include "common/fixtures/setting_access_fixture.h"
#include "common/settings/free_size_slots.h"
#include "common/settings/paper_codes.h"
#include "common/settings/setting_access.h"

namespace tavl {
namespace {

TEST(FreeSizeSlots, TwelveSlotsThenAZeroRow) {
    const FreeSizeSlot* table = GetFreeSizeSlotTable();
    for (int slot = 0; slot < 10; ++slot) EXPECT_EQ(table[slot].paperCode, 384 + slot) << slot;
    EXPECT_EQ(table[10].paperCode, 256);
    EXPECT_EQ(table[11].paperCode, 448);
    EXPECT_EQ(table[12].paperCode, 0);
}

TEST(PaperCodes, CustomSameSizeAndSlotPapers) {
    const struct {
        LONG_PTR code;
        bool custom;
        bool slotPaper;
    } cases[] = {
        {0, false, false},   {9, false, false},   {255, false, false}, {256, true, true},
        {383, false, false}, {384, true, true},   {393, true, true},   {394, false, false},
        {448, true, true},   {1024, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(IsCustomPaperSize(c.code), c.custom);
        EXPECT_EQ(FindFreeSizePaper(nullptr, c.code), c.slotPaper);
        EXPECT_EQ(IsSameSizeOutputPaper(c.code), c.code == 1024);
    }
}

TEST(PaperCodes, FreeSizeIndexOfTheSourceAndOutputPaper) {
    test::SettingContext settings;
    PrinterContext* context = settings.Context();
    const struct {
        LONG_PTR paper;
        int index;
    } cases[] = {{384, 0}, {386, 2}, {393, 9}, {256, -1}, {448, -1}, {9, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.paper);
        SetItemValue(context, 8, c.paper);
        SetItemValue(context, 46, c.paper);
        EXPECT_EQ(GetFreeSizeIndexOfPaper(context), c.index);
        EXPECT_EQ(GetFreeSizeIndexOfOutputPaper(context), c.index);
    }
    SetItemValue(context, 8, 385);
    SetItemValue(context, 46, 9);
    EXPECT_EQ(GetFreeSizeIndexOfPaper(context), 1);
    EXPECT_EQ(GetFreeSizeIndexOfOutputPaper(context), -1);
}

}  // namespace
}  // namespace tavl
