// Description lines that declare items: FileVersion, DLL names, OpenUI blocks, option and Default lines, CloseUI.
#include <cstring>
#include <string>

#include "common/model_compiler/model_description_file.h"
#include "common/model_compiler/model_parser_helpers.h"
#include "common/model_compiler/model_parser_names.h"

namespace tavl {
namespace {

// Reads the kind word of a kind text: up to '|', a blank or the end.
std::string ReadKindWord(TokenBuffer& value) {
    std::string word;
    while (value.Current() != '\0' && value.Current() != '|' && !IsCharOfClass(value.Current(), kCharBlank)) {
        word.push_back(value.text[value.cursor++]);
    }
    return word;
}

void SkipBlanks(TokenBuffer& value) {
    while (IsCharOfClass(value.Current(), kCharBlank)) ++value.cursor;
}

uint16_t KindOfName(const std::string& word) {
    return static_cast<uint16_t>(LookupValueName(ItemKindNames(), word.c_str()));
}

// An option line of a list item: '*<keyword> <value name>: <quoted command>'.
void AddNamedOption(ParsedItem& item, LineTokens& tokens) {
    const std::optional<uint16_t> valueId = FindValueId(tokens.option.text.c_str());
    if (!valueId) return;
    ParsedOption option;
    option.valueId = *valueId;
    if (!tokens.value.text.empty()) option.command = ReadQuotedString(tokens.value, nullptr);
    AppendOptionNode(item.values->options, std::move(option));
}

// An option line of a Boolean item: the True or the False command.
void SetBooleanCommand(ParsedItem& item, LineTokens& tokens) {
    if (!item.values->boolean) item.values->boolean.emplace();
    if (tokens.value.text.empty()) return;
    OptionalBytes command = ReadQuotedString(tokens.value, nullptr);
    if (LookupBooleanName(tokens.option.text.c_str()) == 1) {
        item.values->boolean->trueCommand = std::move(command);
    } else {
        item.values->boolean->falseCommand = std::move(command);
    }
}

// An option list line of a list item: '*<keyword>: IDList { <name> {<name> "<command>"} ... }'.
void AddOptionList(ParsedItem& item, TokenBuffer& value) {
    char terminator = '\0';
    const char* first = ReadValueWord(value, &terminator);
    if (first == nullptr || std::strcmp(first, "IDList") != 0 || terminator == '\0') return;
    if (!SkipPastCharUnlessEnded(value, terminator, '{')) return;

    for (;;) {
        const char next = SkipBlanksAndNewlines(value);
        if (next == '\0' || next == '}') return;
        const bool braced = next == '{';
        if (braced) ++value.cursor;
        const char* word = ReadValueWord(value, &terminator);
        if (word == nullptr) return;
        const std::optional<uint16_t> valueId = FindValueId(word);
        if (!valueId) return;
        ParsedOption option;
        option.valueId = *valueId;
        bool closed = !braced || terminator == '}';
        if (braced && !closed && terminator != '\0') {
            RestoreQuoteTerminator(value, terminator);
            char after = '\0';
            option.command = ReadQuotedString(value, &after);
            if (SkipBlanksAndNewlines(value) == '}') {
                ++value.cursor;
                closed = true;
            }
        }
        AppendOptionNode(item.values->options, std::move(option));
        // A plain name that ended on '}' ended the list as well.
        if (!closed || (!braced && terminator == '}')) return;
    }
}

uint32_t VariantKey(uint16_t optionKey, int16_t variant) {
    return uint32_t{optionKey} << 16 | static_cast<uint16_t>(variant);
}

template <typename Map, typename Key>
ParsedItem* FindIndexed(const Map& map, Key key) {
    const auto found = map.find(key);
    return found != map.end() ? found->second : nullptr;
}

}  // namespace

ParsedItem* AppendParsedItem(ParseState& state, std::unique_ptr<ParsedItem> item) {
    ParsedItem* appended = item.get();
    state.items.push_back(std::move(item));
    state.firstItemOfKey.emplace(appended->optionKey, appended);
    state.firstItemOfVariant.emplace(VariantKey(appended->optionKey, appended->variant), appended);
    state.firstItemOfId.emplace(appended->itemId, appended);
    return appended;
}

ParsedItem* FindParsedItem(uint16_t optionKey, ParseState& state) {
    return FindIndexed(state.firstItemOfKey, optionKey);
}

ParsedItem* FindParsedItemVariant(uint16_t optionKey, int16_t variant, ParseState& state) {
    return FindIndexed(state.firstItemOfVariant, VariantKey(optionKey, variant));
}

void AppendOptionNode(std::vector<ParsedOption>& list, ParsedOption option) {
    if (FindOptionNode(option.valueId, list) != nullptr) return;
    list.push_back(std::move(option));
}

ParsedOption* FindOptionNode(uint16_t valueId, std::vector<ParsedOption>& list) {
    for (ParsedOption& option : list) {
        if (option.valueId == valueId) return &option;
    }
    return nullptr;
}

uint16_t ParseItemKind(TokenBuffer& value, ParsedItem& item) {
    value.cursor = 0;
    const std::string word = ReadKindWord(value);
    const uint16_t kind = KindOfName(word);
    if (value.Current() == '\0') return kind;
    if (kind == image::kind::kIdentity) {
        SkipBlanks(value);
        if (value.Current() == '*') {
            ++value.cursor;
            std::string name;
            while (value.Current() != '\0' && !IsCharOfClass(value.Current(), kCharBlank)) {
                name.push_back(value.text[value.cursor++]);
            }
            if (const OptionKeyEntry* shared = FindOptionKeyByName(name.c_str())) {
                item.variant = static_cast<int16_t>(shared->optionKey);
            }
        }
        return image::kind::kIdentity;
    }
    if (!SkipPastChar(value, '|')) return kind;
    SkipBlanks(value);
    std::string second;
    while (value.Current() != '\0' && !IsCharOfClass(value.Current(), kCharBlank)) {
        second.push_back(value.text[value.cursor++]);
    }
    return static_cast<uint16_t>(kind | KindOfName(second));
}

uint32_t GetParsedItemDefault(uint16_t itemId, const ParseState& state) {
    const ParsedItem* item = nullptr;
    if (HasItemSlot(itemId)) {
        const auto slot = state.itemSlots.find(itemId);
        if (slot != state.itemSlots.end()) item = slot->second;
    } else {
        item = FindIndexed(state.firstItemOfId, itemId);
    }
    if (item == nullptr || item->values == nullptr) return 0;
    const ParsedValueBlock& values = *item->values;
    switch (item->kind & 0xFF) {
        case image::kind::kPickOne:
            return item->defaultIndex < values.options.size() ? values.options[item->defaultIndex].valueId : 0;
        case image::kind::kBoolean: return values.boolean ? values.boolean->defaultValue : 0;
        case image::kind::kNumeric: return values.numeric ? values.numeric->defaultValue : 0;
        case image::kind::kString: return values.string ? values.string->defaultValueId : 0;
        default: return 0;
    }
}

bool ParseFileVersionLine(ParseState& state, LineTokens& tokens) {
    char16_t version[image::header::kFileVersionChars] = {};
    ConvertFileVersionText(tokens.value.text.c_str(), version);
    image::PutFileVersion(image::MutableBytes(state.header.data(), state.header.size()), version);
    return true;
}

bool ParseUIResDLLNameLine(ParseState& state, LineTokens& tokens) {
    tokens.value.cursor = 0;
    state.uiResDllName = ReadQuotedStringWide(tokens.value, nullptr);
    return true;
}

bool ParseExcDepDLLNameLine(ParseState& state, LineTokens& tokens) {
    tokens.value.cursor = 0;
    state.excDepDllName = ReadQuotedStringWide(tokens.value, nullptr);
    return true;
}

bool ParseOpenUILine(ParseState& state, LineTokens& tokens) {
    const std::string& word = tokens.option.text;
    if (state.openUiKeyword || word.size() < 2 || word[0] != '*') return false;
    const OptionKeyEntry* key = FindOptionKeyByName(word.c_str() + 1);
    if (key == nullptr) return false;

    auto item = std::make_unique<ParsedItem>();
    ParsedItem* base = tokens.translation.text.empty() ? nullptr : FindParsedItem(key->optionKey, state);
    if (base != nullptr) {
        // A variant: its own copy of the base item's fields and command pair, sharing its values.
        const int32_t variant = ParseSignedDecimal(tokens.translation.text.c_str(), nullptr);
        // Variant 0 would be taken for the base item itself; out-of-range numbers would alias.
        if (variant == 0 || variant < INT16_MIN || variant > INT16_MAX) return false;
        *item = *base;
        item->variant = static_cast<int16_t>(variant);
        item->defaultTakenOver = true;
    } else {
        item->optionKey = key->optionKey;
        item->itemId = key->settingId;
        item->kind = ParseItemKind(tokens.value, *item);
        item->values = std::make_shared<ParsedValueBlock>();
        if (item->kind == image::kind::kIdentity && item->variant != 0) {
            if (ParsedItem* shared = FindParsedItem(static_cast<uint16_t>(item->variant), state)) {
                item->kind = static_cast<uint16_t>(item->kind | shared->kind);
                item->defaultIndex = shared->defaultIndex;
                item->defaultTakenOver = true;
                item->values = shared->values;
            }
        }
        if (HasItemSlot(item->itemId)) state.itemSlots[item->itemId] = item.get();
    }
    state.openUiKeyword = word.substr(1);
    state.openOptionKey = item->optionKey;
    state.openVariant = item->variant;
    AppendParsedItem(state, std::move(item));
    return true;
}

bool ParseOptionLine(ParseState& state, LineTokens& tokens) {
    ParsedItem* item = OpenItem(state);
    if (item == nullptr) return true;
    tokens.value.cursor = 0;
    if (tokens.option.text.empty()) {
        // An option list; it changes list items only, so other value blocks keep their form.
        if (IsListKind(item->kind)) AddOptionList(*item, tokens.value);
    } else if (IsListKind(item->kind)) {
        AddNamedOption(*item, tokens);
    } else if ((item->kind & image::kind::kBoolean) != 0) {
        SetBooleanCommand(*item, tokens);
    }
    return true;
}

bool ParseDefaultLine(ParseState& state, LineTokens& tokens) {
    ParsedItem* item = ExactOpenItem(state);
    if (item == nullptr) return true;
    std::string word = tokens.value.text;
    const size_t blank = word.find_first_of(" \t");
    if (blank != std::string::npos) word.resize(blank);
    const std::optional<uint16_t> valueId = FindValueId(word.c_str());
    if (IsSingleDefaultKind(item->kind)) {
        if (valueId) {
            item->defaultIndex = *valueId;
            item->defaultTakenOver = false;
        }
    } else if ((item->kind & image::kind::kBoolean) != 0) {
        if (!item->values->boolean) item->values->boolean.emplace();
        item->values->boolean->defaultValue = LookupBooleanName(word.c_str());
    } else if ((item->kind & image::kind::kString) != 0 && valueId) {
        if (!item->values->string) item->values->string.emplace();
        item->values->string->defaultValueId = *valueId;
    }
    return true;
}

bool ParseCloseUILine(ParseState& state, LineTokens&) {
    ParsedItem* item = ExactOpenItem(state);
    if (item != nullptr && IsSingleDefaultKind(item->kind)) {
        const std::vector<ParsedOption>& options = item->values->options;
        if (item->defaultTakenOver) {
            // A variant or Identity item without a default of its own keeps the index it took over
            // from the item it copies: read as a value id, it could name another option.
            if (item->defaultIndex >= options.size()) item->defaultIndex = 0;
        } else {
            size_t index = 0;
            while (index < options.size() && options[index].valueId != item->defaultIndex) ++index;
            item->defaultIndex = static_cast<uint16_t>(index < options.size() ? index : 0);
        }
        item->defaultTakenOver = false;
    }
    state.openUiKeyword.reset();
    state.openOptionKey = 0;
    state.openVariant = 0;
    state.lastKeywordRow = 0;
    return true;
}

}  // namespace tavl
