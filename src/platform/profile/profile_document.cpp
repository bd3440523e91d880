// Parsing INI text into lines of known kinds, and the edits the profile write calls make on them.
#include "profile/profile_document.h"

#include "platform/base/wide_string.h"

namespace tavl::platform::profile {
namespace {

bool IsBlank(char16_t c) { return c == u' ' || c == u'\t' || c == u'\v' || c == u'\f'; }

bool IsBlankLine(const ProfileLine& line) {
    return line.kind == LineKind::Other && TrimBlanks(line.text).empty();
}

ProfileLine MakeEntry(std::u16string_view key, std::u16string_view value) {
    std::u16string text(key);
    text += u'=';
    text += value;
    return ParseProfileLine(std::move(text));
}

// The form under which section and key names are indexed: trimmed, each character folded, so that
// names equal without regard to case share one index key.
std::u16string FoldName(std::u16string_view name) {
    name = TrimBlanks(name);
    std::u16string folded(name.size(), u'\0');
    for (size_t i = 0; i < name.size(); ++i) folded[i] = WideToUpper(name[i]);
    return folded;
}

}  // namespace

std::u16string_view TrimBlanks(std::u16string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

ProfileLine ParseProfileLine(std::u16string text) {
    ProfileLine line;
    std::u16string_view body = TrimBlanks(text);
    if (body.empty()) {
        line.kind = LineKind::Other;
    } else if (body.front() == u';') {
        line.kind = LineKind::Comment;
    } else if (body.front() == u'[') {
        // The name runs to the last ']' so that a name holding ']' still reads back whole.
        size_t close = body.rfind(u']');
        std::u16string_view name = body.substr(1, close == std::u16string_view::npos ? std::u16string_view::npos : close - 1);
        line.kind = LineKind::Section;
        line.name = TrimBlanks(name);
    } else if (size_t equals = body.find(u'='); equals != std::u16string_view::npos) {
        line.kind = LineKind::Entry;
        line.name = TrimBlanks(body.substr(0, equals));
        line.value = TrimBlanks(body.substr(equals + 1));
    } else {
        line.kind = LineKind::Bare;
        line.name = body;
    }
    line.text = std::move(text);
    return line;
}

// The most characters (line ends counted as two) of lines a section is read with.
constexpr size_t kMaxSectionChars = size_t{256} << 10;

ProfileDocument::ProfileDocument(std::vector<RawLine> lines) {
    // A section (and the lines before the first) holds at most kMaxSectionChars characters of lines:
    // lines past that are not read and a rewrite drops them, so a junk section costs each later
    // call and write no more than that.
    size_t sectionChars = 0;
    for (RawLine& raw : lines) {
        const size_t chars = raw.text.size() + 2;
        ProfileLine line = ParseProfileLine(std::move(raw.text));
        if (line.kind != LineKind::Section && sectionChars + chars > kMaxSectionChars) continue;
        line.bytes = std::move(raw.bytes);
        if (line.kind == LineKind::Section) {
            sections_.push_back({std::move(line), {}, {}});
            sectionChars = 0;
        } else if (sections_.empty()) {
            preamble_.push_back(std::move(line));
            sectionChars += chars;
        } else {
            sections_.back().lines.push_back(std::move(line));
            sectionChars += chars;
        }
    }
    for (Section& section : sections_) IndexEntries(section);
    IndexSections();
}

void ProfileDocument::Rebuild() {
    std::vector<RawLine> lines;
    ForEachLine([&](ProfileLine& line) { lines.push_back({std::move(line.text), std::move(line.bytes)}); });
    *this = ProfileDocument(std::move(lines));
}

void ProfileDocument::IndexSections() {
    firstSection_.clear();
    for (size_t i = 0; i < sections_.size(); ++i) firstSection_.emplace(FoldName(sections_[i].header.name), i);
}

void ProfileDocument::IndexEntries(Section& section) {
    section.firstEntry.clear();
    for (size_t i = 0; i < section.lines.size(); ++i) {
        if (section.lines[i].kind == LineKind::Entry) section.firstEntry.emplace(FoldName(section.lines[i].name), i);
    }
}

ProfileDocument::Section* ProfileDocument::FirstSection(std::u16string_view section) {
    auto found = firstSection_.find(FoldName(section));
    return found == firstSection_.end() ? nullptr : &sections_[found->second];
}

const ProfileDocument::Section* ProfileDocument::FirstSection(std::u16string_view section) const {
    return const_cast<ProfileDocument*>(this)->FirstSection(section);
}

std::vector<std::u16string> ProfileDocument::SectionNames() const {
    std::vector<std::u16string> names;
    for (size_t i = 0; i < sections_.size(); ++i) {
        const std::u16string& name = sections_[i].header.name;
        if (!name.empty() && firstSection_.at(FoldName(name)) == i) names.push_back(name);
    }
    return names;
}

bool ProfileDocument::HasSection(std::u16string_view section) const { return FirstSection(section) != nullptr; }

const std::vector<ProfileLine>* ProfileDocument::SectionLines(std::u16string_view section) const {
    const Section* found = FirstSection(section);
    return found ? &found->lines : nullptr;
}

const ProfileLine* ProfileDocument::FindEntry(std::u16string_view section, std::u16string_view key) const {
    const Section* found = FirstSection(section);
    if (!found) return nullptr;
    auto entry = found->firstEntry.find(FoldName(key));
    return entry == found->firstEntry.end() ? nullptr : &found->lines[entry->second];
}

size_t ProfileDocument::AppendPosition(const Section& section) {
    size_t position = section.lines.size();
    while (position > 0 && IsBlankLine(section.lines[position - 1])) --position;
    return position;
}

ProfileDocument::Section& ProfileDocument::AppendSection(std::u16string_view section) {
    std::u16string text = u"[";
    text += TrimBlanks(section);
    text += u']';
    sections_.push_back({ParseProfileLine(std::move(text)), {}, {}});
    firstSection_.emplace(FoldName(section), sections_.size() - 1);
    return sections_.back();
}

bool ProfileDocument::SetValue(std::u16string_view section, std::u16string_view key, std::u16string_view value) {
    Section* found = FirstSection(section);
    Section& target = found ? *found : AppendSection(section);
    std::u16string folded = FoldName(key);
    auto entry = target.firstEntry.find(folded);
    if (entry != target.firstEntry.end()) {
        ProfileLine& line = target.lines[entry->second];
        if (line.value == TrimBlanks(value)) return false;
        line = MakeEntry(line.name, value);  // the key keeps the spelling it had in the file
        return true;
    }
    // Only blank lines follow the insertion point, so no indexed entry moves.
    size_t position = AppendPosition(target);
    ProfileLine line = MakeEntry(TrimBlanks(key), value);
    const LineKind kind = line.kind;
    std::u16string name = FoldName(line.name);
    target.lines.insert(target.lines.begin() + static_cast<std::ptrdiff_t>(position), std::move(line));
    if (kind == LineKind::Entry) target.firstEntry.emplace(std::move(name), position);
    if (kind == LineKind::Section) Rebuild();  // a key starting with '[' reads back as a section
    return true;
}

bool ProfileDocument::DeleteKey(std::u16string_view section, std::u16string_view key) {
    Section* found = FirstSection(section);
    if (!found || found->firstEntry.find(FoldName(key)) == found->firstEntry.end()) return false;
    const std::u16string folded = FoldName(key);
    std::erase_if(found->lines, [&](const ProfileLine& line) {
        return line.kind == LineKind::Entry && FoldName(line.name) == folded;
    });
    IndexEntries(*found);
    return true;
}

bool ProfileDocument::DeleteSection(std::u16string_view section) {
    std::u16string folded = FoldName(section);
    if (firstSection_.find(folded) == firstSection_.end()) return false;
    std::erase_if(sections_, [&](const Section& each) { return FoldName(each.header.name) == folded; });
    IndexSections();
    return true;
}

bool ProfileDocument::ReplaceSection(std::u16string_view section, const std::vector<std::u16string>& lines) {
    Section* found = FirstSection(section);
    Section& target = found ? *found : AppendSection(section);
    // Blank lines that separate the section from the next one stay where they are.
    target.lines.erase(target.lines.begin(), target.lines.begin() + static_cast<std::ptrdiff_t>(AppendPosition(target)));
    std::vector<ProfileLine> parsed;
    bool startsSection = false;
    for (const std::u16string& text : lines) {
        parsed.push_back(ParseProfileLine(text));
        startsSection = startsSection || parsed.back().kind == LineKind::Section;
    }
    target.lines.insert(target.lines.begin(), parsed.begin(), parsed.end());
    IndexEntries(target);
    if (startsSection) Rebuild();
    return true;
}

}  // namespace tavl::platform::profile
