// Scanning helpers the description line handlers use on a value token: words, numbers, quoted strings.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "common/model_compiler/model_lexer.h"
#include "common/model_compiler/parse_records.h"

namespace tavl {

// Skips blanks and newlines at the cursor, then one '*', and returns the word up to a separator,
// blank, newline or the end; null at the end of the text. The terminating byte is stored in
// *terminator and overwritten by 0 in place; the cursor moves past it (or stays at the end).
char* ReadValueWord(TokenBuffer& token, char* terminator);
// Skips blanks and newlines, then reads ParseSignedDecimal at the cursor and moves behind it; *next
// is the byte there (0 at the end of the text, where the result is 0).
int32_t ReadValueNumber(TokenBuffer& token, char* next);
// An optional '-' and decimal digits (none: 0); *used counts the '-' and the digits. The digits
// are accumulated modulo 2^32, so a long run never overflows.
int32_t ParseSignedDecimal(const char* text, size_t* used);
// Moves the cursor just past the next c; false (cursor at the end) when there is none.
bool SkipPastChar(TokenBuffer& token, char c);
// SkipPastChar unless the word read last already ended on c (its terminator).
bool SkipPastCharUnlessEnded(TokenBuffer& token, char terminator, char c);
// Skips blanks and newlines at the cursor; the byte there (0 at the end).
char SkipBlanksAndNewlines(TokenBuffer& token);

// Decodes, in place from text on, the first quoted string: newlines dropped, '%' escapes the next
// byte, <..> holds hex pairs. *length: decoded bytes plus the terminator (0 when none decoded);
// *used: bytes consumed through the closing quote; *after: the byte behind it.
void DecodeQuotedString(char* text, size_t* length, size_t* used, char* after);
// The quoted string at the cursor, decoded; the cursor moves past its closing quote. nullopt,
// cursor unchanged, when nothing was decoded. *after (when given) is the byte behind the string.
OptionalBytes ReadQuotedString(TokenBuffer& token, char* after);
// ReadQuotedString converted from the ANSI code page to UTF-16.
std::optional<std::u16string> ReadQuotedStringWide(TokenBuffer& token, char* after);

// Every decimal digit up to 0, a blank or '=' accumulated (modulo 2^32), other bytes passed over,
// negated when a '-' was seen: "12=PaperA4" gives 12, "Judge7" gives 7.
int32_t ParseRuleNumber(const char* text);
// '0'-'9' give 0-9, 'a'-'f' and 'A'-'F' 10-15.
int HexDigitValue(char c);
// True when every character is a decimal digit (the empty text too).
bool IsAllDigits(const char* text);
// True when every character is one of 0-9, A-Z, a-z (the empty text too).
bool IsAllAlphanumeric(const char* text);

}  // namespace tavl
