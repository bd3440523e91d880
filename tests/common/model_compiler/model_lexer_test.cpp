// The description file lexer: statement lines, value scanning, quoted strings and numbers.
#include "common/model_compiler/model_lexer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/model_compiler/model_lexer_scan.h"
#include "platform/machine/machine_control.h"
#include "support/test_machine.h"

namespace tavl {
namespace {

// One line as the lexer gives it: the result and the four tokens.
struct Line {
    LexResult result;
    std::string keyword;
    std::string option;
    std::string translation;
    std::string value;
    // Whole vectors of lines are compared with EXPECT_EQ, which needs equality on the element; the
    // defaulted form compares the result and all four texts.
    bool operator==(const Line&) const = default;
};

// GoogleTest finds this operator through the type's namespace and uses it to print both vectors
// when a comparison fails.
std::ostream& operator<<(std::ostream& out, const Line& line) {
    return out << "{" << line.result << " '" << line.keyword << "' '" << line.option << "' '" << line.translation
               << "' '" << line.value << "'}";
}

// Every line result up to the end of the data (the end itself included).
std::vector<Line> ReadAllLines(const std::string& text) {
    DescriptionReader reader(text.data(), text.size());
    LineTokens tokens;
    std::vector<Line> lines;
    for (;;) {
        const LexResult result = ReadDescriptionLine(tokens, reader);
        // Tokens are copied only for a ready line. A bad line gets empty texts, so it equals kBad
        // whatever the lexer left in the tokens.
        if (result == kLexReady) {
            lines.push_back({result, tokens.keyword.text, tokens.option.text, tokens.translation.text, tokens.value.text});
        } else {
            lines.push_back({result, "", "", "", ""});
        }
        // A bad line does not stop the loop, so the cases can show that the lexer goes on with the
        // next statement. The end result is pushed before the return and is therefore the last
        // element.
        if (result == kLexEnd || result == kLexNoMemory) return lines;
    }
}

const Line kEndLine{kLexEnd, "", "", "", ""};
const Line kBad{kLexBad, "", "", "", ""};

// Most refusal cases put a good "*L: w" after the faulty line. Its presence in the expected list
// proves that one bad line costs only itself, while an unclosed brace or quote takes "*L" with it
// and leaves just the end.
TEST(ReadDescriptionLine, StatementForms) {
    struct Case {
        const char* name;
        std::string text;
        std::vector<Line> lines;
    } cases[] = {
        {"keyword, option, translation", "*PageValue A4 IDS_A4: 1 2\n",
         {{kLexReady, "PageValue", "A4", "IDS_A4", "1 2"}, kEndLine}},
        {"keyword only", "*CloseUI\n", {{kLexReady, "CloseUI", "", "", ""}, kEndLine}},
        {"colon after keyword", "*FileVersion:2.23\n", {{kLexReady, "FileVersion", "", "", "2.23"}, kEndLine}},
        {"value blanks: leading dropped, trailing kept", "*K:  \t v  \n", {{kLexReady, "K", "", "", "v  "}, kEndLine}},
        {"empty value", "*K:\n", {{kLexReady, "K", "", "", ""}, kEndLine}},
        {"comments, blank lines, indented and foreign lines",
         "*% comment\n#x\n *Indented: 1\n\n%*K: 2\n*K: v\n", {{kLexReady, "K", "", "", "v"}, kEndLine}},
        {"CR LF line ends", "*A: 1\r\n*B: 2\r\n", {{kLexReady, "A", "", "", "1"}, {kLexReady, "B", "", "", "2"}, kEndLine}},
        {"three words are a bad line", "*K a b c: v\n*L: w\n", {kBad, {kLexReady, "L", "", "", "w"}, kEndLine}},
        {"option/translation joined by '/'", "*K a/b: v\n*L: w\n", {kBad, {kLexReady, "L", "", "", "w"}, kEndLine}},
        {"option without colon", "*K a\n*L: w\n", {kBad, {kLexReady, "L", "", "", "w"}, kEndLine}},
        {"'*' alone", "*\n*L: w\n", {kBad, {kLexReady, "L", "", "", "w"}, kEndLine}},
        {"last line without newline is dropped", "*A: 1\n*B: 2", {{kLexReady, "A", "", "", "1"}, kEndLine}},
        {"brace block spans lines", "*K: {a\nb}\n*L: w\n",
         {{kLexReady, "K", "", "", "{a\nb}"}, {kLexReady, "L", "", "", "w"}, kEndLine}},
        {"quoted string spans lines", "*K: \"a\r\nb\"\n", {{kLexReady, "K", "", "", "\"a\r\nb\""}, kEndLine}},
        {"parentheses span lines", "*K: (a\n)\n", {{kLexReady, "K", "", "", "(a\n)"}, kEndLine}},
        {"'%' keeps a quote inside quotes", "*K: \"a%\"b\" c\n", {{kLexReady, "K", "", "", "\"a%\"b\" c"}, kEndLine}},
        {"'%' before a newline inside quotes", "*K: \"a%\nb\"\n*L: w\n", {kBad, {kLexReady, "L", "", "", "w"}, kEndLine}},
        {"'(' inside quotes", "*K: \"a(b\"\n*L: w\n", {kBad, {kLexReady, "L", "", "", "w"}, kEndLine}},
        {"'{' inside parentheses", "*K: (a{b})\n*L: w\n", {kBad, {kLexReady, "L", "", "", "w"}, kEndLine}},
        {"')' with none open", "*K: a)\n*L: w\n", {kBad, {kLexReady, "L", "", "", "w"}, kEndLine}},
        {"'}' with none open", "*K: a}\n*L: w\n", {kBad, {kLexReady, "L", "", "", "w"}, kEndLine}},
        {"'}' inside parentheses", "*K: {(})\n*L: w\n", {kBad, {kLexReady, "L", "", "", "w"}, kEndLine}},
        {"unclosed brace swallows the rest", "*K: {a\n*L: w\n", {kEndLine}},
        {"unclosed quote swallows the rest", "*K: \"a\n*L: w\n", {kEndLine}},
        {"a keyword ends at the first other byte", "*Ke-y: v\n", {{kLexReady, "Ke", "-y", "", "v"}, kEndLine}},
        {"a byte of no class after the keyword", "*K\x01: v\n*L: w\n", {kBad, {kLexReady, "L", "", "", "w"}, kEndLine}},
    };
    for (const Case& c : cases) {
        // The trace adds the case name to a failure, since the loop reports the same source
        // position for each row.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ReadAllLines(c.text), c.lines);
    }
}

// Keyword and option of 3000 bytes and a value of 5000 must come back uncut, so token texts may
// not be held to a small fixed size.
TEST(ReadDescriptionLine, LongTokensAreReadWhole) {
    const std::string word(3000, 'x');
    const std::string value(5000, 'v');
    const std::vector<Line> lines = ReadAllLines("*" + word + " " + word + ": " + value + "\n");
    // One statement and the end result.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], (Line{kLexReady, word, word, "", value}));
}

// In the first value the quote after 0x81 is a trail byte too. If it were examined it would close
// the string, the next quote would open another one, and that would swallow the rest of the data
// including "*L".
TEST(ReadDescriptionLine, DoubleByteTrailBytesAreNotExamined) {
    test::TestMachine machine;
    // Under code page 932 the byte 0x81 is a lead byte. It has to be set before the text is read,
    // because the lexer's treatment of the byte after it depends on the code page.
    machine::SetAnsiCodePage(932);
    // 0x81 leads a double-byte character; its trail bytes '{' and '}' open and close nothing.
    const std::vector<Line> lines = ReadAllLines("*K: \"\x81\"\" \x81{\n*L: \x81}\n");
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], (Line{kLexReady, "K", "", "", "\"\x81\"\" \x81{"}));
    // Taken as a plain byte, this '}' would have none open and make the line bad, as the "'}' with
    // none open" case shows.
    EXPECT_EQ(lines[1], (Line{kLexReady, "L", "", "", "\x81}"}));
}

// A missing file, an empty file and a null path all give a null pointer, so a caller has one check
// to make and cannot tell the three apart.
TEST(OpenDescriptionReader, MapsExistingNonEmptyFilesOnly) {
    test::TestMachine machine;
    ASSERT_TRUE(machine.WriteHostFile(u"C:\\model\\a.tpd", "*K: v\n"));
    ASSERT_TRUE(machine.WriteHostFile(u"C:\\model\\empty.tpd", ""));
    EXPECT_EQ(OpenDescriptionReader(u"C:\\model\\missing.tpd"), nullptr);
    EXPECT_EQ(OpenDescriptionReader(u"C:\\model\\empty.tpd"), nullptr);
    EXPECT_EQ(OpenDescriptionReader(nullptr), nullptr);
    std::unique_ptr<DescriptionReader> reader = OpenDescriptionReader(u"C:\\model\\a.tpd");
    ASSERT_NE(reader, nullptr);
    LineTokens tokens;
    EXPECT_EQ(ReadDescriptionLine(tokens, *reader), kLexReady);
    EXPECT_EQ(tokens.value.text, "v");
    EXPECT_EQ(ReadDescriptionLine(tokens, *reader), kLexEnd);
}

// Classes are bits that combine. '-' is an option byte but no keyword byte, which is why "*Ke-y"
// splits into "Ke" and "-y" in the statement cases.
TEST(CharacterClassTable, ClassesOfRepresentativeBytes) {
    struct Case {
        // Unsigned, so that 0xE0 indexes the table at 224 and not at a negative position.
        unsigned char byte;
        uint8_t classes;
    } cases[] = {
        {'A', kCharKeyword | kCharOption | kCharHexLetter},
        {'g', kCharKeyword | kCharOption},
        {'7', kCharKeyword | kCharOption | kCharDigit},
        {'/', kCharSeparator | kCharKeyword},
        {':', kCharSeparator},
        {'"', kCharSeparator | kCharOption},
        {'-', kCharOption},
        {' ', kCharSeparator | kCharBlank},
        {'\r', kCharSeparator | kCharNewline},
        {'@', kCharKeyword | kCharOption},
        {0x7F, 0},
        {0xE0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.byte));
        // The full mask is compared, so a class too many fails as well as a class missing.
        EXPECT_EQ(GetCharacterClassTable()[c.byte], c.classes);
    }
}

// In the first row the twelve bytes up to and including the closing quote decode to A, the hex
// pairs 41 and 42, and a '<' that '%' keeps literal: four bytes and the terminator. In "<4G1>" the
// G breaks the pair; skipping it and joining 4 with 1 would give an 'A'.
TEST(DecodeQuotedString, EscapesHexAndNewlines) {
    struct Case {
        std::string text;
        std::string decoded;  // without terminator
        // Zero covers both an empty string and no string. The used count tells them apart: 2 for
        // the empty pair of quotes, 0 where no quote was found.
        size_t length;        // decoded length with terminator, 0 for none
        size_t used;
        char after;
    } cases[] = {
        {"\"A<41 42>%<\" x", "AAB<", 5, 12, ' '},
        {"no quote", "", 0, 0, '\0'},
        {"\"\"rest", "", 0, 2, 'r'},
        {"  \"a\r\nb\"", "ab", 3, 8, '\0'},
        {"\"<4G1>\"", "", 0, 7, '\0'},  // hex digits that do not pair are passed over
        {"\"<414\"z", "A", 2, 6, 'z'},   // a quote ends hex mode too
        {"\"<0D0A>\"", "\r\n", 3, 8, '\0'},
        {"\"x%", "x", 2, 3, '\0'},      // '%' at the end ends the string
        {"\"open", "open", 5, 5, '\0'}, // no closing quote: up to the end
        {"\"a<00>b\"", std::string("a\0b", 3), 4, 8, '\0'},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Decoding writes its result over the start of the buffer it reads, so each case works on
        // a copy and the trace keeps the original text.
        std::string text = c.text;
        // The start values 99 and '?' differ from the expected ones, so an output left unwritten
        // is noticed.
        size_t length = 99;
        size_t used = 99;
        char after = '?';
        DecodeQuotedString(text.data(), &length, &used, &after);
        EXPECT_EQ(length, c.length);
        EXPECT_EQ(used, c.used);
        EXPECT_EQ(after, c.after);
        // With length 0 there is no terminator to look at, and c.length - 1 would wrap around.
        if (c.length != 0) {
            EXPECT_EQ(text.substr(0, c.length - 1), c.decoded);
            EXPECT_EQ(text[c.length - 1], '\0');
        }
    }
}

// Bytes before the opening quote, here "x ", are passed over. Each call leaves the cursor after
// the closing quote, so repeated calls walk through the strings of one value.
TEST(ReadQuotedString, MovesPastTheStringOrStays) {
    TokenBuffer token{"x \"ab\" \"c\" tail"};
    char after = '?';
    EXPECT_EQ(ReadQuotedString(token, &after), "ab");
    EXPECT_EQ(after, ' ');
    EXPECT_EQ(ReadQuotedString(token, &after), "c");
    const size_t cursor = token.cursor;
    EXPECT_EQ(ReadQuotedString(token, &after), std::nullopt);
    // The failed call must not eat " tail", so that other readers can still take it.
    EXPECT_EQ(token.cursor, cursor);

    TokenBuffer wide{"\"TVK7K1us.DLL\""};
    // The wide form takes a null pointer when the caller has no use for the byte after the string.
    EXPECT_EQ(ReadQuotedStringWide(wide, nullptr), std::u16string(u"TVK7K1us.DLL"));
}

// Leading blanks and the '*' are skipped, and the terminator is consumed with its word: after
// "TPD_x" the next call starts behind the ':'.
TEST(ReadValueWord, WordsTerminatorsAndTheEnd) {
    TokenBuffer token{"  *TPD_x: IDList{ A4\n}"};
    char terminator = '?';
    EXPECT_STREQ(ReadValueWord(token, &terminator), "TPD_x");
    EXPECT_EQ(terminator, ':');
    EXPECT_STREQ(ReadValueWord(token, &terminator), "IDList");
    EXPECT_EQ(terminator, '{');
    EXPECT_STREQ(ReadValueWord(token, &terminator), "A4");
    EXPECT_EQ(terminator, '\n');
    // The '}' follows the newline directly, so the word is empty but not null. Only a null return
    // means the value is used up; a loop that stopped at an empty word would miss what follows a
    // brace.
    EXPECT_STREQ(ReadValueWord(token, &terminator), "");
    EXPECT_EQ(terminator, '}');
    EXPECT_EQ(ReadValueWord(token, &terminator), nullptr);
    EXPECT_EQ(terminator, '\0');
}

TEST(ReadValueNumber, NumbersAndTheFollowingByte) {
    TokenBuffer token{" 12 -7\"\n 5"};
    char next = '?';
    EXPECT_EQ(ReadValueNumber(token, &next), 12);
    EXPECT_EQ(next, ' ');
    EXPECT_EQ(ReadValueNumber(token, &next), -7);
    EXPECT_EQ(next, '"');
    // The cursor stays on the quote that ended -7. The caller has to step over it, after which the
    // newline and blank before the 5 are skipped.
    ++token.cursor;
    EXPECT_EQ(ReadValueNumber(token, &next), 5);
    EXPECT_EQ(next, '\0');
    // At the end the number is 0, the same as a written 0, so only the following byte '\0' hints
    // that nothing is left.
    EXPECT_EQ(ReadValueNumber(token, &next), 0);
    EXPECT_EQ(next, '\0');
}

// A number too large wraps instead of failing: 4294967297 is 2^32 + 1 and gives 1. The rule parser
// also skips letters, even between digits, so "a-1b2" is -12, while '=' and a blank end the
// number; otherwise "12=PaperA4" would read 124.
TEST(ParseNumbers, DecimalAndRuleNumbersNeverOverflow) {
    struct DecimalCase {
        const char* text;
        int32_t value;
        size_t used;
    } decimals[] = {
        {"123abc", 123, 3}, {"-45", -45, 3}, {"-", 0, 1}, {"", 0, 0}, {"x1", 0, 0},
        {"4294967297", 1, 10},                    // accumulated modulo 2^32
        {"99999999999999999999", 1661992959, 20},
        {"2147483648", INT32_MIN, 10},
    };
    for (const DecimalCase& c : decimals) {
        SCOPED_TRACE(c.text);
        size_t used = 99;
        EXPECT_EQ(ParseSignedDecimal(c.text, &used), c.value);
        EXPECT_EQ(used, c.used);
    }
    struct RuleCase {
        const char* text;
        int32_t value;
    } rules[] = {
        {"12=PaperA4", 12}, {"Judge7", 7}, {"JudgeA4", 4}, {"-5", -5}, {"a-1b2", -12},
        {"1 2", 1}, {"", 0}, {"4294967296", 0}, {"99999999999", 1215752191},
    };
    for (const RuleCase& c : rules) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ParseRuleNumber(c.text), c.value);
    }
}

// An empty text passes both tests, so a caller that needs at least one character has to check the
// length itself.
TEST(TextTests, DigitsAlphanumericsAndHexDigits) {
    EXPECT_TRUE(IsAllDigits(""));
    EXPECT_TRUE(IsAllDigits("0123"));
    EXPECT_FALSE(IsAllDigits("12a"));
    EXPECT_FALSE(IsAllDigits("-1"));
    EXPECT_TRUE(IsAllAlphanumeric(""));
    EXPECT_TRUE(IsAllAlphanumeric("aZ09"));
    EXPECT_FALSE(IsAllAlphanumeric("a_b"));
    // A byte above 0x7F counts as no letter here, even where a code page has one at that position.
    EXPECT_FALSE(IsAllAlphanumeric("\xE9"));
    EXPECT_EQ(HexDigitValue('0'), 0);
    EXPECT_EQ(HexDigitValue('9'), 9);
    EXPECT_EQ(HexDigitValue('a'), 10);
    EXPECT_EQ(HexDigitValue('F'), 15);
}

}  // namespace
}  // namespace tavl
