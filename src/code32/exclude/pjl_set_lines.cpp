// Reading and writing "@PJL SET" lines.
#include "exclude/pjl_set_lines.h"

namespace tavl::exc {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsControl(char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; }
bool EndsToken(char c) { return IsBlank(c) || c == '\r' || c == '\n' || c == '\0'; }

class Cursor {
public:
    explicit Cursor(std::string_view text) : text_(text) {}
    void SkipBlanks() {
        while (at_ < text_.size() && IsBlank(text_[at_])) ++at_;
    }
    bool AtEnd() const { return at_ >= text_.size() || text_[at_] == '\0'; }
    bool Expect(std::string_view word) {
        if (text_.substr(at_, word.size()) != word) return false;
        at_ += word.size();
        return true;
    }
    // A token up to the next blank, CR, LF or NUL (possibly empty), of any length; false when it
    // holds a control byte, which could end or break the line it is written back into. With quoted,
    // a double quote whose closing quote follows on the line keeps the blanks between the two in
    // the token ("a name with blanks" is one value).
    bool Token(std::string_view& token, bool quoted) {
        const size_t start = at_;
        while (at_ < text_.size() && !EndsToken(text_[at_])) {
            if (IsControl(text_[at_])) return false;
            if (quoted && text_[at_] == '"') at_ = ClosingQuote();
            ++at_;
        }
        token = text_.substr(start, at_ - start);
        return true;
    }
    size_t Position() const { return at_; }

private:
    // The position of the quote that closes the one at the cursor, when only printable bytes and
    // blanks stand between them; else the cursor's own position, the quote being an ordinary byte.
    // A quote left open has no quote after it before the line's end (the search would have found
    // it), so each byte of a line is searched at most once.
    size_t ClosingQuote() const {
        for (size_t at = at_ + 1; at < text_.size(); ++at) {
            if (text_[at] == '"') return at;
            if (IsControl(text_[at]) && text_[at] != '\t') return at_;
        }
        return at_;
    }

    std::string_view text_;
    size_t at_ = 0;
};

}  // namespace

int64_t ParsePjlSetLine(std::string_view text, PjlSetLine& line) {
    Cursor cursor(text);
    cursor.SkipBlanks();
    if (cursor.AtEnd()) return 0;
    if (!cursor.Expect("@PJL")) return -1;
    cursor.SkipBlanks();
    if (!cursor.Expect("SET")) return -1;
    cursor.SkipBlanks();
    if (!cursor.Token(line.name, false)) return -1;
    cursor.SkipBlanks();
    if (!cursor.Expect("=")) return -1;
    cursor.SkipBlanks();
    if (!cursor.Token(line.value, true)) return -1;
    cursor.SkipBlanks();
    if (!cursor.Expect("\r\n")) return -1;
    return static_cast<int64_t>(cursor.Position());
}

bool FitsPjlFields(const PjlSetLine& line) {
    return line.name.size() <= kPjlFieldMaxBytes && line.value.size() <= kPjlFieldMaxBytes;
}

void AppendPjlSetLine(std::string& out, std::string_view name, std::string_view value) {
    out.append("@PJL SET ").append(name).append(" = ").append(value).append(" \r\n");
}

PjlLineIndex::PjlLineIndex(std::string_view text) {
    PjlSetLine line;
    for (int64_t used = 0; (used = ParsePjlSetLine(text, line)) > 0;) {
        lines_.push_back(line);
        const auto [entry, added] = names_.emplace(line.name, NameValues{line.value, false});
        if (!added && entry->second.first != line.value) entry->second.mixed = true;
        text.remove_prefix(static_cast<size_t>(used));
    }
}

std::string_view PjlLineIndex::Find(std::string_view name) const {
    const auto found = names_.find(name);
    return found == names_.end() ? std::string_view() : found->second.first;
}

bool PjlLineIndex::HoldsOnly(std::string_view name, std::string_view value) const {
    const auto found = names_.find(name);
    return found != names_.end() && !found->second.mixed && found->second.first == value;
}

}  // namespace tavl::exc
