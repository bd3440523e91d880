// An INI file as lines: sections, "key=value" entries, comments and other lines kept in their order
// so that a change rewrites only the lines it touches. Sections and keys are indexed by their folded
// names, so a look-up or a change costs the same in a file of ten keys as in one of thousands.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tavl::platform::profile {

// Entry: "key=value". Bare: a line inside a section that has no '=' (not a key: key look-ups and
// key lists skip it, but the section's lines list it).
enum class LineKind { Other, Comment, Section, Entry, Bare };

struct ProfileLine {
    LineKind kind = LineKind::Other;
    std::u16string text;   // the whole line, without its line end
    std::u16string name;   // Section: its name; Entry: its key; Bare: the line (all without surrounding blanks)
    std::u16string value;  // Entry: the text after the first '=', without surrounding blanks
    // The line's bytes in the file, in the file's encoding and without the line end: the bytes it was
    // read from (so that bytes the code page does not define survive a rewrite) or the bytes it was
    // last written as. Empty for a new or changed line until it is encoded.
    std::string bytes;
};

// A line as the reader found it: its decoded text and the bytes it came from.
struct RawLine {
    std::u16string text;
    std::string bytes;
};

// Drops blanks and tabs at both ends.
std::u16string_view TrimBlanks(std::u16string_view text);

// Classifies one line of text.
ProfileLine ParseProfileLine(std::u16string text);

class ProfileDocument {
public:
    ProfileDocument() = default;
    explicit ProfileDocument(std::vector<RawLine> lines);

    // Every line in file order.
    template <typename Visit>
    void ForEachLine(Visit visit) {
        for (ProfileLine& line : preamble_) visit(line);
        for (Section& section : sections_) {
            visit(section.header);
            for (ProfileLine& line : section.lines) visit(line);
        }
    }

    // Names of the sections in file order, each once (compared without regard to case).
    std::vector<std::u16string> SectionNames() const;
    bool HasSection(std::u16string_view section) const;
    // The lines inside the first section of that name (null when it is missing).
    const std::vector<ProfileLine>* SectionLines(std::u16string_view section) const;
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
    struct Section {
        ProfileLine header;
        std::vector<ProfileLine> lines;
        // Folded key -> index in lines of the key's first entry.
        std::unordered_map<std::u16string, size_t> firstEntry;
    };

    Section* FirstSection(std::u16string_view section);
    const Section* FirstSection(std::u16string_view section) const;
    Section& AppendSection(std::u16string_view section);
    // Parses the document again from its lines: after a change added a line that starts a section.
    void Rebuild();
    void IndexSections();
    static void IndexEntries(Section& section);
    // One past the last line of the section that is not blank: where a new line joins it.
    static size_t AppendPosition(const Section& section);

    std::vector<ProfileLine> preamble_;  // lines before the first section
    std::vector<Section> sections_;
    // Folded section name -> index of the first section of that name.
    std::unordered_map<std::u16string, size_t> firstSection_;
};

}  // namespace tavl::platform::profile
