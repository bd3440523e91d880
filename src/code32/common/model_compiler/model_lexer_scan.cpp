// Scanning helpers over a value token: words, numbers, quoted strings and rule numbers.
#include "common/model_compiler/model_lexer_scan.h"


#include "common/base/text_convert.h"

namespace tavl {
namespace {

bool IsHexDigit(char c) { return IsCharOfClass(c, kCharDigit | kCharHexLetter); }
bool IsBlankOrNewline(char c) { return IsCharOfClass(c, kCharBlank | kCharNewline); }

}  // namespace

char SkipBlanksAndNewlines(TokenBuffer& token) {
    while (IsBlankOrNewline(token.Current())) ++token.cursor;
    return token.Current();
}

char* ReadValueWord(TokenBuffer& token, char* terminator) {
    if (SkipBlanksAndNewlines(token) == '\0') {
        *terminator = '\0';
        return nullptr;
    }
    if (token.Current() == '*') ++token.cursor;
    char* word = token.Rest();
    size_t length = 0;
    while (word[length] != '\0' && !IsCharOfClass(word[length], kCharSeparator | kCharBlank | kCharNewline)) {
        ++length;
    }
    *terminator = word[length];
    token.cursor += length;
    if (word[length] != '\0') {
        word[length] = '\0';
        ++token.cursor;
    }
    return word;
}

int32_t ParseSignedDecimal(const char* text, size_t* used) {
    size_t position = 0;
    const bool negative = text[0] == '-';
    if (negative) ++position;
    uint32_t value = 0;
    while (IsCharOfClass(text[position], kCharDigit)) {
        value = value * 10u + static_cast<uint32_t>(text[position] - '0');
        ++position;
    }
    if (used != nullptr) *used = position;
    return static_cast<int32_t>(negative ? 0u - value : value);
}

int32_t ReadValueNumber(TokenBuffer& token, char* next) {
    if (SkipBlanksAndNewlines(token) == '\0') {
        *next = '\0';
        return 0;
    }
    size_t used = 0;
    const int32_t value = ParseSignedDecimal(token.Rest(), &used);
    token.cursor += used;
    *next = token.Current();
    return value;
}

bool SkipPastChar(TokenBuffer& token, char c) {
    while (token.Current() != '\0') {
        if (token.text[token.cursor++] == c) return true;
    }
    token.cursor = token.text.size();
    return false;
}

bool SkipPastCharUnlessEnded(TokenBuffer& token, char terminator, char c) {
    return terminator == c || SkipPastChar(token, c);
}

void DecodeQuotedString(char* text, size_t* length, size_t* used, char* after) {
    *length = 0;
    *used = 0;
    *after = '\0';
    size_t read = 0;
    while (text[read] != '\0' && text[read] != '"') ++read;
    if (text[read] == '\0') return;
    ++read;

    // Every decoded byte consumes at least one byte behind the opening quote, so the decoded bytes
    // are written in place behind the bytes still to be read, and their terminator fits as well.
    size_t decoded = 0;
    bool hex = false;
    while (text[read] != '\0') {
        const char c = text[read];
        if (c == '"') {
            ++read;
            break;
        }
        if (IsCharOfClass(c, kCharNewline)) {
            ++read;
        } else if (hex) {
            if (c == '>') {
                hex = false;
                ++read;
            } else if (IsHexDigit(c) && IsHexDigit(text[read + 1])) {
                text[decoded++] = static_cast<char>(HexDigitValue(c) * 16 + HexDigitValue(text[read + 1]));
                read += 2;
            } else {
                ++read;
            }
        } else if (c == '<') {
            hex = true;
            ++read;
        } else if (c == '%') {
            if (text[read + 1] == '\0') {
                ++read;
                break;
            }
            text[decoded++] = text[read + 1];
            read += 2;
        } else {
            text[decoded++] = c;
            ++read;
        }
    }
    *used = read;
    *after = text[read];
    if (decoded == 0) return;
    text[decoded] = '\0';
    *length = decoded + 1;
}

OptionalBytes ReadQuotedString(TokenBuffer& token, char* after) {
    size_t length = 0;
    size_t used = 0;
    char behind = '\0';
    char* text = token.Rest();
    DecodeQuotedString(text, &length, &used, &behind);
    if (after != nullptr) *after = length != 0 ? behind : token.Current();
    if (length == 0) return std::nullopt;
    token.cursor += used;
    return ByteString(text, length - 1);
}

std::optional<std::u16string> ReadQuotedStringWide(TokenBuffer& token, char* after) {
    OptionalBytes bytes = ReadQuotedString(token, after);
    if (!bytes) return std::nullopt;
    std::u16string wide(bytes->size() + 1, u'\0');
    CopyAnsiToWide(wide.data(), bytes->c_str(), static_cast<int>(wide.size()));
    wide.resize(std::char_traits<char16_t>::length(wide.c_str()));
    return wide;
}

int32_t ParseRuleNumber(const char* text) {
    uint32_t value = 0;
    bool negative = false;
    for (; *text != '\0' && *text != '=' && !IsCharOfClass(*text, kCharBlank); ++text) {
        if (IsCharOfClass(*text, kCharDigit)) {
            value = value * 10u + static_cast<uint32_t>(*text - '0');
        } else if (*text == '-') {
            negative = true;
        }
    }
    return static_cast<int32_t>(negative ? 0u - value : value);
}

int HexDigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return 0;
}

bool IsAllDigits(const char* text) {
    for (; *text != '\0'; ++text) {
        if (!IsCharOfClass(*text, kCharDigit)) return false;
    }
    return true;
}

bool IsAllAlphanumeric(const char* text) {
    for (; *text != '\0'; ++text) {
        const char c = *text;
        if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return false;
    }
    return true;
}

}  // namespace tavl
