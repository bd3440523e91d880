// The condition language of Judge lines: tokens, operators and compilation into a postfix ConditionCode.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "common/model_compiler/model_lexer.h"
#include "common/model_compiler/parse_records.h"

namespace tavl {

enum ExpressionTokenKind : int {
    kExpressionOther = 0,     // any other single character; empty at the end of the text
    kExpressionName = 1,      // a run of keyword characters
    kExpressionNumber = 2,    // digits not followed by a keyword character
    kExpressionOperator = 3,  // a run of = ! & | > <
    kExpressionBracket = 4,   // one of ( ) { }
};

// Parenthesised parts may nest this deep; deeper expressions are refused.
constexpr int kMaxExpressionDepth = 64;
// A Judge's code may hold this many entries, the copies of the Judges it names included; a longer
// code refuses its line while it is compiled. Real conditions hold tens of entries: the bound
// stops a chain of Judges that each name the one before twice from doubling the code per line.
constexpr size_t kMaxConditionEntries = 16384;
// The Judges of one compilation may hold this many entries in all (32 MB of code); a Judge line
// that would pass it is refused, so that many short lines naming large Judges stay bounded too.
constexpr size_t kMaxJudgeCodeEntries = size_t{8} << 20;

// Reads the next token at the value cursor (after blanks and newlines) into text.
ExpressionTokenKind ScanExpressionToken(TokenBuffer& token, std::string& text);
// The operator code of an operator text (== 1 ... <= 9); 0 for any other text.
uint16_t LookupOperator(const std::string& text);
// Compiles the expression at the value cursor (strictly left to right, parentheses group).
// Names resolve to option keys, then value names, then earlier named Judges (inlined). nullopt
// when a name is unknown, a parenthesis is unbalanced, nesting is too deep, the code would hold
// more than kMaxConditionEntries entries, or the code is invalid.
std::optional<ConditionCode> CompileExpression(const ParseState& state, TokenBuffer& token);
// True when the code is a well-formed postfix program ending with {3, 10} with one value left.
bool CheckConditionCode(const ConditionCode& code);
// Bytes of the code through its end entry (4 per entry).
size_t GetConditionCodeSize(const ConditionCode& code);

// Appends a Judge to the state's list and index.
void AppendJudge(ParseState& state, JudgeRecord judge);
// The first Judge with that number, or null.
const JudgeRecord* FindJudgeByNumber(const ParseState& state, uint32_t number);
// The Judge registered under that name on an earlier line, or null.
const JudgeRecord* FindJudgeByName(const ParseState& state, const char* name);

}  // namespace tavl
