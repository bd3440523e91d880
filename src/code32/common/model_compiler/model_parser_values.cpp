// Description lines that give an open item its values, and the font lists and command strings.
#include <algorithm>
#include <array>
#include <cstring>
#include <string>

#include "common/model_compiler/model_parser_helpers.h"
#include "common/model_compiler/model_parser_names.h"

namespace tavl {
namespace {

// Reads up to N numbers in order; reading stops after a number followed by the end of the text or
// a double quote. Numbers not read stay 0.
template <size_t N>
std::array<uint32_t, N> ReadQuotedNumbers(TokenBuffer& value) {
    std::array<uint32_t, N> numbers{};
    for (uint32_t& number : numbers) {
        char next = '\0';
        number = static_cast<uint32_t>(ReadValueNumber(value, &next));
        if (next == '\0' || next == '"') break;
    }
    return numbers;
}

// Reads the word "IDList" and moves past the '{' that opens the list; false when the value is
// not such a list.
bool OpenIdList(TokenBuffer& value) {
    value.cursor = 0;
    char terminator = '\0';
    const char* word = ReadValueWord(value, &terminator);
    if (word == nullptr || std::strcmp(word, "IDList") != 0 || terminator == '\0') return false;
    return SkipPastCharUnlessEnded(value, terminator, '{');
}

// Opens the next '{' group of an IDList; false at the '}' that ends the list or the end.
bool OpenGroup(TokenBuffer& value) {
    if (SkipBlanksAndNewlines(value) != '{') return false;
    ++value.cursor;
    return true;
}

// Reads the groups '{ "<name>" <id> }' of a font list.
std::vector<ParsedFontRecord> ParseFontIdList(TokenBuffer& value) {
    std::vector<ParsedFontRecord> fonts;
    if (!OpenIdList(value)) return fonts;
    while (OpenGroup(value)) {
        char after = '\0';
        OptionalBytes name = ReadQuotedString(value, &after);
        if (!name) break;
        ParsedFontRecord font;
        font.name = std::move(*name);
        if (after != '\0') {
            char next = '\0';
            font.id = static_cast<uint32_t>(ReadValueNumber(value, &next));
        }
        fonts.push_back(std::move(font));
        if (!SkipPastChar(value, '}')) break;
    }
    return fonts;
}

// The option that a value line names by its translation word; null when the line lacks the open
// item, the translation or a value, or the option does not exist.
ParsedOption* NamedOptionOfLine(ParseState& state, LineTokens& tokens) {
    ParsedItem* item = OpenItem(state);
    if (item == nullptr || tokens.translation.text.empty() || tokens.value.text.empty()) return nullptr;
    tokens.value.cursor = 0;
    return FindNamedOption(*item, tokens.translation.text.c_str());
}

// Reads the optional condition and the numbers of a PageValue line; false drops the record.
bool ReadPageArea(TokenBuffer& value, ParsedPageArea& area) {
    char terminator = '\0';
    const char* first = ReadValueWord(value, &terminator);
    if (first == nullptr) return false;
    if (const std::optional<uint16_t> id = FindValueId(first)) {
        area.firstValue = *id;
    } else {
        const int32_t number = ParseSignedDecimal(first, nullptr);
        if (number == 0) return false;
        area.firstValue = static_cast<uint16_t>(number);
    }
    const char* second = ReadValueWord(value, &terminator);
    const std::optional<uint16_t> secondId = FindValueId(second);
    if (!secondId) return false;
    area.secondValue = *secondId;

    bool quoteTaken = terminator == '"';
    if (!quoteTaken) {
        while (IsCharOfClass(value.Current(), kCharBlank)) ++value.cursor;
    }
    if (!quoteTaken && value.Current() != '"') {
        const OptionKeyEntry* key = FindOptionKeyByName(ReadValueWord(value, &terminator));
        if (key == nullptr) return false;
        area.conditionKey = key->optionKey;
        const char* condition = ReadValueWord(value, &terminator);
        if (condition == nullptr) return false;
        const std::optional<uint16_t> conditionId = FindValueId(condition);
        area.conditionValue = conditionId ? *conditionId : static_cast<uint16_t>(LookupBooleanName(condition));
        quoteTaken = terminator == '"';
    }
    if (!quoteTaken && !SkipPastChar(value, '"')) return true;
    const std::array<uint32_t, 6> numbers = ReadQuotedNumbers<6>(value);
    std::copy(numbers.begin(), numbers.begin() + 4, area.area.begin());
    std::copy(numbers.begin() + 4, numbers.end(), area.further.begin());
    return true;
}

}  // namespace

bool ParseNumericValueLine(ParseState& state, LineTokens& tokens) {
    ParsedItem* item = OpenItem(state);
    TokenBuffer& value = tokens.value;
    if (item == nullptr || value.text.empty()) return true;
    ParsedNumericBlock& block = item->values->numeric.emplace();
    value.cursor = 0;
    while (IsCharOfClass(value.Current(), kCharBlank)) ++value.cursor;
    const bool quoted = value.Current() == '"';
    char terminator = '\0';
    if (!quoted) {
        const char* word = ReadValueWord(value, &terminator);
        block.unitLabel = static_cast<uint16_t>(word != nullptr ? ParseSignedDecimal(word, nullptr) : 0);
    }
    if (!SkipPastCharUnlessEnded(value, terminator, '"') && !quoted) return true;
    const std::array<uint32_t, 8> numbers = ReadQuotedNumbers<8>(value);
    block.editWidth = static_cast<uint16_t>(numbers[0]);
    block.defaultValue = numbers[1];
    block.minimum = numbers[2];
    block.maximum = numbers[3];
    block.scale = static_cast<uint16_t>(numbers[4]);
    for (size_t i = 0; i < block.further.size(); ++i) block.further[i] = static_cast<uint16_t>(numbers[5 + i]);
    return true;
}

bool ParseStringValueLine(ParseState& state, LineTokens& tokens) {
    ParsedItem* item = OpenItem(state);
    TokenBuffer& value = tokens.value;
    if (item == nullptr || value.text.empty()) return true;
    if (!item->values->string) item->values->string.emplace();
    ParsedStringBlock& block = *item->values->string;
    block.maxLength = 0;
    block.characterSet = 0;
    block.display = 0;
    value.cursor = 0;
    char next = '\0';
    block.maxLength = static_cast<uint16_t>(ReadValueNumber(value, &next));
    if (next == '\0') return true;
    char terminator = '\0';
    block.characterSet = static_cast<uint16_t>(LookupValueName(CharacterSetNames(), ReadValueWord(value, &terminator)));
    if (terminator == '\0' && value.Current() == '\0') return true;
    if (!SkipPastCharUnlessEnded(value, terminator, '|')) return true;
    block.display = static_cast<uint16_t>(LookupValueName(DisplayBitNames(), ReadValueWord(value, &terminator)));
    return true;
}

bool ParsePageMMValueLine(ParseState& state, LineTokens& tokens) {
    ParsedOption* option = NamedOptionOfLine(state, tokens);
    if (option == nullptr || !SkipPastChar(tokens.value, '"')) return true;
    char next = '\0';
    option->width = static_cast<uint32_t>(ReadValueNumber(tokens.value, &next));
    if (next != '\0' && next != '"') option->height = static_cast<uint32_t>(ReadValueNumber(tokens.value, &next));
    return true;
}

bool ParsePageValueLine(ParseState& state, LineTokens& tokens) {
    ParsedOption* option = NamedOptionOfLine(state, tokens);
    if (option == nullptr) return true;
    ParsedPageArea area;
    if (ReadPageArea(tokens.value, area)) option->areas.push_back(area);
    return true;
}

bool ParseSlotPaperLine(ParseState& state, LineTokens& tokens) {
    ParsedOption* option = NamedOptionOfLine(state, tokens);
    TokenBuffer& value = tokens.value;
    if (option == nullptr || !SkipPastChar(value, '{')) return true;
    std::vector<uint16_t> papers;
    for (;;) {
        const char next = SkipBlanksAndNewlines(value);
        if (next == '\0' || next == '}') break;
        char terminator = '\0';
        const std::optional<uint16_t> id = FindValueId(ReadValueWord(value, &terminator));
        if (!id) return true;  // a word that is no value name leaves the option unchanged
        papers.push_back(*id);
        if (terminator == '}') break;
    }
    option->papers = std::move(papers);
    return true;
}

bool ParseTTFSLine(ParseState& state, LineTokens& tokens) {
    ParsedOption* option = NamedOptionOfLine(state, tokens);
    TokenBuffer& value = tokens.value;
    if (option == nullptr || !OpenIdList(value)) return true;
    std::vector<ParsedFontPair> pairs;
    while (OpenGroup(value)) {
        char after = '\0';
        OptionalBytes first = ReadQuotedString(value, &after);
        if (!first || after == '\0') break;
        OptionalBytes second = ReadQuotedString(value, &after);
        if (!second) break;
        pairs.push_back(ParsedFontPair{std::move(*first), std::move(*second)});
        if (!SkipPastChar(value, '}')) break;
    }
    option->pairs = std::move(pairs);
    return true;
}

bool ParseOptionCommandLine(ParseState& state, LineTokens& tokens) {
    ParsedItem* item = ExactOpenItem(state);
    TokenBuffer& value = tokens.value;
    if (item == nullptr || value.text.find('{') == std::string::npos) return true;
    value.cursor = 0;
    ParsedCommandPair pair;
    char after = '\0';
    pair.first = ReadQuotedString(value, &after);
    if (pair.first && after != '\0') pair.second = ReadQuotedString(value, &after);
    item->commands = std::move(pair);
    return true;
}

bool ParseDeviceFontsLine(ParseState& state, LineTokens& tokens) {
    state.deviceFonts = ParseFontIdList(tokens.value);
    return true;
}

bool ParseFontCartridgeLine(ParseState& state, LineTokens& tokens) {
    state.cartridgeFonts = ParseFontIdList(tokens.value);
    return true;
}

bool ParseCommandStringLine(ParseState& state, LineTokens& tokens) {
    tokens.value.cursor = 0;
    OptionalBytes data = ReadQuotedString(tokens.value, nullptr);
    if (!data) return false;
    CommandStringRecord record;
    record.number = static_cast<uint32_t>(ParseRuleNumber(tokens.option.text.c_str()));
    record.length = static_cast<uint32_t>(std::strlen(data->c_str()) + 1);
    record.data = std::move(*data);
    state.commandStrings.push_back(std::move(record));
    return true;
}

}  // namespace tavl
