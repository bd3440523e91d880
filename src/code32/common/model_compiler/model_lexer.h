// The lexer of the model description file: character classes, the byte reader and the line tokens.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "common/model_compiler/model_description_mapping.h"
#include "platform/base/win_types.h"

namespace tavl {

// Character class bits of CharacterClassTable.
enum : uint8_t {
    kCharSeparator = 0x01,
    kCharKeyword = 0x02,
    kCharOption = 0x04,
    kCharBlank = 0x10,
    kCharNewline = 0x20,
    kCharHexLetter = 0x40,
    kCharDigit = 0x80,
};

constexpr std::array<uint8_t, 256> BuildCharacterClassTable() {
    std::array<uint8_t, 256> table{};
    for (const char c : std::string_view("\t\n\r \"#$%&'()*,./:;<=>?{|}")) {
        table[static_cast<unsigned char>(c)] |= kCharSeparator;
    }
    for (int c = 'A'; c <= 'Z'; ++c) table[c] |= kCharKeyword;
    for (int c = 'a'; c <= 'z'; ++c) table[c] |= kCharKeyword;
    for (int c = '0'; c <= '9'; ++c) table[c] |= kCharKeyword | kCharDigit;
    for (const char c : std::string_view("@/[\\]^_`")) table[static_cast<unsigned char>(c)] |= kCharKeyword;
    for (int c = '!'; c <= '~'; ++c) {
        if (c != '/' && c != ':') table[c] |= kCharOption;
    }
    table['\t'] |= kCharBlank;
    table[' '] |= kCharBlank;
    table['\n'] |= kCharNewline;
    table['\r'] |= kCharNewline;
    for (int c = 'A'; c <= 'F'; ++c) table[c] |= kCharHexLetter;
    for (int c = 'a'; c <= 'f'; ++c) table[c] |= kCharHexLetter;
    return table;
}

// The class bits of every byte value.
inline constexpr std::array<uint8_t, 256> kCharacterClassTable = BuildCharacterClassTable();
static_assert(kCharacterClassTable['A'] == (kCharKeyword | kCharOption | kCharHexLetter));
static_assert(kCharacterClassTable[':'] == kCharSeparator);
static_assert(kCharacterClassTable[0x80] == 0 && kCharacterClassTable[0x7F] == 0);

inline const std::array<uint8_t, 256>& GetCharacterClassTable() { return kCharacterClassTable; }
// True when byte c has any of the class bits in mask.
inline bool IsCharOfClass(char c, uint8_t mask) {
    return (kCharacterClassTable[static_cast<unsigned char>(c)] & mask) != 0;
}

// Results of reading a line or a token.
enum LexResult : int {
    kLexReady = 0,      // line ready
    kLexEnd = 1,        // end of data; the line being read is dropped
    kLexBad = 3,        // bad line (or an empty token run)
    kLexNoMemory = 4,   // out of memory
};

// Reads the bytes of a description file in order. Either owns a mapped view of the file (Open) or
// reads bytes the caller keeps alive (the memory constructor).
class DescriptionReader {
public:
    DescriptionReader(const void* data, size_t size);
    explicit DescriptionReader(MappedFile file);
    DescriptionReader(const DescriptionReader&) = delete;
    DescriptionReader& operator=(const DescriptionReader&) = delete;

    // Takes the next byte: false (and nothing stored) when no byte is left.
    bool ReadByte(uint8_t& byte) {
        if (remaining_ == 0) return false;
        byte = *cursor_++;
        --remaining_;
        return true;
    }
    // Bytes not yet read (tools report line numbers from it).
    size_t Remaining() const { return remaining_; }
    // The bytes not yet read, and passing over count of them (at most Remaining()).
    const uint8_t* Next() const { return cursor_; }
    void Skip(size_t count) {
        cursor_ += count;
        remaining_ -= count;
    }
    // True when byte starts a double-byte character of the machine's ANSI code page.
    bool IsLeadByte(uint8_t byte) const { return (valueStops_[byte] & kLeadByte) != 0; }
    // True when the value reader must look at byte on its own: a byte that may change the
    // quoting, parenthesis or brace state, end the value or start a double-byte character. Every
    // other byte is only appended.
    bool IsValueStop(uint8_t byte) const { return valueStops_[byte] != 0; }

private:
    MappedFile file_;  // the mapped file this reader owns; empty for caller's memory
    const uint8_t* cursor_;
    size_t remaining_;
    enum : uint8_t { kLeadByte = 1, kStructure = 2 };
    std::array<uint8_t, 256> valueStops_{};
};

// Maps the file at path for reading; null when it cannot be opened or mapped, or is empty.
std::unique_ptr<DescriptionReader> OpenDescriptionReader(const WCHAR* path);

// The text of one token; cursor is the value cursor the line handlers scan with. text never
// holds the terminator, but text.data()[text.size()] is always 0, so scans may stop at a zero byte.
struct TokenBuffer {
    std::string text;
    size_t cursor = 0;

    void Clear() {
        text.clear();
        cursor = 0;
    }
    // The byte at position i, 0 at and past the end.
    char At(size_t i) const { return i < text.size() ? text[i] : '\0'; }
    char Current() const { return At(cursor); }
    // The text from the cursor on (a zero-terminated view into the buffer).
    char* Rest() { return text.data() + (cursor < text.size() ? cursor : text.size()); }
};

// The four tokens of one statement line.
struct LineTokens {
    TokenBuffer keyword;
    TokenBuffer option;
    TokenBuffer translation;
    TokenBuffer value;

    void Clear() {
        keyword.Clear();
        option.Clear();
        translation.Clear();
        value.Clear();
    }
};

// Reads the next statement line into tokens (emptied first): kLexReady, kLexEnd, kLexBad or
// kLexNoMemory. Comment lines, empty lines and lines not starting with '*' are passed over. The
// four tokens keep their text as written; the value runs to the first newline outside double
// quotes, braces and parentheses.
LexResult ReadDescriptionLine(LineTokens& tokens, DescriptionReader& reader);

}  // namespace tavl
