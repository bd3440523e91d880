// The lexer of the model description file: reading one statement line into its four tokens.
#include "common/model_compiler/model_lexer.h"

#include <new>

#include <utility>

#include "platform/base/kernel32.h"

namespace tavl {
namespace {

bool IsOfClass(uint8_t byte, uint8_t mask) { return (kCharacterClassTable[byte] & mask) != 0; }
bool IsNewline(uint8_t byte) { return IsOfClass(byte, kCharNewline); }
bool IsBlank(uint8_t byte) { return IsOfClass(byte, kCharBlank); }

// One line being read: the reader, the byte examined last and the outcome of the last read.
class LineScanner {
public:
    explicit LineScanner(DescriptionReader& reader) : reader_(reader) {}

    // Reads the next byte into current; false at the end of the data.
    bool Next() { return reader_.ReadByte(current_); }
    uint8_t Current() const { return current_; }

    // Appends the run of bytes of the class from the current byte on; the first byte outside the
    // class stays current. kLexBad for an empty run, kLexEnd when the data ended in the run.
    LexResult ReadRun(TokenBuffer& token, uint8_t mask) {
        if (!IsOfClass(current_, mask)) return kLexBad;
        token.text.push_back(static_cast<char>(current_));
        if (!AppendWhile(token, [mask](uint8_t byte) { return IsOfClass(byte, mask); })) return kLexEnd;
        return kLexReady;
    }
    // Skips blanks from the current byte on; false at the end of the data.
    bool SkipBlanks() {
        while (IsBlank(current_)) {
            if (!Next()) return false;
        }
        return true;
    }
    // Reads up to and including the next newline byte; false at the end of the data.
    bool SkipToLineEnd() {
        const uint8_t* bytes = reader_.Next();
        const size_t remaining = reader_.Remaining();
        size_t count = 0;
        while (count < remaining && !IsNewline(bytes[count])) ++count;
        reader_.Skip(count);
        return Next();
    }

    // Finds the first byte of a keyword: a '*' not followed by '%'. Other lines are passed over.
    LexResult FindKeywordStart() {
        for (;;) {
            if (!Next()) return kLexEnd;
            if (current_ == '*') {
                if (!Next()) return kLexEnd;
                if (current_ != '%') return kLexReady;
            } else if (IsNewline(current_)) {
                continue;
            }
            if (!SkipToLineEnd()) return kLexEnd;
        }
    }

    // Appends the value from the current byte to the first newline outside quotes, braces and
    // parentheses (that newline is consumed and not kept).
    LexResult ReadValue(TokenBuffer& value) {
        bool quoted = false;
        size_t parentheses = 0;
        size_t braces = 0;
        for (;; ) {
            const uint8_t byte = current_;
            if (IsNewline(byte) && !quoted && parentheses == 0 && braces == 0) return kLexReady;
            value.text.push_back(static_cast<char>(byte));
            if (!reader_.IsValueStop(byte)) {
                // A run of bytes that change no state is appended as it stands.
                if (!AppendWhile(value, [this](uint8_t next) { return !reader_.IsValueStop(next); })) return kLexEnd;
                continue;
            }
            if (reader_.IsLeadByte(byte)) {
                // The trail byte is taken as it is, whatever its value.
                if (!Next()) return kLexEnd;
                value.text.push_back(static_cast<char>(current_));
            } else if (quoted && byte == '%') {
                if (!Next()) return kLexEnd;
                if (IsNewline(current_)) return kLexBad;
                value.text.push_back(static_cast<char>(current_));
            } else if (byte == '"') {
                quoted = !quoted;
            } else if (byte == '(') {
                if (quoted) return kLexBad;
                ++parentheses;
            } else if (byte == ')') {
                if (quoted || parentheses == 0) return kLexBad;
                --parentheses;
            } else if (byte == '{') {
                if (quoted || parentheses != 0) return kLexBad;
                ++braces;
            } else if (byte == '}') {
                if (quoted || parentheses != 0 || braces == 0) return kLexBad;
                --braces;
            }
            if (!Next()) return kLexEnd;
        }
    }

private:
    // Appends the bytes after the current one while accept holds, then reads the first byte it
    // refuses into current; false (all bytes appended) when the data ends first.
    template <typename Accept>
    bool AppendWhile(TokenBuffer& token, Accept accept) {
        const uint8_t* bytes = reader_.Next();
        const size_t remaining = reader_.Remaining();
        size_t count = 0;
        while (count < remaining && accept(bytes[count])) ++count;
        token.text.append(reinterpret_cast<const char*>(bytes), count);
        reader_.Skip(count);
        return Next();
    }

    DescriptionReader& reader_;
    uint8_t current_ = 0;
};

LexResult ReadLine(LineTokens& tokens, LineScanner& scan) {
    LexResult result = scan.FindKeywordStart();
    if (result != kLexReady) return result;
    if ((result = scan.ReadRun(tokens.keyword, kCharKeyword)) != kLexReady) return result;
    if (IsNewline(scan.Current())) return kLexReady;  // keyword only

    if (!scan.SkipBlanks()) return kLexEnd;
    if (scan.Current() != ':') {
        if ((result = scan.ReadRun(tokens.option, kCharOption)) != kLexReady) return result;
        if (!scan.SkipBlanks()) return kLexEnd;
        if (scan.Current() != ':') {
            if ((result = scan.ReadRun(tokens.translation, kCharOption)) != kLexReady) return result;
            if (!scan.SkipBlanks()) return kLexEnd;
            if (scan.Current() != ':') return kLexBad;
        }
    }
    // The byte after ':', then the value from the first byte that is not a blank.
    if (!scan.Next() || !scan.SkipBlanks()) return kLexEnd;
    return scan.ReadValue(tokens.value);
}

}  // namespace

DescriptionReader::DescriptionReader(const void* data, size_t size)
    : cursor_(static_cast<const uint8_t*>(data)), remaining_(data != nullptr ? size : 0) {
    const UINT codePage = GetACP();
    for (size_t byte = 0x80; byte < valueStops_.size(); ++byte) {
        if (IsDBCSLeadByteEx(codePage, static_cast<BYTE>(byte)) != FALSE) valueStops_[byte] |= kLeadByte;
    }
    for (const char c : std::string_view("\n\r\"%(){}")) valueStops_[static_cast<unsigned char>(c)] |= kStructure;
}

DescriptionReader::DescriptionReader(MappedFile file) : DescriptionReader(file.Data(), file.Size()) {
    file_ = std::move(file);
}

std::unique_ptr<DescriptionReader> OpenDescriptionReader(const WCHAR* path) {
    MappedFile file;
    if (!MapFileForReading(path, file)) return nullptr;
    return std::unique_ptr<DescriptionReader>(new (std::nothrow) DescriptionReader(std::move(file)));
}

LexResult ReadDescriptionLine(LineTokens& tokens, DescriptionReader& reader) {
    tokens.Clear();
    LineScanner scan(reader);
    try {
        return ReadLine(tokens, scan);
    } catch (const std::bad_alloc&) {
        return kLexNoMemory;
    }
}

}  // namespace tavl
