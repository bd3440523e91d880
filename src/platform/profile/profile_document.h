// An INI file as an index over its own bytes: opening it finds only the section headers, a
// section's lines are parsed the first time a call asks for them, and a change tells which bytes of
// the file it changes, so that reading one key of a large file costs one section and writing one
// key rewrites only the file's tail from the first changed line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "files/file_descriptor.h"
#include "platform/base/win_types.h"

namespace tavl::platform::profile {

enum class TextEncoding { Ansi, Utf16Le };

// Entry: "key=value". Bare: a line inside a section that has no '=' (not a key: key look-ups and
// key lists skip it, but the section's lines list it).
enum class LineKind { Other, Comment, Section, Entry, Bare };

inline constexpr size_t kNoOffset = static_cast<size_t>(-1);

struct ProfileLine {
    LineKind kind = LineKind::Other;
    std::u16string name;   // Section: its name; Entry: its key; Bare: the line (all without surrounding blanks)
    std::u16string value;  // Entry: the text after the first '=', without surrounding blanks
    // A line made since the file was written: its whole text, without a line end. A line of the file
    // is known by its bytes there instead (so that bytes the code page does not define survive a
    // rewrite): they start at offset and are length bytes long, without the line end.
    std::u16string text;
    size_t offset = kNoOffset;
    size_t length = 0;
};

// Drops blanks and tabs at both ends.
std::u16string_view TrimBlanks(std::u16string_view text);

// Classifies one line of text; the line keeps the text as a line made since the file was written.
ProfileLine ParseProfileLine(std::u16string text);

class ProfileDocument {
public:
    // An empty file in the ANSI code page.
    ProfileDocument() : ProfileDocument(std::string(), 0) {}
    // Indexes file bytes: a UTF-16LE byte-order mark selects UTF-16LE, anything else is text in the
    // code page given. LF, CR LF and CR all end a line; NUL characters at the end of the file are no
    // line. Work and memory beyond the bytes are linear in the number of sections.
    ProfileDocument(std::string bytes, UINT codePage);
    // Indexes an ANSI file of size bytes open as file without keeping its bytes: a section's bytes
    // are read back from the file when a call first needs them (see Prepare). For large files, so
    // that a process keeps only the sections it uses. A change needs a copy holding the bytes. The
    // file is scanned scanChunk bytes at a time (at least; a longer line takes a larger chunk).

    static constexpr size_t kScanChunk = 1 << 20;
    ProfileDocument(UniqueFd file, size_t size, UINT codePage, size_t scanChunk = kScanChunk);

    // What indexing found in a file: the lines that start sections, and where its text ends. A
    // process keeps it beside a large file (profile_saved_index.h), so that the next process that
    // reads the same version takes it up instead of scanning the whole file again.
    struct SavedSection {
        size_t begin = 0;      // the header line's offset
        size_t length = 0;     // its length without the line end
        size_t bodyBegin = 0;  // the offset of the line after it
        std::u16string name;   // the header's section name
    };
    struct SectionIndex {
        size_t textEnd = 0;
        size_t firstIrregular = kNoOffset;
        std::vector<SavedSection> sections;  // in file order
    };
    // The number of sections, the lines before the first header not counted.
    size_t SectionCount() const { return sections_.size() - 1; }
    // The index of a copy without the file's bytes (an ANSI file).
    SectionIndex Index() const;
    // A copy without the bytes of the ANSI file open as file, from the index made of this very
    // version of it (the caller checked that, and that the offsets fit: SavedIndexFits).
    ProfileDocument(UniqueFd file, UINT codePage, const SectionIndex& index);

    // Whether the copy holds the file's bytes (else it reads sections back from the file).
    bool Resident() const { return !file_.Valid(); }
    // Reads the section's bytes back from the file now, if it must (the caller holds the file's
    // lock shared and has checked that the file is the version indexed); whether that is done.
    void Prepare(std::u16string_view section) const;
    bool Prepared(std::u16string_view section) const;

    TextEncoding Encoding() const { return encoding_; }
    // The file's bytes as read, or as the last Rewrite left them (a resident copy only).
    const std::string& Bytes() const { return bytes_; }

    // Names of the sections in file order, each once (compared without regard to case); the list
    // stops at the first name that makes the names with a NUL after each hold maxUnits or more, so
    // that a caller that needs only what fits a buffer costs no more than that.
    std::vector<std::u16string> SectionNames(size_t maxUnits = static_cast<size_t>(-1)) const;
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

    // The file's new content after the changes since the last rewrite: the file keeps its bytes
    // before offset and holds tail from there on (CR LF after every line from offset on, as after a
    // rewrite of the whole file, whose bytes before offset are the same). The document takes the
    // result as its bytes. exact tells whether every line written reads back as the text it holds
    // (false when the code page lacks a character).
    struct Rewrite {
        size_t offset = 0;
        std::string tail;
        bool exact = true;
    };
    Rewrite TakeRewrite();

private:
    struct Body {
        std::vector<ProfileLine> lines;
        // Folded key -> index in lines of the key's first entry.
        std::unordered_map<std::u16string, size_t> firstEntry;
    };
    // A section's entries found without parsing their lines (an ANSI file's section that is only
    // read): the hash of each entry's folded name with the offset of its line, in that order, and
    // the lines looked up so far, by offset.
    struct KeyIndex {
        std::vector<std::pair<uint64_t, size_t>> entries;
        std::unordered_map<size_t, ProfileLine> read;
    };
    // What a section holds beyond its place in the file, made when a call first needs it.
    struct Detail {
        std::unique_ptr<Body> body;     // parsed when first changed or listed
        std::unique_ptr<KeyIndex> keys;  // made when a key is first looked up (no body yet)
        // A copy without the file's bytes: the section's bytes once read back, from begin to end.
        bool loaded = false;
        std::string raw;
    };
    // A section as the index keeps it: its place in the text and its name (in names_), so that a
    // file of many small sections costs some fifty bytes a section until one is used.
    struct Section {
        size_t begin = 0;      // the header's offset (the preamble: the text's start)
        size_t bodyBegin = 0;  // the offset of the first line after the header
        size_t end = 0;        // where the next section starts, or the text's end
        size_t nameAt = 0;     // the header's name (without surrounding blanks) in names_
        uint32_t nameLength = 0;
        uint32_t hash = 0;           // of the folded name (NameHash)
        uint32_t headerEndBytes = 0;  // the bytes of the header's line end (bodyBegin less them ends it)
        bool preamble = false;       // the lines before the first header
        bool fresh = false;          // added since the last rewrite (its header not in the file)
        bool touched = false;        // changed since the last rewrite
        mutable std::unique_ptr<Detail> detail;
    };
    // Bytes of the text starting at the offset base.
    struct TextSpan {
        std::string_view bytes;
        size_t base = 0;
    };


    Detail& DetailOf(const Section& section) const;
    const Body* ParsedBody(const Section& section) const {
        return section.detail ? section.detail->body.get() : nullptr;
    }
    std::u16string_view NameOf(const Section& section) const {
        return std::u16string_view(names_).substr(section.nameAt, section.nameLength);
    }
    // The length of a file section's header line without its line end.
    static size_t HeaderLength(const Section& section) {
        return section.bodyBegin - section.begin - section.headerEndBytes;
    }
    // Adds a section of that (trimmed) name at the end of sections_, with its place in the text.
    Section& PushSection(std::u16string_view name, size_t begin, size_t bodyBegin, size_t end);
    // The index of the first section of that name, 0 when there is none.
    size_t FindSection(std::u16string_view name) const;
    // Enters the section at index in the name table unless a section of its name is there already.
    void EnterSection(size_t index);
    // Makes room for count sections whose header lines hold nameUnits characters in all.
    void ReserveSections(size_t count, size_t nameUnits);
    const Body& BodyOf(const Section& section) const;
    const KeyIndex& KeysOf(const Section& section) const;
    Body& BodyOf(Section& section);
    Section* FirstSection(std::u16string_view section);
    const Section* FirstSection(std::u16string_view section) const;
    Section& AppendSection(std::u16string_view section);
    void IndexSections();
    static void IndexEntries(Body& body);
    // Records that the file changes from the line at index of the section's body on (the header:
    // index kNoOffset).
    void Touch(Section& section, size_t index);
    // One past the last line of the section that is not blank: where a new line joins it.
    static size_t AppendPosition(const Body& body);
    // Calls visit(begin, contentEnd, next) for each line of the text between from and to.
    template <typename Visit>
    void ForEachLineIn(TextSpan span, size_t from, size_t to, Visit visit) const;
    // Finds the section headers and irregular lines between from and to.
    void ScanLines(TextSpan span, size_t from, size_t to);
    // The section's bytes (read back from the file when the copy does not hold them).
    TextSpan SpanOf(const Section& section) const;
    std::u16string DecodeLine(std::string_view bytes) const;
    // A line of the file, classified.
    ProfileLine ReadLine(TextSpan span, size_t begin, size_t end) const;
    std::string EncodeLine(const ProfileLine& line, bool& exact) const;
    std::string LineEnd() const;

    std::string bytes_;
    UniqueFd file_;  // a copy without the bytes: the file they are read back from
    TextEncoding encoding_ = TextEncoding::Ansi;
    UINT codePage_ = 0;
    size_t textBegin_ = 0;  // after the byte-order mark
    size_t textEnd_ = 0;    // before the NUL characters that end the file
    // The first line that a rewrite of the whole file would write otherwise: one ending in LF or CR
    // alone, or the last line without a line end. kNoOffset when there is none.
    size_t firstIrregular_ = kNoOffset;
    size_t changedFrom_ = kNoOffset;  // the first byte the changes since the last rewrite touch
    bool restructured_ = false;       // a change made a line that starts a section
    std::vector<Section> sections_;   // the preamble first
    std::u16string names_;            // the sections' names, one after another
    // The first section of each name by the hash of its folded name: open addressing over a
    // power-of-two table of section indices (0: an empty slot), at most half full.
    std::vector<uint32_t> nameTable_;
};

}  // namespace tavl::platform::profile
