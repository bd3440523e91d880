// The model description compiler: declarations, UI blocks, rules, command groups and the sample model.
#include "common/model_compiler/model_description_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>

#include "common/model_tables/context_template.h"
#include "common/model_compiler/judge_expression.h"
#include "common/model_compiler/keyword_table.h"
#include "common/model_compiler/model_parser.h"
#include "common/model_compiler/model_parser_rule_names.h"
#include "common/model_tables/option_lookup.h"
#include "common/model_tables/page_lookup.h"
#include "support/test_machine.h"

namespace tavl {
namespace {

// The reader is gone when this returns, and a literal passed in ends with the statement. The tests
// still read the state afterwards, so it must own the texts it keeps.
std::unique_ptr<ParseState> ParseText(const std::string& text) {
    DescriptionReader reader(text.data(), text.size());
    return ParseModelDescriptionFrom(reader);
}

// An unknown name gives 0, the same number the parser stores for a name it cannot resolve. A
// misspelt name in an expectation would thus match a failed lookup.
uint16_t KeyOf(const char* name) {
    const OptionKeyEntry* key = FindOptionKeyByName(name);
    return key != nullptr ? key->optionKey : 0;
}

// As with KeyOf, 0 stands for a name that is not in the table.
uint16_t ValueOf(const char* name) {
    const OptionValueEntry* value = FindOptionValueByName(name);
    return value != nullptr ? value->optionValue : 0;
}

// The version sits in the first 32 header bytes as UTF-16, low byte first: 0x32 0x00 is '2'. The
// text ends at a zero character or after sixteen characters.
std::u16string FileVersionOf(const ParseState& state) {
    std::u16string text;
    for (size_t i = 0; i + 1 < 32; i += 2) {
        const char16_t c = static_cast<char16_t>(state.header[i] | state.header[i + 1] << 8);
        if (c == 0) break;
        text.push_back(c);
    }
    return text;
}

// Keeps the order of the value block, because default indexes count positions in exactly this
// list.
std::vector<uint16_t> OptionIds(const ParsedItem& item) {
    std::vector<uint16_t> ids;
    for (const ParsedOption& option : item.values->options) ids.push_back(option.valueId);
    return ids;
}

// ---- Compile loop and dispatch ------------------------------------------------------------

TEST(ParseModelDescription, SkipsBadUnknownAndRefusedLines) {
    // Refused lines leave no record and do not stop the compile. Of the three CommandString lines
    // the first lacks its quoted string and the last lacks its newline, which leaves number 4
    // alone.
    std::unique_ptr<ParseState> state = ParseText(
        "*Unknown: 1\n"
        "*FileVersion a b c: 9\n"       // bad line
        "*CommandString 3: no string\n"  // refused
        "*CommandString 4: \"x\"\n"
        "*CommandString 5: \"y\"");     // no final newline: not compiled
    ASSERT_NE(state, nullptr);
    ASSERT_EQ(state->commandStrings.size(), 1u);
    EXPECT_EQ(state->commandStrings[0].number, 4u);
    EXPECT_EQ(state->lastKeywordRow, 14u);  // CommandString's row + 1
}

// A null state means that the file gave nothing to read. Lines that are refused still give a
// state, as the test before this one shows.
TEST(ParseModelDescription, FilesThatCannotBeReadGiveNoState) {
    test::TestMachine machine;
    ASSERT_TRUE(machine.WriteHostFile(u"C:\\model\\empty.tpd", ""));
    EXPECT_EQ(ParseModelDescription(u"C:\\model\\empty.tpd"), nullptr);
    EXPECT_EQ(ParseModelDescription(u"C:\\model\\missing.tpd"), nullptr);
}

TEST(DispatchDescriptionLine, KeywordTableOrderAndUnknownKeywords) {
    const std::span<const KeywordRow> rows = GetKeywordTable();
    // The row number is kept in lastKeywordRow, so inserting or moving a row changes what the
    // state reports. The count and three fixed positions catch that.
    ASSERT_EQ(rows.size(), 23u);
    EXPECT_EQ(rows.front().keyword, "FileVersion");
    EXPECT_EQ(rows[14].keyword, "Judge");
    EXPECT_EQ(rows.back().keyword, "ExcDepDLLName");

    ParseState state;
    LineTokens tokens;
    tokens.keyword.text = "Nope";
    // Set to a nonzero row first, so that the reset to 0 by the unknown keyword can be seen.
    state.lastKeywordRow = 5;
    EXPECT_EQ(DispatchDescriptionLine(state, tokens), kLexBad);
    EXPECT_EQ(state.lastKeywordRow, 0u);
}

// The value is stored as written: quotes use up two of the fourteen characters, eighteen digits
// are cut to fourteen, and a second FileVersion line replaces the first.
TEST(FileVersion, FirstFourteenCharactersQuotesIncluded) {
    struct Case {
        std::string line;
        std::u16string version;
    } cases[] = {
        {"*FileVersion: 2.23\n", u"2.23"},
        {"*FileVersion: \"2.23\"\n", u"\"2.23\""},
        {"*FileVersion: 123456789012345678\n", u"12345678901234"},
        {"*FileVersion: 1\n*FileVersion: 2\n", u"2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        std::unique_ptr<ParseState> state = ParseText(c.line);
        ASSERT_NE(state, nullptr);
        EXPECT_EQ(FileVersionOf(*state), c.version);
    }
}

// ---- UI blocks ------------------------------------------------------------------------------

TEST(OpenUI, BlocksVariantsAndRefusals) {
    // Seven OpenUI lines give three items. After the refused variant 0 a CloseUI arrives with no
    // block open and does no harm, and the refused lines behind it leave no block open either, so
    // the last OpenUI is accepted.
    std::unique_ptr<ParseState> state = ParseText(
        "*OpenUI *TPD_RADIOLIST_1: PickOne\n"
        "*OpenUI *TPD_RADIOLIST_6: PickOne\n"      // refused: a block is open
        "*TPD_RADIOLIST_1 IDC_PAPER_RADIO_PORTRAIT: \"P\"\n"
        "*TPD_RADIOLIST_1 IDC_PAPER_RADIO_LANDSCAPE: \"L\"\n"
        "*TPD_RADIOLIST_1 IDC_PAPER_RADIO_PORTRAIT: \"again\"\n"  // duplicate value: dropped
        "*TPD_RADIOLIST_1 NotAValue: \"x\"\n"
        "*OptionCommand: { \"base1\" \"base2\" }\n"
        "*DefaultTPD_RADIOLIST_1: IDC_PAPER_RADIO_LANDSCAPE\n"
        "*CloseUI\n"
        "*OpenUI *TPD_RADIOLIST_1 2: Boolean\n"    // a variant: the kind text is not read
        "*OptionCommand: { \"variant\" }\n"
        "*CloseUI\n"
        "*OpenUI *TPD_RADIOLIST_1 0: PickOne\n"    // variant 0: refused
        "*CloseUI\n"
        "*OpenUI TPD_RADIOLIST_6: PickOne\n"       // no '*': refused
        "*OpenUI *TPD_NoSuchKey: PickOne\n"        // unknown key: refused
        "*OpenUI *TPD_RADIOLIST_6 3: PickOne\n"    // no base item: a base item
        "*CloseUI\n");
    ASSERT_NE(state, nullptr);
    ASSERT_EQ(state->items.size(), 3u);
    const ParsedItem& base = *state->items[0];
    const ParsedItem& variant = *state->items[1];
    const ParsedItem& color = *state->items[2];

    // The expected ids, 7 here and 15 for TPD_RADIOLIST_6, are the item numbers under which
    // itemSlots is searched below.
    EXPECT_EQ(base.itemId, 7);
    EXPECT_EQ(base.kind, 1);
    // The second PORTRAIT line and the unknown name add nothing, so LANDSCAPE stays at index 1.
    EXPECT_EQ(OptionIds(base), (std::vector<uint16_t>{ValueOf("IDC_PAPER_RADIO_PORTRAIT"),
                                                      ValueOf("IDC_PAPER_RADIO_LANDSCAPE")}));
    // The first line of a value wins; the dropped duplicate does not overwrite its command with
    // "again".
    EXPECT_EQ(base.values->options[0].command, "P");
    EXPECT_EQ(base.defaultIndex, 1);
    ASSERT_TRUE(base.commands.has_value());
    EXPECT_EQ(base.commands->first, "base1");
    EXPECT_EQ(base.commands->second, "base2");

    EXPECT_EQ(variant.variant, 2);
    // The variant's line says Boolean, yet it takes the kind of the base item. A variant cannot
    // differ from its base in kind, because both use the same values.
    EXPECT_EQ(variant.kind, base.kind);
    EXPECT_EQ(variant.itemId, base.itemId);
    // The pointers are compared, not the contents: the two items hold one block, so an option
    // added through either shows in both.
    EXPECT_EQ(variant.values, base.values);  // shared value block
    EXPECT_EQ(variant.defaultIndex, 1);      // index taken over from the base item
    ASSERT_TRUE(variant.commands.has_value());
    EXPECT_EQ(variant.commands->first, "variant");
    // The variant's OptionCommand line has one string. The second stays empty and is not filled
    // from the base item's "base2".
    EXPECT_EQ(variant.commands->second, std::nullopt);

    // The line asked for variant 3, but without an earlier TPD_RADIOLIST_6 item there is nothing
    // to vary, so it is stored as variant 0.
    EXPECT_EQ(color.variant, 0);
    EXPECT_EQ(color.itemId, 15);
    // The slot keeps pointing to the base item although a variant with the same id was added
    // later.
    EXPECT_EQ(state->itemSlots.at(7), &base);
    EXPECT_EQ(state->itemSlots.at(15), &color);
    EXPECT_FALSE(state->openUiKeyword.has_value());
}

// Commands belong to the item, unlike the shared value block. A variant's line may replace them,
// even twice, without touching the base. Negative variant numbers are accepted; only 0 is refused.
TEST(OpenUI, ReplacingAVariantsCommandsLeavesTheBaseItems) {
    std::unique_ptr<ParseState> state = ParseText(
        "*OpenUI *TPD_RADIOLIST_1: PickOne\n"
        "*OptionCommand: { \"base\" }\n"
        "*CloseUI\n"
        "*OpenUI *TPD_RADIOLIST_1 -1: PickOne\n"
        "*OptionCommand: { \"first\" }\n"
        "*OptionCommand: { \"second\" \"tail\" }\n"
        "*CloseUI\n");
    ASSERT_NE(state, nullptr);
    ASSERT_EQ(state->items.size(), 2u);
    EXPECT_EQ(state->items[0]->commands->first, "base");
    EXPECT_EQ(state->items[1]->variant, -1);
    EXPECT_EQ(state->items[1]->commands->first, "second");
    EXPECT_EQ(state->items[1]->commands->second, "tail");
}

// Kinds are bits. PickPage, PickSlot and FontTbl carry the PickOne bit with one of their own,
// 0x101 for PickPage. An unknown word counts as PickOne, so "Boolean | Foo" is 0x4 | 0x1 = 0x5.
// Words are joined only over '|', so "Numeric extra" ends at 0x8.
TEST(ParseItemKind, KindTexts) {
    struct Case {
        std::string text;
        uint16_t kind;
    } cases[] = {
        {"PickOne", 0x1}, {"PickMany", 0x2}, {"Boolean", 0x4}, {"Numeric", 0x8}, {"String", 0x10},
        {"PickPage", 0x101}, {"PickSlot", 0x201}, {"FontTbl", 0x401}, {"TypeUnknown", 0x2000},
        {"Foo", 0x1}, {"Boolean | Foo", 0x5}, {"Boolean|Numeric", 0xC}, {"Numeric extra", 0x8},
        {"Identity", 0x1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TokenBuffer value{c.text};
        ParsedItem item;
        EXPECT_EQ(ParseItemKind(value, item), c.kind);
        // Identity without a name behind it leaves the variant at 0 as well.
        EXPECT_EQ(item.variant, 0);
    }
    TokenBuffer identity{"Identity *TPD_IDC_PAPER_CHOICE_PAPERSIZE"};
    ParsedItem item;
    EXPECT_EQ(ParseItemKind(identity, item), 0x1000);
    // An Identity item keeps the key of its source in the variant field, hence the cast to the
    // field's signed type. Code that reads variant has to test the 0x1000 bit first.
    EXPECT_EQ(item.variant, static_cast<int16_t>(KeyOf("TPD_IDC_PAPER_CHOICE_PAPERSIZE")));
}

TEST(OpenUI, IdentitySharesTheNamedItemsValues) {
    std::unique_ptr<ParseState> state = ParseText(
        "*OpenUI *TPD_IDC_PAPER_CHOICE_PAPERSIZE: PickPage\n"
        "*TPD_IDC_PAPER_CHOICE_PAPERSIZE IDS_PAPERSIZE_A4: \"A4\"\n"
        "*TPD_IDC_PAPER_CHOICE_PAPERSIZE IDS_PAPERSIZE_A3: \"A3\"\n"
        "*DefaultTPD_IDC_PAPER_CHOICE_PAPERSIZE: IDS_PAPERSIZE_A3\n"
        "*CloseUI\n"
        "*OpenUI *TPD_IDC_PAPER_CHOICE_PRINTSIZE: Identity *TPD_IDC_PAPER_CHOICE_PAPERSIZE\n"
        "*DefaultTPD_IDC_PAPER_CHOICE_PRINTSIZE: IDS_PAPERSIZE_A4\n"
        "*CloseUI\n");
    ASSERT_NE(state, nullptr);
    ASSERT_EQ(state->items.size(), 2u);
    const ParsedItem& paper = *state->items[0];
    const ParsedItem& output = *state->items[1];
    EXPECT_EQ(paper.defaultIndex, 1);
    // The Identity bit 0x1000 is joined with the kind 0x101 of the source, so the item can still
    // be handled as a page list.
    EXPECT_EQ(output.kind, 0x1101);
    EXPECT_EQ(output.variant, static_cast<int16_t>(paper.optionKey));
    // Shared as with variants: the Identity item lists no values of its own.
    EXPECT_EQ(output.values, paper.values);
    // The default index is held per item, so the Identity item picks A4 while the source keeps A3
    // at index 1.
    EXPECT_EQ(output.defaultIndex, 0);  // A4 is option 0
    EXPECT_EQ(output.itemId, 46);
}

// Each row runs one default line through three items: the base, variant 5 without a default line,
// and variant 6 whose default names no option. Variant 5 repeats the base index; variant 6 falls
// to 0 even where the base has 1.
TEST(CloseUI, DefaultIndexes) {
    struct Case {
        const char* name;
        std::string text;
        // Expected index of the base item; the next field is the one variant 5 takes over.
        uint16_t baseIndex;
        uint16_t variantIndex;
    } cases[] = {
        {"named default", "*DefaultTPD_RADIOLIST_1: IDC_PAPER_RADIO_LANDSCAPE\n", 1, 1},
        {"default without option", "*DefaultTPD_RADIOLIST_1: IDS_PAPERSIZE_A4\n", 0, 0},
        {"default cut at a blank", "*DefaultTPD_RADIOLIST_1: IDC_PAPER_RADIO_LANDSCAPE trailing\n", 1, 1},
        {"no default", "", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<ParseState> state = ParseText(
            "*OpenUI *TPD_RADIOLIST_1: PickOne\n"
            "*TPD_RADIOLIST_1: IDList { IDC_PAPER_RADIO_PORTRAIT IDC_PAPER_RADIO_LANDSCAPE }\n" + c.text +
            "*CloseUI\n"
            "*OpenUI *TPD_RADIOLIST_1 5: PickOne\n"  // keeps the index it takes over
            "*CloseUI\n"
            "*OpenUI *TPD_RADIOLIST_1 6: PickOne\n"
            "*DefaultTPD_RADIOLIST_1: IDS_PAPERSIZE_A4\n"  // no such option and no index: 0
            "*CloseUI\n");
        ASSERT_NE(state, nullptr);
        ASSERT_EQ(state->items.size(), 3u);
        EXPECT_EQ(state->items[0]->defaultIndex, c.baseIndex);
        EXPECT_EQ(state->items[1]->defaultIndex, c.variantIndex);
        // In the rows where the base index is 1 this shows that a default naming no option does
        // not fall back to the index taken over.
        EXPECT_EQ(state->items[2]->defaultIndex, 0);
    }
}

// The tray list's value ids are small numbers (IDS_SOURCE_TRAY1 is 2): the index a variant or an
// Identity item takes over must not be read as a value id, which would name another option.
TEST(CloseUI, TakenOverIndexIsNoValueId) {
    std::unique_ptr<ParseState> state = ParseText(
        "*OpenUI *TPD_IDC_FREESIZE_CHOICE_SOURCETRAY: PickOne\n"
        "*TPD_IDC_FREESIZE_CHOICE_SOURCETRAY: IDList { IDS_SOURCE_TRAY1 IDS_SOURCE_TRAY2 IDS_SOURCE_MANUAL }\n"
        "*DefaultTPD_IDC_FREESIZE_CHOICE_SOURCETRAY: IDS_SOURCE_MANUAL\n"
        "*CloseUI\n"
        "*OpenUI *TPD_IDC_FREE_CHOICE_SOURCETRAY: Identity *TPD_IDC_FREESIZE_CHOICE_SOURCETRAY\n"
        "*CloseUI\n"
        "*OpenUI *TPD_IDC_FREESIZE_CHOICE_SOURCETRAY 3: PickOne\n"
        "*CloseUI\n"
        "*OpenUI *TPD_PrintFreeTray: Identity *TPD_IDC_FREESIZE_CHOICE_SOURCETRAY\n"
        "*DefaultTPD_PrintFreeTray: IDS_SOURCE_TRAY2\n"  // a default of its own: a value id
        "*CloseUI\n");
    ASSERT_NE(state, nullptr);
    ASSERT_EQ(state->items.size(), 4u);
    // Guards the premise of the test: the value id of tray 1 equals the index of manual feed. Read
    // as a value id, the index 2 would turn into index 0, and the checks below would fail.
    ASSERT_EQ(ValueOf("IDS_SOURCE_TRAY1"), 2);
    EXPECT_EQ(state->items[0]->defaultIndex, 2);  // manual feed
    EXPECT_EQ(state->items[1]->defaultIndex, 2);
    EXPECT_EQ(state->items[2]->defaultIndex, 2);
    // A default line of the item itself does name a value, so it is looked up in the shared list,
    // where TRAY2 stands at index 1.
    EXPECT_EQ(state->items[3]->defaultIndex, 1);  // tray 2
}

// IDList entries may stand bare or in braces with a command. Unknown names and repeated values are
// skipped without ending the list. For a Boolean item the option True sets one command and another
// word, here "Other", sets the second. Boolean and Numeric items ignore lists, so their blocks
// stay intact.
TEST(OptionLines, IdListsAndBooleanCommands) {
    std::unique_ptr<ParseState> state = ParseText(
        "*OpenUI *TPD_IDC_SETUP_CHOICE_SOURCETRAY: PickSlot\n"
        "*TPD_IDC_SETUP_CHOICE_SOURCETRAY: IDList{\n"
        "  {IDS_SOURCE_TRAY1 \"T1\"} IDS_SOURCE_AUTO\n"
        "  {IDS_SOURCE_TRAY2\"T2\"} {IDS_SOURCE_MANUAL}\n"
        "  NotAValue IDS_SOURCE_TRAY1\n"
        "}\n"
        "*CloseUI\n"
        "*OpenUI *TPD_IDC_EDIT_CHOICE_DUPLEX: Boolean\n"
        "*TPD_IDC_EDIT_CHOICE_DUPLEX True: \"on\"\n"
        "*TPD_IDC_EDIT_CHOICE_DUPLEX Other: \"off\"\n"
        "*TPD_IDC_EDIT_CHOICE_DUPLEX: IDList { IDS_SOURCE_AUTO }\n"  // leaves the Boolean block as it is
        "*DefaultTPD_IDC_EDIT_CHOICE_DUPLEX: True\n"
        "*CloseUI\n"
        "*OpenUI *TPD_IDC_PAPER_EDIT_COPIES: Numeric\n"
        "*NumericValue: \"3 1 1 999\"\n"
        "*TPD_IDC_PAPER_EDIT_COPIES: IDList { IDS_SOURCE_AUTO }\n"  // leaves the Numeric block as it is
        "*TPD_IDC_PAPER_EDIT_COPIES IDS_SOURCE_AUTO: \"x\"\n"
        "*CloseUI\n");
    ASSERT_NE(state, nullptr);
    ASSERT_EQ(state->items.size(), 3u);
    const ParsedItem& tray = *state->items[0];
    // The repeated TRAY1 at the end of the list is dropped, which leaves four ids in written
    // order.
    EXPECT_EQ(OptionIds(tray), (std::vector<uint16_t>{ValueOf("IDS_SOURCE_TRAY1"), ValueOf("IDS_SOURCE_AUTO"),
                                                      ValueOf("IDS_SOURCE_TRAY2"), ValueOf("IDS_SOURCE_MANUAL")}));
    EXPECT_EQ(tray.values->options[0].command, "T1");
    EXPECT_EQ(tray.values->options[1].command, std::nullopt);
    EXPECT_EQ(tray.values->options[2].command, "T2");  // a name ending on the quote keeps its command
    EXPECT_EQ(tray.values->options[3].command, std::nullopt);

    const ParsedItem& duplex = *state->items[1];
    ASSERT_TRUE(duplex.values->boolean.has_value());
    EXPECT_EQ(duplex.values->boolean->trueCommand, "on");
    EXPECT_EQ(duplex.values->boolean->falseCommand, "off");
    // For a Boolean item the default is the truth value itself and not an index, as there are no
    // options to count.
    EXPECT_EQ(duplex.values->boolean->defaultValue, 1u);
    EXPECT_TRUE(duplex.values->options.empty());

    const ParsedItem& copies = *state->items[2];
    ASSERT_TRUE(copies.values->numeric.has_value());
    // The last of the four quoted numbers "3 1 1 999".
    EXPECT_EQ(copies.values->numeric->maximum, 999u);
    EXPECT_TRUE(copies.values->options.empty());
}

// A number before the quote is the unit label, and the rest comes from inside it. The text order
// differs from the initializer order: "3 100 25 400 1 5 6 7 8" fills the block as 3, 1, {5, 6, 7},
// 100, 25, 400, and the 8 is dropped. Numbers not written stay 0.
TEST(ValueLines, NumericAndStringValues) {
    struct NumericCase {
        std::string value;
        ParsedNumericBlock block;
    } numerics[] = {
        {"\"0 100 1 255\"", {0, 0, 0, {}, 100, 1, 255}},
        {"27 \"3 100 25 400 1 5 6 7 8\"", {27, 3, 1, {5, 6, 7}, 100, 25, 400}},
        {"12\"4 50\" 77", {12, 4, 0, {}, 50, 0, 0}},  // a word ending on the quote
        {"\"4 50\" 60", {0, 4, 0, {}, 50, 0, 0}},     // reading stops at the quote
        {"9", {9, 0, 0, {}, 0, 0, 0}},                 // no quote: the label only
    };
    for (const NumericCase& c : numerics) {
        SCOPED_TRACE(c.value);
        std::unique_ptr<ParseState> state =
            ParseText("*OpenUI *TPD_IDC_PAPER_EDIT_SCALE: Numeric\n*NumericValue: " + c.value + "\n*CloseUI\n");
        ASSERT_NE(state, nullptr);
        // Without a quoted part the block must still exist, as in the row "9", because it is
        // dereferenced here for each row.
        const ParsedNumericBlock& block = *state->items[0]->values->numeric;
        EXPECT_EQ(block.unitLabel, c.block.unitLabel);
        EXPECT_EQ(block.editWidth, c.block.editWidth);
        EXPECT_EQ(block.scale, c.block.scale);
        EXPECT_EQ(block.further, c.block.further);
        EXPECT_EQ(block.defaultValue, c.block.defaultValue);
        EXPECT_EQ(block.minimum, c.block.minimum);
        EXPECT_EQ(block.maximum, c.block.maximum);
    }
    // The length is followed by a character set word and, after '|', a display word. An unknown
    // set word gives 1, the same as MultiByte, while a missing one gives 0.
    struct StringCase {
        std::string value;
        uint16_t length;
        uint16_t characterSet;
        uint16_t display;
    } strings[] = {
        {"63 MultiByte", 63, 1, 0},
        {"16 ASCII | Password", 16, 2, 0x100},
        {"16 Capital|ShowSmall", 16, 8, 0x400},
        {"8 Other", 8, 1, 0},
        {"8", 8, 0, 0},
    };
    for (const StringCase& c : strings) {
        SCOPED_TRACE(c.value);
        std::unique_ptr<ParseState> state = ParseText("*OpenUI *TPD_IDC_INPUT_HF_EDIT_STRING: String\n*StringValue: " +
                                                      c.value + "\n*DefaultTPD_IDC_INPUT_HF_EDIT_STRING: IDS_SOURCE_AUTO\n*CloseUI\n");
        ASSERT_NE(state, nullptr);
        const ParsedStringBlock& block = *state->items[0]->values->string;
        EXPECT_EQ(block.maxLength, c.length);
        EXPECT_EQ(block.characterSet, c.characterSet);
        EXPECT_EQ(block.display, c.display);
        // A String item has no options to index, so its default keeps the value id.
        EXPECT_EQ(block.defaultValueId, ValueOf("IDS_SOURCE_AUTO"));
    }
}

// The text covers one item of each list kind that adds data to an existing option. The second word
// after the keyword selects the option, so a line such as the A5 one, whose value was never
// listed, has nothing to attach to.
TEST(ValueLines, PagesSlotsAndFontTables) {
    std::unique_ptr<ParseState> state = ParseText(
        "*OpenUI *TPD_IDC_PAPER_CHOICE_PAPERSIZE: PickPage\n"
        "*TPD_IDC_PAPER_CHOICE_PAPERSIZE IDS_PAPERSIZE_A4: \"A4\"\n"
        "*PageMMValue A4 IDS_PAPERSIZE_A4: \"2100 2970\"\n"
        "*PageMMValue A5 IDS_PAPERSIZE_A5: \"1480 2100\"\n"  // no such option
        "*PageValue A4 IDS_PAPERSIZE_A4: TDMRESO_600DPI IDC_PAPER_RADIO_PORTRAIT \"1 2 3 4 5 6\"\n"
        "*PageValue A4 IDS_PAPERSIZE_A4: 7 IDC_PAPER_RADIO_LANDSCAPE TPD_IDC_EDIT_CHOICE_DUPLEX True\"1 2 3 4\" 5\n"
        "*PageValue A4 IDS_PAPERSIZE_A4: 0 IDC_PAPER_RADIO_PORTRAIT \"1\"\n"          // A of 0: dropped
        "*PageValue A4 IDS_PAPERSIZE_A4: 7 NotAValue \"1\"\n"                          // B not a value: dropped
        "*PageValue A4 IDS_PAPERSIZE_A4: 7 IDC_PAPER_RADIO_PORTRAIT TPD_NoKey x \"1\"\n"  // dropped
        "*PageValue A4 IDS_PAPERSIZE_A4: 8 IDC_PAPER_RADIO_PORTRAIT\n"                 // no condition key: dropped
        "*PageValue A4 IDS_PAPERSIZE_A4: 8 IDC_PAPER_RADIO_PORTRAIT TPD_RADIOLIST_6 False\n"  // no numbers
        "*CloseUI\n"
        "*OpenUI *TPD_IDC_SETUP_CHOICE_SOURCETRAY: PickSlot\n"
        "*TPD_IDC_SETUP_CHOICE_SOURCETRAY: IDList { IDS_SOURCE_TRAY1 IDS_SOURCE_TRAY2 }\n"
        "*SlotPaper T1 IDS_SOURCE_TRAY1: {IDS_PAPERSIZE_A4\n IDS_PAPERSIZE_A3 }\n"
        "*SlotPaper T2 IDS_SOURCE_TRAY2: { IDS_PAPERSIZE_A4 Nope }\n"
        "*CloseUI\n"
        "*OpenUI *TPD_TTFont: FontTbl\n"
        "*TPD_TTFont TDMTRUETYPE_SUBDEV: \"sub\"\n"
        "*TTFS S TDMTRUETYPE_SUBDEV: IDList{ {\"Arial\" \"Univers\"}\n {\"Times\" \"CG Times\"} {\"Lonely\"} }\n"
        "*CloseUI\n");
    ASSERT_NE(state, nullptr);
    ASSERT_EQ(state->items.size(), 3u);
    // The at() call throws if the option is missing, so the test fails there instead of reading
    // past the list.
    const ParsedOption& a4 = state->items[0]->values->options.at(0);
    EXPECT_EQ(a4.width, 2100u);
    EXPECT_EQ(a4.height, 2970u);
    // Seven PageValue lines, four dropped: the first value 0, an unknown second value, an unknown
    // condition key, and the line that ends with neither a key nor numbers.
    ASSERT_EQ(a4.areas.size(), 3u);
    // The first value may be a name or a number: TDMRESO_600DPI comes out as 600, the plain 7 as
    // 7.
    EXPECT_EQ(a4.areas[0].firstValue, 600);
    EXPECT_EQ(a4.areas[0].secondValue, ValueOf("IDC_PAPER_RADIO_PORTRAIT"));
    // A quote straight after the second value means the area has no condition, stored as key 0.
    EXPECT_EQ(a4.areas[0].conditionKey, 0);
    EXPECT_EQ(a4.areas[0].area, (std::array<uint32_t, 4>{1, 2, 3, 4}));
    EXPECT_EQ(a4.areas[0].further, (std::array<uint32_t, 2>{5, 6}));
    EXPECT_EQ(a4.areas[1].firstValue, 7);
    EXPECT_EQ(a4.areas[1].conditionKey, KeyOf("TPD_IDC_EDIT_CHOICE_DUPLEX"));
    // True is stored as 1 and False as 0, although neither is looked up like the other value
    // names.
    EXPECT_EQ(a4.areas[1].conditionValue, 1);
    EXPECT_EQ(a4.areas[1].area, (std::array<uint32_t, 4>{1, 2, 3, 4}));  // the quote ends the numbers
    EXPECT_EQ(a4.areas[1].further, (std::array<uint32_t, 2>{0, 0}));
    EXPECT_EQ(a4.areas[2].firstValue, 8);
    EXPECT_EQ(a4.areas[2].conditionKey, KeyOf("TPD_RADIOLIST_6"));
    // This line has a condition but no quoted numbers. It is kept with an area of zeros, whereas
    // the line lacking both is dropped.
    EXPECT_EQ(a4.areas[2].conditionValue, 0);
    EXPECT_EQ(a4.areas[2].area, (std::array<uint32_t, 4>{}));

    const auto& trays = state->items[1]->values->options;
    EXPECT_EQ(trays.at(0).papers, (std::vector<uint16_t>{ValueOf("IDS_PAPERSIZE_A4"), ValueOf("IDS_PAPERSIZE_A3")}));
    // One unknown name empties the whole paper list, including the valid A4 before it. This is
    // stricter than an IDList, which only skips the unknown name.
    EXPECT_TRUE(trays.at(1).papers.empty());

    const ParsedOption& substitute = state->items[2]->values->options.at(0);
    // A substitute needs both names, so "Lonely" is dropped. A device font without an id is kept
    // instead.
    ASSERT_EQ(substitute.pairs.size(), 2u);
    EXPECT_EQ(substitute.pairs[1].first, "Times");
    EXPECT_EQ(substitute.pairs[1].second, "CG Times");
}

// Command strings are not unique by number: both lines for 7 are stored in file order. The empty
// string for 8 is refused, and an unquoted DLL name leaves the field unset.
TEST(ValueLines, FontListsCommandStringsAndDllNames) {
    std::unique_ptr<ParseState> state = ParseText(
        "*DeviceFonts: IDList {\n {\"Courier\" 1}\n {\"CG Times\" 2} {\"NoId\"} }\n"
        "*FontCartridge: IDList { }\n"
        "*CommandString 7: \"ab<00>cd\"\n"
        "*CommandString 7: \"second of the same number\"\n"
        "*CommandString 8: \"\"\n"  // an empty string: refused
        "*UIResDLLName: \"TVK7K1us.DLL\"\n"
        "*ExcDepDLLName: none\n");
    ASSERT_NE(state, nullptr);
    ASSERT_EQ(state->deviceFonts.size(), 3u);
    EXPECT_EQ(state->deviceFonts[1].name, "CG Times");
    EXPECT_EQ(state->deviceFonts[1].id, 2u);
    // A missing id does not drop the font; it is stored as 0.
    EXPECT_EQ(state->deviceFonts[2].id, 0u);
    EXPECT_TRUE(state->cartridgeFonts.empty());
    ASSERT_EQ(state->commandStrings.size(), 2u);
    // The explicit size is needed because the literal holds a zero byte; without it the expected
    // string would end after "ab".
    EXPECT_EQ(state->commandStrings[0].data, std::string("ab\0cd", 5));
    // The data keeps all five bytes while the length is 3, which covers "ab" and the zero byte.
    EXPECT_EQ(state->commandStrings[0].length, 3u);
    EXPECT_EQ(state->uiResDllName, std::u16string(u"TVK7K1us.DLL"));
    EXPECT_EQ(state->excDepDllName, std::nullopt);
}

// Value lines work on the open item only. The ones before OpenUI have no item yet, and the one
// after CloseUI must not reach back to the item just closed.
TEST(ValueLines, NeedAnOpenItem) {
    std::unique_ptr<ParseState> state = ParseText(
        "*NumericValue: \"1 2 3 4\"\n"
        "*OptionCommand: { \"x\" }\n"
        "*OpenUI *TPD_IDC_PAPER_EDIT_SCALE: Numeric\n"
        "*CloseUI\n"
        "*NumericValue: \"1 2 3 4\"\n");
    ASSERT_NE(state, nullptr);
    ASSERT_EQ(state->items.size(), 1u);
    EXPECT_FALSE(state->items[0]->values->numeric.has_value());
    EXPECT_FALSE(state->items[0]->commands.has_value());
}

// ---- Rules ------------------------------------------------------------------------------------

TEST(RuleLines, JudgeNumbersNamesAndRefusals) {
    // Numbers run from 1 to 65535. A name is registered before its expression is compiled, so
    // "Bad" stays known although its Judge was refused, and a use of it fails for want of a Judge.
    // Forward uses fail as well: Judge 5 comes one line before "Later" is defined.
    std::unique_ptr<ParseState> state = ParseText(
        "*Judge 1=IsMono: TPD_RADIOLIST_6 == IDC_SETUP_RADIO_MONO\n"
        "*Judge 2: IsMono && (TPD_RADIOLIST_1 == 2)\n"
        "*Judge 0: TPD_RADIOLIST_1\n"             // number 0
        "*Judge 65536: TPD_RADIOLIST_1\n"         // beyond 16 bits
        "*Judge 3=Bad: NoSuchName\n"              // refused, its name stays registered
        "*Judge 4: Bad\n"                         // the name has no Judge: refused
        "*Judge 5: Later\n"                       // names are known only after their line
        "*Judge 6=Later: TPD_RADIOLIST_1\n"
        "*Judge 7: Later || IsMono\n");
    ASSERT_NE(state, nullptr);
    std::vector<uint32_t> numbers;
    for (const JudgeRecord& judge : state->judges) numbers.push_back(judge.number);
    EXPECT_EQ(numbers, (std::vector<uint32_t>{1, 2, 6, 7}));
    EXPECT_EQ(state->judges[1].code.size(), 8u);  // IsMono inlined (3 entries), 3 more, && and the end
    // "Later" brings 1 entry and IsMono 3; with the || and the end that makes 6.
    EXPECT_EQ(FindJudgeByNumber(*state, 7)->code.size(), 6u);
}

// Each Judge naming the one before twice doubles the code per line; a line whose code would pass
// the bound is refused while it is compiled, so forty such lines stay small and quick. Many lines
// naming the largest Judge stop at the bound of all Judges together.
TEST(RuleLines, ConditionCodeIsBoundedWhileCompiled) {
    // Compiles to 4 entries: key, number, comparison and end. Each further line inlines the
    // previous code twice without its end and adds && and a new end, so 4 becomes 3 + 3 + 1 + 1 =
    // 8.
    std::string text = "*Judge 1=J1: TPD_RADIOLIST_1 == 1\n";
    for (int n = 2; n <= 40; ++n) {
        text += "*Judge " + std::to_string(n) + "=J" + std::to_string(n) + ": J" + std::to_string(n - 1) + " && J" +
                std::to_string(n - 1) + "\n";
    }
    std::unique_ptr<ParseState> state = ParseText(text);
    ASSERT_NE(state, nullptr);
    // Judge n holds 2^(n+1) entries: 13 fit in kMaxConditionEntries, the 14th is refused, and the
    // ones after it name a Judge that was never stored.
    ASSERT_EQ(state->judges.size(), 13u);
    // The largest stored Judge fills the bound exactly, so a code of just that size is still
    // accepted.
    EXPECT_EQ(state->judges.back().code.size(), kMaxConditionEntries);

    // Each of these lines costs one full kMaxConditionEntries. They have no name of their own, and
    // their count is far more than the total bound lets in.
    for (int n = 41; n < 41 + 600; ++n) text += "*Judge " + std::to_string(n) + ": J13\n";
    state = ParseText(text);
    ASSERT_NE(state, nullptr);
    size_t entries = 0;
    for (const JudgeRecord& judge : state->judges) entries += judge.code.size();
    EXPECT_LE(entries, kMaxJudgeCodeEntries);
    // The thirteen doubled Judges hold 4 + 8 + ... + 2^14 = 2^15 - 4 entries, nearly two full
    // bounds. What remains of the total is shared out in whole Judges of the largest size.
    EXPECT_EQ(state->judges.size(), 13 + (kMaxJudgeCodeEntries - 2 * kMaxConditionEntries) / kMaxConditionEntries);
}

TEST(RuleLines, EntriesReferencesAndNames) {
    // One text checks all rule kinds, because they refer to each other and a name has to be
    // defined before its use: Cond, then Flat and ToMono, then T, AA and AL, and last the
    // Exclusive records that join them. The words of a block are read in fixed groups, and inner
    // braces are optional.
    std::unique_ptr<ParseState> state = ParseText(
        "*Judge 4=Cond: TPD_RADIOLIST_1 == 1\n"
        "*OpenUI *TPD_RADIOLIST_6: PickOne\n"
        "*TPD_RADIOLIST_6: IDList { IDC_SETUP_RADIO_COLOR IDC_SETUP_RADIO_MONO }\n"
        "*DefaultTPD_RADIOLIST_6: IDC_SETUP_RADIO_MONO\n"
        "*CloseUI\n"
        "*Item 1=Flat: { IDC_SETUP_RADIO_MONO Judge4 NULL IDC_SETUP_RADIO_COLOR Cond JudgeA9 }\n"
        "*Item 2: { {IDC_SETUP_RADIO_MONO Judge4 NULL} {IDC_SETUP_RADIO_COLOR Cond JudgeA9} }\n"
        "*Item 3: { Unknown Action4 Missing }\n"
        "*Item 0: { IDC_SETUP_RADIO_MONO NULL NULL }\n"   // number 0: refused
        "*Item 5: IDC_SETUP_RADIO_MONO NULL NULL\n"      // no block: refused
        "*Action 1=ToMono: { TPD_RADIOLIST_6 Default {TPD_IDD_EDIT 12} TPD_RADIOLIST_1 IDC_PAPER_RADIO_LANDSCAPE"
        " Nowhere 3 }\n"
        "*Transact 2=T: { Cond ToMono NULL Action1 }\n"
        "*AlertAction 3=AA: { TPD_RADIOLIST_6 T TPD_IDD_SETUP TPD_IDC_SETUP_CHOICE_MEDIATYPE }\n"
        "*Alert 4=AL: { Cond TPD_DuplexOnMessage MB_ICONSTOP MB_YESNOCANCEL AlertDialog AA"
        " NULL Nope Wrong Bad Worse AlertAction3 }\n"
        "*Exclusive: { TPD_RADIOLIST_6 Cond NULL Flat AL T Transact2 }\n"
        "*Exclusive: { {TPD_NoSuchKey NULL NULL Item2 Alert4 NULL NULL}\n"
        "              {TPD_RADIOLIST_1 Judge4 Judge4 NULL NULL NULL NULL} }\n"
        "*Exclusive: TPD_RADIOLIST_1 NULL NULL\n");  // no block: its records are dropped
    ASSERT_NE(state, nullptr);

    // Items 1, 2 and 3. Number 0 and the line without a block are refused whole.
    ASSERT_EQ(state->itemRules.size(), 3u);
    const auto& flat = state->itemRules[0].entries;
    const auto& grouped = state->itemRules[1].entries;
    ASSERT_EQ(flat.size(), 2u);
    ASSERT_EQ(grouped.size(), 2u);
    // Three words make one entry whether or not braces mark the groups, so both spellings must
    // give equal records.
    for (size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(flat[i].valueId, grouped[i].valueId);
        EXPECT_EQ(flat[i].firstCondition, grouped[i].firstCondition);
        EXPECT_EQ(flat[i].secondCondition, grouped[i].secondCondition);
    }
    EXPECT_EQ(flat[0].valueId, ValueOf("IDC_SETUP_RADIO_MONO"));
    // A reference by kind and number keeps its kind bits; the name Cond for the same Judge gives
    // the bare 4. Code that follows a condition has to accept both forms.
    EXPECT_EQ(flat[0].firstCondition, kReferenceJudge | 4);
    EXPECT_EQ(flat[0].secondCondition, 0u);
    EXPECT_EQ(flat[1].firstCondition, 4u);                   // a name gives the plain number
    EXPECT_EQ(flat[1].secondCondition, kReferenceJudge | 9);  // JudgeA9 is Judge 9
    // The entry is kept although none of its words resolves. Each becomes 0, including Action4,
    // which stands where only a Judge is allowed.
    const ParsedOptionRule& unknown = state->itemRules[2].entries.at(0);
    EXPECT_EQ(unknown.valueId, 0);
    EXPECT_EQ(unknown.firstCondition, 0u);  // a reference of another kind
    EXPECT_EQ(unknown.secondCondition, 0u);

    ASSERT_EQ(state->actionRules.size(), 1u);
    const auto& sets = state->actionRules[0].entries;
    ASSERT_EQ(sets.size(), 4u);
    EXPECT_EQ(sets[0].targetId, 15);
    EXPECT_EQ(sets[0].targetKind, 0);
    // TPD_RADIOLIST_6 was closed with MONO as its default before the Action line, so the value is
    // filled in while compiling.
    EXPECT_EQ(sets[0].value, ValueOf("IDC_SETUP_RADIO_MONO"));  // Default: the compiled default
    EXPECT_EQ(sets[1].targetId, 1003);
    // Kind 1 marks a page as the target; the targets that name an item have kind 0.
    EXPECT_EQ(sets[1].targetKind, 1);
    EXPECT_EQ(sets[1].value, 12u);
    EXPECT_EQ(sets[2].targetId, 7);
    EXPECT_EQ(sets[2].value, ValueOf("IDC_PAPER_RADIO_LANDSCAPE"));
    // The unknown name gives target 0, but its value 3 is still read. Skipping the name alone
    // would shift the pairs behind it.
    EXPECT_EQ(sets[3].targetId, 0);
    EXPECT_EQ(sets[3].value, 3u);

    // Entries are pairs of a condition and a set list. NULL in the first place stores 0, that is,
    // no condition.
    ASSERT_EQ(state->transactRules.size(), 1u);
    const auto& transact = state->transactRules[0].entries;
    ASSERT_EQ(transact.size(), 2u);
    EXPECT_EQ(transact[0].condition, 4u);
    EXPECT_EQ(transact[0].setList, 1u);
    EXPECT_EQ(transact[1].condition, 0u);
    EXPECT_EQ(transact[1].setList, kReferenceAction | 1);

    ASSERT_EQ(state->alertActionRules.size(), 1u);
    // Four words make an entry: option key, Transact, page and control.
    const ParsedAlertActionRule& alertAction = state->alertActionRules[0].entries.at(0);
    EXPECT_EQ(alertAction.optionKey, KeyOf("TPD_RADIOLIST_6"));
    EXPECT_EQ(alertAction.actionList, 2u);
    EXPECT_EQ(alertAction.pageId, 1001);
    // Control keys are looked up on the template's pages while compiling.
    const ControlRecord* control =
        FindControlByKeyName(&GetContextTemplate(), nullptr, "TPD_IDC_SETUP_CHOICE_MEDIATYPE");
    // The expectation follows the template in use: 0 if the control is not on its pages, its id
    // otherwise.
    EXPECT_EQ(alertAction.controlId, control != nullptr ? control->controlId : 0);

    ASSERT_EQ(state->alertRules.size(), 1u);
    const auto& alerts = state->alertRules[0].entries;
    // Twelve words make two alerts of six: condition, message, icon, buttons, mode and alert
    // actions.
    ASSERT_EQ(alerts.size(), 2u);
    EXPECT_EQ(alerts[0].condition, 4u);
    EXPECT_EQ(alerts[0].messageId, 205);
    EXPECT_EQ(alerts[0].icon, 0x10);
    EXPECT_EQ(alerts[0].buttons, 3);
    EXPECT_EQ(alerts[0].mode, 3);
    EXPECT_EQ(alerts[0].alertActions, 3u);
    EXPECT_EQ(alerts[1].messageId, 0);
    // An unknown icon, button or mode word gives 0xFFFF, since 0 is a real button value in Win32
    // (MB_OK). An unknown message gives 0.
    EXPECT_EQ(alerts[1].icon, 0xFFFF);
    EXPECT_EQ(alerts[1].buttons, 0xFFFF);
    EXPECT_EQ(alerts[1].mode, 0xFFFF);
    EXPECT_EQ(alerts[1].alertActions, kReferenceAlertAction | 3);

    // Exclusive lines carry no number; their records go into one list across lines, one from the
    // first and two from the second. Each takes seven words: option key, two conditions, option
    // rules, alerts and two action lists.
    ASSERT_EQ(state->exclusives.size(), 3u);
    EXPECT_EQ(state->exclusives[0].optionKey, KeyOf("TPD_RADIOLIST_6"));
    EXPECT_EQ(state->exclusives[0].firstCondition, 4u);
    EXPECT_EQ(state->exclusives[0].optionRules, 1u);
    EXPECT_EQ(state->exclusives[0].alerts, 4u);
    EXPECT_EQ(state->exclusives[0].firstActions, 2u);
    EXPECT_EQ(state->exclusives[0].secondActions, kReferenceTransact | 2);
    // The unknown option key does not drop the record, so its other references can still be
    // checked.
    EXPECT_EQ(state->exclusives[1].optionKey, 0);
    EXPECT_EQ(state->exclusives[1].optionRules, kReferenceItem | 2);
    EXPECT_EQ(state->exclusives[1].alerts, kReferenceAlert | 4);
    EXPECT_EQ(state->exclusives[2].secondCondition, kReferenceJudge | 4);
}

// "AlertAction6" also begins with "Alert", so the longer prefix has to win. Numbers are cut to 16
// bits: 65537 becomes 1. Prefixes are case sensitive, so "judge1" is an ordinary name still to be
// looked up.
TEST(RuleReferences, Prefixes) {
    struct Case {
        const char* word;
        RuleReference reference;
    } cases[] = {
        {"Judge12", kReferenceJudge | 12}, {"Item3", kReferenceItem | 3}, {"Action4", kReferenceAction | 4},
        {"Transact5", kReferenceTransact | 5}, {"AlertAction6", kReferenceAlertAction | 6},
        {"Alert7", kReferenceAlert | 7}, {"NULL", 0}, {"IsMono", kReferenceName},
        {"Judge65537", kReferenceJudge | 1}, {"judge1", kReferenceName},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        EXPECT_EQ(ParseRuleReference(c.word), c.reference);
    }
}

// ---- Command groups ---------------------------------------------------------------------------

TEST(CommandGroups, BlocksConditionsAndElseChains) {
    // The second JobStart block replaces the first whole. Faulty entries leave no node, and an
    // unknown option key also takes the rest of its line, including the StringType 99 written
    // there.
    std::unique_ptr<ParseState> state = ParseText(
        "*Judge 2=Two: TPD_RADIOLIST_1 == 2\n"
        "*CommandGroup: JobStart { Type: StringType 1 }\n"
        "*CommandGroup: JobStart{\n"  // replaces the first
        "  Type: StringType CommandString4\n"
        "  Type:GroupType TPD_RADIOLIST_1 -3\n"
        "  Type: GroupType TPD_RADIOLIST_6\n"
        "  Type: GroupType TPD_NoKey 9 Type: StringType 99\n"  // unknown key: the rest of the line is skipped
        "  Command: Two {\n"
        "    Type: FontType\n"
        "  } ElseIf: Judge3 {\n"
        "    Type: StringType 5\n"
        "  } Else {\n"
        "    Type: StringType 6\n"
        "  }\n"
        "  Command: Judge7{ }\n"   // an empty block: no node
        "  Type: StringType 0\n"   // number 0: no node
        "  Type: Unknown\n"
        "  Type: StringType 8\n"
        "}\n"
        "*CommandGroup: PageEnd { Type: StringType 3 }\n"
        "*CommandGroup: DocReset { Bogus: StringType 3 }\n"  // no entry: no block
        "*CommandGroup: Nowhere { Type: StringType 3 }\n");
    ASSERT_NE(state, nullptr);
    const auto& blocks = state->commandBlocks;
    ASSERT_NE(blocks[static_cast<size_t>(image::CommandPoint::PageEnd)], nullptr);
    // A group whose entries are all refused leaves the pointer null, the same as a point without
    // any line, JobEnd here.
    EXPECT_EQ(blocks[static_cast<size_t>(image::CommandPoint::DocReset)], nullptr);
    EXPECT_EQ(blocks[static_cast<size_t>(image::CommandPoint::JobEnd)], nullptr);
    const ParsedCommandBlock* start = blocks[static_cast<size_t>(image::CommandPoint::JobStart)].get();
    ASSERT_NE(start, nullptr);
    // Condition 0 marks the unconditional outer block, which therefore has no second list.
    EXPECT_EQ(start->condition, 0u);
    EXPECT_TRUE(start->second.empty());
    const auto& nodes = start->first;
    // Left are string 4, two groups, the nested block and string 8. The empty Judge7 block, number
    // 0 and the unknown type add nothing.
    ASSERT_EQ(nodes.size(), 5u);
    EXPECT_EQ(nodes[0].kind, kCommandStringType);
    EXPECT_EQ(nodes[0].stringNumber, 4u);
    EXPECT_EQ(nodes[1].kind, kCommandGroupType);
    EXPECT_EQ(nodes[1].optionKey, KeyOf("TPD_RADIOLIST_1"));
    EXPECT_EQ(nodes[1].number, -3);
    EXPECT_EQ(nodes[2].optionKey, KeyOf("TPD_RADIOLIST_6"));
    // A group without a number is stored as 0, not refused.
    EXPECT_EQ(nodes[2].number, 0);
    EXPECT_EQ(nodes[4].kind, kCommandStringType);
    EXPECT_EQ(nodes[4].stringNumber, 8u);

    ASSERT_EQ(nodes[3].kind, kCommandNested);
    const ParsedCommandBlock& two = *nodes[3].nested;
    EXPECT_EQ(two.condition, 2u);
    ASSERT_EQ(two.first.size(), 1u);
    EXPECT_EQ(two.first[0].kind, kCommandFontType);
    // An ElseIf becomes a single nested block in the second list of the block before it, and the
    // closing Else fills the second list of that nested block. A chain is thus a tree that deepens
    // by one level per ElseIf.
    ASSERT_EQ(two.second.size(), 1u);
    ASSERT_EQ(two.second[0].kind, kCommandNested);
    const ParsedCommandBlock& three = *two.second[0].nested;
    // No Judge 3 is defined in this text. The reference is stored all the same, so whoever
    // evaluates it has to cope with a missing Judge.
    EXPECT_EQ(three.condition, kReferenceJudge | 3);
    ASSERT_EQ(three.first.size(), 1u);
    EXPECT_EQ(three.first[0].stringNumber, 5u);
    ASSERT_EQ(three.second.size(), 1u);
    EXPECT_EQ(three.second[0].stringNumber, 6u);
}

// The outer block has no condition that could fail, so the ElseIf part behind it is ignored while
// the first part is kept.
TEST(CommandGroups, ElseIfNeedsAConditionalBlockAndNestingIsBounded) {
    std::unique_ptr<ParseState> state = ParseText(
        "*CommandGroup: JobEnd { Type: StringType 1 } ElseIf: Judge1 { Type: StringType 2 }\n");
    ASSERT_NE(state, nullptr);
    const ParsedCommandBlock* end = state->commandBlocks[static_cast<size_t>(image::CommandPoint::JobEnd)].get();
    ASSERT_NE(end, nullptr);
    EXPECT_EQ(end->first.size(), 1u);
    EXPECT_TRUE(end->second.empty());

    // Deeply nested conditional parts are left out beyond the bound instead of recursing on.
    std::string deep = "*CommandGroup: PageStart {";
    // Two hundred levels, each the first entry of the one above, so the loop below can follow the
    // front node down.
    for (int i = 0; i < 200; ++i) deep += " Command: Judge1 {";
    deep += " Type: StringType 1";
    for (int i = 0; i < 200; ++i) deep += " }";
    deep += " }\n";
    state = ParseText(deep);
    ASSERT_NE(state, nullptr);
    int depth = 0;
    // Stops at a missing block, at an empty list or at a first node that is not nested, so it
    // works wherever the parser cut the nesting.
    for (const ParsedCommandBlock* block =
             state->commandBlocks[static_cast<size_t>(image::CommandPoint::PageStart)].get();
         block != nullptr && !block->first.empty() && block->first[0].kind == kCommandNested;
         block = block->first[0].nested.get()) {
        ++depth;
    }
    // Only an upper limit is checked; the exact depth at which the parser stops is left open.
    EXPECT_LE(depth, 33);
}

// ---- The sample model -------------------------------------------------------------------------

std::string ReadSample() {
    // Binary mode hands the line ends over unchanged, so the lexer sees the same bytes as in a
    // mapped file. A file that cannot be opened gives an empty string, which the caller checks
    // first.
    std::ifstream file(std::string(TAVL_SOURCE_DIR) + "/samples/TAVL5000.TPD", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

// The sample goes through twice: line by line, where a refused line can be reported with its
// tokens, and then as a file through the public entry, whose state is checked in the rest of the
// test.
TEST(SampleModel, ParsesWithEveryLineTaken) {
    const std::string sample = ReadSample();
    ASSERT_FALSE(sample.empty());

    // Every statement line of the sample is read and taken.
    {
        DescriptionReader reader(sample.data(), sample.size());
        LineTokens tokens;
        ParseState state;
        LexResult result;
        int lines = 0;
        while ((result = ReadDescriptionLine(tokens, reader)) == kLexReady) {
            SCOPED_TRACE(tokens.keyword.text + " " + tokens.option.text + " " + tokens.translation.text);
            // The normal compile skips refused lines silently, so only a direct dispatch can show
            // that each line was accepted.
            EXPECT_EQ(DispatchDescriptionLine(state, tokens), kLexReady);
            ++lines;
        }
        // The loop also leaves on a bad line; this check makes sure that it ran to the end of the
        // data.
        EXPECT_EQ(result, kLexEnd);
        EXPECT_GT(lines, 150);
    }

    test::TestMachine machine;
    const std::u16string path = u"C:\\WINDOWS\\system32\\spool\\drivers\\w32x86\\3\\TAVL5000.TPD";
    ASSERT_TRUE(machine.WriteHostFile(path, sample));
    std::unique_ptr<ParseState> state = ParseModelDescription(path.c_str());
    ASSERT_NE(state, nullptr);

    EXPECT_EQ(FileVersionOf(*state), u"2.23");
    // Filled beforehand, so the comparison below proves that the version was written over the old
    // text.
    WCHAR version[16] = u"unchanged";
    EXPECT_EQ(ReadDescriptionFileVersion(path.c_str(), version), 1);
    EXPECT_EQ(std::u16string(version), u"2.23");
    EXPECT_EQ(state->uiResDllName, std::u16string(u"TVK7K1us.DLL"));
    EXPECT_TRUE(state->excDepDllName.has_value());

    // Every item kind, a variant and an Identity item.
    uint32_t kinds = 0;
    // Identity items are left out of the variant test because their variant field holds a key and
    // would count as a variant by mistake.
    bool variant = false;
    bool identity = false;
    for (const auto& item : state->items) {
        kinds |= item->kind;
        variant = variant || (item->variant != 0 && (item->kind & 0x1000) == 0);
        identity = identity || (item->kind & 0x1000) != 0;
    }
    // The mask joins the kind bits of PickOne to String (0x1F), PickPage, PickSlot and FontTbl
    // (0x700), Identity (0x1000) and TypeUnknown (0x2000). Other bits are ignored.
    EXPECT_EQ(kinds & 0x371F, 0x371Fu);
    EXPECT_TRUE(variant);
    EXPECT_TRUE(identity);

    // Seven papers with their sizes and printable areas, then the ten custom sizes, whose size and
    // area come from the printer's stored custom sizes, and the device mode's own custom size.
    const ParsedItem* paper = state->itemSlots.at(8);
    ASSERT_NE(paper, nullptr);
    // Seven papers, ten custom sizes and the device mode's own: 18.
    ASSERT_EQ(paper->values->options.size(), 18u);
    for (size_t i = 0; i < 7; ++i) {
        const ParsedOption& option = paper->values->options[i];
        SCOPED_TRACE(option.valueId);
        EXPECT_NE(option.width, 0u);
        EXPECT_GE(option.areas.size(), 2u);
    }
    const ParsedItem* tray = state->itemSlots.at(13);
    ASSERT_NE(tray, nullptr);
    for (const ParsedOption& option : tray->values->options) {
        // Checks both directions: the automatic tray lists no papers, and each other tray lists at
        // least one. Since an unknown name empties a list, this also catches a misspelt paper.
        EXPECT_EQ(option.papers.empty(), option.valueId == ValueOf("IDS_SOURCE_AUTO"));
    }

    // One Judge per Judge line: the conditions of the settings' rules and of the pages' pictures.
    size_t judgeLines = 0;
    // The newline before the '*' keeps out commented and indented lines, which the lexer skips as
    // well.
    for (size_t at = sample.find("\n*Judge "); at != std::string::npos; at = sample.find("\n*Judge ", at + 1)) ++judgeLines;
    EXPECT_GE(judgeLines, 12u);
    // Equal counts mean that no Judge was refused for a bad number, an unknown name or its size.
    EXPECT_EQ(state->judges.size(), judgeLines);
    EXPECT_FALSE(state->itemRules.empty());
    EXPECT_FALSE(state->actionRules.empty());
    EXPECT_FALSE(state->transactRules.empty());
    EXPECT_FALSE(state->alertActionRules.empty());
    EXPECT_FALSE(state->alertRules.empty());
    // The records of the settings' rules, the dialog-opening and resetting buttons and the picture
    // controls whose options rules choose: each names an item of the model.
    EXPECT_GT(state->exclusives.size(), 19u);
    for (const ParsedExclusive& exclusive : state->exclusives) {
        SCOPED_TRACE(exclusive.optionKey);
        // Key 0 would come from a name that the key table does not know; the search below also
        // demands that the model has an item with this key.
        EXPECT_NE(exclusive.optionKey, 0);
        EXPECT_TRUE(std::any_of(state->items.begin(), state->items.end(),
                                [&](const auto& item) { return item->optionKey == exclusive.optionKey; }));
    }
    // An unknown message leaves 0 and an unknown icon 0xFFFF, so these checks find misspelt names
    // in the sample. A condition of 0 would come from NULL or an unresolved reference.
    for (const auto& rule : state->alertRules) {
        for (const ParsedAlertRule& alert : rule.entries) {
            EXPECT_NE(alert.messageId, 0);
            EXPECT_NE(alert.icon, 0xFFFF);
            EXPECT_NE(alert.condition, 0u);
        }
    }
    // A null pointer would mean a command point without a group, or one whose entries were all
    // refused.
    for (const auto& block : state->commandBlocks) EXPECT_NE(block, nullptr);
    EXPECT_EQ(state->deviceFonts.size(), 4u);
    EXPECT_EQ(state->cartridgeFonts.size(), 2u);
    EXPECT_GE(state->commandStrings.size(), 9u);
}

}  // namespace
}  // namespace tavl
