// An INI file as lines: sections, "key=value" entries, comments and other lines kept in their order
// so that a change rewrites only the lines it touches.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tavl::platform::profile {

enum class LineKind { Other, Comment, Section, Entry };

struct ProfileLine {
    LineKind kind = LineKind::Other;
    std::u16string text;   // the whole line, without its line end
    std::u16string name;   // Section: its name; Entry: its key (both without surrounding blanks)
    std::u16string value;  // Entry: the text after the first '=', without surrounding blanks
    // The line's bytes as they were read, written back unchanged while the line is untouched (so
    // that bytes the code page does not define survive a rewrite). Empty for a new or changed line.
    std::string original;
};

// A line as the reader found it: its decoded text and the bytes it came from.
struct RawLine {
    std::u16string text;
    std::string original;
};

// Drops blanks and tabs at both ends.
std::u16string_view TrimBlanks(std::u16string_view text);

class ProfileDocument {
public:
    ProfileDocument() = default;
    explicit ProfileDocument(std::vector<RawLine> lines);

    const std::vector<ProfileLine>& Lines() const { return lines_; }

    // Names of the sections in file order, each once (compared without regard to case).
    std::vector<std::u16string> SectionNames() const;
    bool HasSection(std::u16string_view section) const;
    // The entry lines of the first section of that name (none when it is missing).
    std::vector<const ProfileLine*> Entries(std::u16string_view section) const;
    // The first entry of the key in the first section of that name; null when missing.
    const ProfileLine* FindEntry(std::u16string_view section, std::u16string_view key) const;

    // Each change returns whether the document changed.
    // Sets the key's value, adding the key at the end of its section and the section at the end of
    // the file when they are missing.
    bool SetValue(std::u16string_view section, std::u16string_view key, std::u16string_view value);
    bool DeleteKey(std::u16string_view section, std::u16string_view key);
    bool DeleteSection(std::u16string_view section);
    // Replaces everything inside the section with the given lines (the section is added if missing).
    bool ReplaceSection(std::u16string_view section, const std::vector<std::u16string>& lines);

private:
    struct Range {
        size_t header;  // index of the section line
        size_t end;     // one past its last line
    };
    std::vector<Range> FindSections(std::u16string_view section) const;
    // One past the last line of the section that is not blank: where a new line joins it.
    size_t AppendPosition(const Range& range) const;
    void AppendSection(std::u16string_view section);

    std::vector<ProfileLine> lines_;
};

// Classifies one line of text.
ProfileLine ParseProfileLine(std::u16string text);

}  // namespace tavl::platform::profile
