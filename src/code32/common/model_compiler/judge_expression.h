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

// Reads the next token at the value cursor (after blanks and newlines) into text.
ExpressionTokenKind ScanExpressionToken(TokenBuffer& token, std::string& text);
// The operator code of an operator text (== 1 ... <= 9); 0 for any other text.
uint16_t LookupOperator(const std::string& text);
// Compiles the expression at the value cursor (strictly left to right, parentheses group).
// Names resolve to option keys, then value names, then earlier named Judges (inlined). nullopt
// when a name is unknown, a parenthesis is unbalanced, nesting is too deep, or the code is invalid.
std::optional<ConditionCode> CompileExpression(const ParseState& state, TokenBuffer& token);
// True when the code is a well-formed postfix program ending with {3, 10} with one value left.
bool CheckConditionCode(const ConditionCode& code);
// Bytes of the code through its end entry (4 per entry).
size_t GetConditionCodeSize(const ConditionCode& code);

// The first Judge with that number, or null.
const JudgeRecord* FindJudgeByNumber(const ParseState& state, uint32_t number);
// The Judge registered under that name on an earlier line, or null.
const JudgeRecord* FindJudgeByName(const ParseState& state, const char* name);

}  // namespace tavl
