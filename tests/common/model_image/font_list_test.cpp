// Tests of the font lists copied out of the compiled model: device, option and substitution fonts.
#include <gtest/gtest.h>

#include <string>

#include "common/model_image/font_lists.h"
#include "common/base/memory.h"
#include "common/fixtures/rules/rules_fixture.h"

namespace tavl {
namespace {

using test::RulesContext;

template <typename Row>
struct RowsDeleter {
    void operator()(Row* rows) const { FreeMemory(rows); }
};
template <typename Row>
using Rows = std::unique_ptr<Row, RowsDeleter<Row>>;

struct FontCase {
    uint32_t id;
    const char16_t* name;
};

void ExpectFonts(const DeviceFontRow* rows, uint32_t count, std::initializer_list<FontCase> expected) {
    ASSERT_NE(rows, nullptr);
    ASSERT_EQ(count, expected.size());
    uint32_t i = 0;
    for (const FontCase& font : expected) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rows[i].fontId, font.id);
        EXPECT_EQ(std::u16string(rows[i].name), font.name);
        ++i;
    }
}

TEST(FontLists, SampleModelListsAllThreeKinds) {
    RulesContext rules;
    ASSERT_TRUE(rules.CompileSample());
    uint32_t count = 99;
    Rows<DeviceFontRow> devices(BuildDeviceFontList(rules.Context(), &count));
    ExpectFonts(devices.get(), count, {{1, u"Courier"}, {2, u"CG Times"}, {3, u"Univers"}, {4, u"Letter Gothic"}});
    count = 99;
    Rows<DeviceFontRow> options(BuildOptionFontList(rules.Context(), &count));
    ExpectFonts(options.get(), count, {{101, u"Code 39 Barcode"}, {102, u"OCR-B"}});

    count = 99;
    Rows<FontSubstitutionRow> pairs(BuildFontSubstitutionList(rules.Context(), &count));
    ASSERT_NE(pairs, nullptr);
    ASSERT_EQ(count, 3u);
    EXPECT_EQ(std::u16string(pairs.get()[0].trueTypeFace), u"Arial");
    EXPECT_EQ(std::u16string(pairs.get()[0].deviceFont), u"Univers");
    EXPECT_EQ(std::u16string(pairs.get()[2].trueTypeFace), u"Courier New");
    EXPECT_EQ(std::u16string(pairs.get()[2].deviceFont), u"Courier");
}

// A model whose font table has no pairs on its first option, long names, and no cartridge fonts.
constexpr char kFontModel[] = R"(*FileVersion: "1.00"
*OpenUI *TPD_TTFont: FontTbl
*TPD_TTFont TDMTRUETYPE_DOWNLOAD: "DL"
*TPD_TTFont TDMTRUETYPE_SUBDEV: "SUB"
*TTFS Pairs TDMTRUETYPE_SUBDEV: IDList { {"A TrueType face with a name of forty chars" "Dev"} }
*CloseUI: *TPD_TTFont
*DeviceFonts: IDList { {"A device font whose name is longer than 31" 7} }
)";

TEST(FontLists, NamesAreCutAndEmptyListsGiveNull) {
    RulesContext rules;
    ASSERT_TRUE(rules.Compile(kFontModel));
    uint32_t count = 99;
    Rows<DeviceFontRow> devices(BuildDeviceFontList(rules.Context(), &count));
    ExpectFonts(devices.get(), count, {{7, u"A device font whose name is lon"}});
    count = 99;
    EXPECT_EQ(BuildOptionFontList(rules.Context(), &count), nullptr);
    EXPECT_EQ(count, 0u);
    // The first option with pairs is taken, whatever its position.
    count = 99;
    Rows<FontSubstitutionRow> pairs(BuildFontSubstitutionList(rules.Context(), &count));
    ASSERT_NE(pairs, nullptr);
    EXPECT_EQ(count, 1u);
    EXPECT_EQ(std::u16string(pairs.get()[0].trueTypeFace), u"A TrueType face with a name of ");
    EXPECT_EQ(std::u16string(pairs.get()[0].deviceFont), u"Dev");
}

TEST(FontLists, WithoutImageOrFontTableTheCountIsUntouched) {
    RulesContext rules;
    uint32_t count = 99;
    EXPECT_EQ(BuildDeviceFontList(rules.Context(), &count), nullptr);
    EXPECT_EQ(BuildOptionFontList(rules.Context(), &count), nullptr);
    EXPECT_EQ(BuildFontSubstitutionList(rules.Context(), &count), nullptr);
    EXPECT_EQ(count, 99u);
    ASSERT_TRUE(rules.Compile("*FileVersion: \"1.00\"\n"));
    EXPECT_EQ(BuildFontSubstitutionList(rules.Context(), &count), nullptr);
    EXPECT_EQ(count, 99u);
    EXPECT_EQ(BuildDeviceFontList(rules.Context(), &count), nullptr);
    EXPECT_EQ(count, 0u);
}

}  // namespace
}  // namespace tavl
