// The keyword table of the model description language and the dispatch of one line to its handler.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

#include "common/model_compiler/model_lexer.h"
#include "common/model_compiler/model_parser.h"

namespace tavl {

struct KeywordRow {
    std::string_view keyword;
    DescriptionLineHandler handler;
};

// The rows in table order (FileVersion first, ExcDepDLLName last).
std::span<const KeywordRow> GetKeywordTable();

// Hands a line to its handler: an option or Default line of the open UI block, else the keyword's
// row (the row matched last is tried first). kLexReady when the line was taken, kLexBad when it
// was skipped (no row, or the handler refused it).
LexResult DispatchDescriptionLine(ParseState& state, LineTokens& tokens);

}  // namespace tavl
