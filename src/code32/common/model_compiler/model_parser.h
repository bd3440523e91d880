// The line handlers of the model description compiler and the item helpers they share.
#pragma once

#include <cstdint>
#include <memory>

#include "common/model_compiler/model_lexer.h"
#include "common/model_compiler/parse_records.h"

namespace tavl {

// A line handler: true when the line was taken, false when it was refused (and skipped).
using DescriptionLineHandler = bool (*)(ParseState& state, LineTokens& tokens);

// Declarations: file version, DLL names, UI blocks and their value lines.
bool ParseFileVersionLine(ParseState& state, LineTokens& tokens);
bool ParseUIResDLLNameLine(ParseState& state, LineTokens& tokens);
bool ParseExcDepDLLNameLine(ParseState& state, LineTokens& tokens);
bool ParseOpenUILine(ParseState& state, LineTokens& tokens);
bool ParseCloseUILine(ParseState& state, LineTokens& tokens);
bool ParseOptionLine(ParseState& state, LineTokens& tokens);
bool ParseDefaultLine(ParseState& state, LineTokens& tokens);
bool ParseNumericValueLine(ParseState& state, LineTokens& tokens);
bool ParseStringValueLine(ParseState& state, LineTokens& tokens);
bool ParsePageValueLine(ParseState& state, LineTokens& tokens);
bool ParsePageMMValueLine(ParseState& state, LineTokens& tokens);
bool ParseSlotPaperLine(ParseState& state, LineTokens& tokens);
bool ParseOptionCommandLine(ParseState& state, LineTokens& tokens);
bool ParseDeviceFontsLine(ParseState& state, LineTokens& tokens);
bool ParseFontCartridgeLine(ParseState& state, LineTokens& tokens);
bool ParseTTFSLine(ParseState& state, LineTokens& tokens);
bool ParseCommandStringLine(ParseState& state, LineTokens& tokens);

// Rules and command groups.
bool ParseJudgeLine(ParseState& state, LineTokens& tokens);
bool ParseItemLine(ParseState& state, LineTokens& tokens);
bool ParseActionLine(ParseState& state, LineTokens& tokens);
bool ParseTransactLine(ParseState& state, LineTokens& tokens);
bool ParseAlertActionLine(ParseState& state, LineTokens& tokens);
bool ParseAlertLine(ParseState& state, LineTokens& tokens);
bool ParseExclusiveLine(ParseState& state, LineTokens& tokens);
bool ParseCommandGroupLine(ParseState& state, LineTokens& tokens);

// Appends an item to the state's item list and its indexes; returns the item.
ParsedItem* AppendParsedItem(ParseState& state, std::unique_ptr<ParsedItem> item);
// The first item with that option key (the base item), or null.
ParsedItem* FindParsedItem(uint16_t optionKey, ParseState& state);
// The first item with that option key and variant number, or null.
ParsedItem* FindParsedItemVariant(uint16_t optionKey, int16_t variant, ParseState& state);
// Appends option to the list unless an option with its value id is already there.
void AppendOptionNode(std::vector<ParsedOption>& list, ParsedOption option);
// The first option with that value id, or null.
ParsedOption* FindOptionNode(uint16_t valueId, std::vector<ParsedOption>& list);
// The kind a kind text gives (see the description language); for "Identity *<key name>" the
// shared item's option key is stored in item.variant.
uint16_t ParseItemKind(TokenBuffer& value, ParsedItem& item);
// The compiled default of an item while parsing: the value id at its default index, or its
// Boolean, Numeric or String default; 0 without item or value block.
uint32_t GetParsedItemDefault(uint16_t itemId, const ParseState& state);

}  // namespace tavl
