// Lookups of the user-interface language table: indexes, codes, LANGIDs, LCIDs and file names.
#include <gtest/gtest.h>

#include <string>

#include "common/resources/languages.h"
#include "platform/base/wide_string.h"

namespace tavl {
namespace {

std::string Narrow(const WCHAR* text) { return text ? Utf8FromWide(text) : "(null)"; }

TEST(LanguagesTest, TableEndsWithAllOnesRowAndHoldsEachIndexOnce) {
    const LanguageRow* table = GetLanguageTable();
    bool seen[19] = {};
    size_t rows = 0;
    for (; table[rows].code; ++rows) {
        ASSERT_LT(table[rows].index, 19u);
        EXPECT_FALSE(seen[table[rows].index]) << table[rows].index;
        seen[table[rows].index] = true;
    }
    EXPECT_EQ(rows, 19u);
    EXPECT_EQ(table[rows].index, 0xFFFF);
    EXPECT_EQ(table[rows].primaryLanguage, 0xFFFF);
    EXPECT_EQ(table[rows].sublanguage, 0xFFFF);
    EXPECT_EQ(table[rows].languageClass, 0xFFFF);
}

TEST(LanguagesTest, CodeOfIndexFallsBackToUs) {
    const struct {
        uint32_t index;
        const char* code;
    } cases[] = {
        {0, "jp"}, {1, "us"}, {4, "gm"}, {15, "ru"}, {16, "cs"}, {17, "ct"}, {18, "kr"},
        {19, "us"}, {0xFFFF, "us"},
        {0x10004, "gm"},  // compared as 16 bits
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(Narrow(GetLanguageCode(c.index)), c.code);
        EXPECT_EQ(IsKnownLanguageIndex(c.index), std::string(c.code) != "us" || c.index == 1);
    }
}

TEST(LanguagesTest, LanguageIdsUseTheLowByteOfTheIndex) {
    const struct {
        uint32_t index;
        uint16_t primary;
        uint16_t sublanguage;
    } cases[] = {
        {0x110, 0x04, 2},  // index 0x10: Chinese, simplified
        {17, 0x04, 1},
        {0, 0x11, 0},
        {15, 0x19, 0},
        {19, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        uint16_t sublanguage = 0xCCCC;
        EXPECT_EQ(GetLanguageIds(c.index, &sublanguage), c.primary);
        EXPECT_EQ(sublanguage, c.sublanguage);
        EXPECT_EQ(GetLanguageIds(c.index, nullptr), c.primary);
    }
}

TEST(LanguagesTest, IndexFromLcidMatchesSublanguageOnlyWhereTheRowHasOne) {
    const struct {
        LCID lcid;
        uint16_t index;
    } cases[] = {
        {0x0804, 16},      // Chinese, PRC
        {0x0404, 17},      // Chinese, Taiwan
        {0x0004, 16},      // Chinese without sublanguage: the first Chinese row
        {0x0411, 0xFFFF},  // Japanese with sublanguage 1: the Japanese row has none
        {0x0011, 0},
        {0x0409, 0xFFFF},
        {0x0009, 1},
        {0x10419 & 0xFFFF0019, 15},  // only the low 16 bits count
        {0x007F, 0xFFFF},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lcid);
        EXPECT_EQ(LanguageIndexFromLcid(c.lcid), c.index);
    }
}

TEST(LanguagesTest, CodesMatchWithoutRegardToCase) {
    const struct {
        const WCHAR* code;
        uint16_t index;
        const char* normalized;
    } cases[] = {
        {u"JP", 0, "jp"}, {u"Gm", 4, "gm"}, {u"ru", 15, "ru"}, {u"xx", 1, "us"},
        {u"jpn", 1, "us"}, {u"", 1, "us"}, {nullptr, 1, "us"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Narrow(c.code));
        EXPECT_EQ(FindLanguageIndexByCode(c.code), c.index);
        EXPECT_EQ(Narrow(NormalizeLanguageCode(c.code)), c.normalized);
    }
    // The normalized code is the table's own text, valid for the life of the process.
    EXPECT_EQ(NormalizeLanguageCode(u"KR"), GetLanguageCode(18));
}

TEST(LanguagesTest, FileNamesGiveTheTwoCharactersBeforeTheLastDot) {
    const struct {
        const WCHAR* name;
        uint16_t index;
        const char* code;
    } cases[] = {
        {u"ABCDEFgm.HLP", 4, "gm"},
        {u"ABCDEFxx.HLP", 1, "us"},
        {u"C:\\drv\\TVK7K1JP.hlp", 0, "jp"},
        {u"C:\\a.fr\\name", 1, "us"},       // the dot of a folder does not count
        {u"name.fr.hlp", 6, "fr"},          // the last dot counts
        {u"abcfr.old.HLP", 1, "us"},
        {u"ru.hlp", 15, "ru"},
        {u"r.hlp", 1, "us"},                // fewer than two characters before the dot
        {u"ABCDEFgm", 1, "us"},             // no dot
        {u"", 1, "us"},
        {nullptr, 1, "us"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Narrow(c.name));
        EXPECT_EQ(LanguageIndexFromFileName(c.name), c.index);
        EXPECT_EQ(Narrow(LanguageCodeFromFileName(c.name)), c.code);
    }
}

}  // namespace
}  // namespace tavl
