// Helpers shared by the description line handlers: the open item, words and value names.
#pragma once

#include <cstdint>

#include "common/model_compiler/model_lexer_scan.h"
#include "common/model_compiler/model_parser.h"
#include "common/model_tables/option_lookup.h"

namespace tavl {

// The open item: the first item with the open option key (the base item), or null.
inline ParsedItem* OpenItem(ParseState& state) {
    return state.openOptionKey != 0 ? FindParsedItem(state.openOptionKey, state) : nullptr;
}
// The exact open item: the item with the open option key and variant, or null.
inline ParsedItem* ExactOpenItem(ParseState& state) {
    return state.openOptionKey != 0 ? FindParsedItemVariant(state.openOptionKey, state.openVariant, state) : nullptr;
}

// The value id of a value name, or nullopt when the name is not one.
inline std::optional<uint16_t> FindValueId(const char* name) {
    const OptionValueEntry* entry = FindOptionValueByName(name);
    return entry != nullptr ? std::optional<uint16_t>(entry->optionValue) : std::nullopt;
}

// The low byte kinds that decide what an item's value lines may change.
inline bool IsListKind(uint16_t kind) { return (kind & (image::kind::kPickOne | image::kind::kPickMany)) != 0; }
inline bool IsSingleDefaultKind(uint16_t kind) { return (kind & image::kind::kPickOne) != 0; }

// Puts back a double quote that ended the word read last, so that the quoted string that starts
// with it can be read. (The word read before keeps its own terminator: the word is copied first.)
inline void RestoreQuoteTerminator(TokenBuffer& token, char terminator) {
    if (terminator == '"' && token.cursor > 0) token.text[--token.cursor] = '"';
}

// An option of the open item's list named by a value name (the translation word of a value
// line), or null.
inline ParsedOption* FindNamedOption(ParsedItem& item, const char* valueName) {
    const std::optional<uint16_t> valueId = FindValueId(valueName);
    return valueId ? FindOptionNode(*valueId, item.values->options) : nullptr;
}

}  // namespace tavl
