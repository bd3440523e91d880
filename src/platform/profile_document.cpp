// Parsing INI text into lines of known kinds, and the edits the profile write calls make on them.
#include "profile_document.h"

#include "platform/wide_string.h"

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
    } else {
        // A line without '=' is a key without a value, as Windows lists it.
        size_t equals = body.find(u'=');
        line.kind = LineKind::Entry;
        line.name = TrimBlanks(body.substr(0, equals));
        if (equals != std::u16string_view::npos) line.value = TrimBlanks(body.substr(equals + 1));
    }
    line.text = std::move(text);
    return line;
}

ProfileDocument::ProfileDocument(std::vector<RawLine> lines) {
    lines_.reserve(lines.size());
    for (RawLine& raw : lines) {
        lines_.push_back(ParseProfileLine(std::move(raw.text)));
        lines_.back().original = std::move(raw.original);
    }
}

std::vector<ProfileDocument::Range> ProfileDocument::FindSections(std::u16string_view section) const {
    std::vector<Range> found;
    for (size_t i = 0; i < lines_.size(); ++i) {
        if (lines_[i].kind != LineKind::Section) continue;
        if (!found.empty() && found.back().end == lines_.size()) found.back().end = i;
        if (WideEqualsNoCase(lines_[i].name, TrimBlanks(section))) found.push_back({i, lines_.size()});
    }
    return found;
}

std::vector<std::u16string> ProfileDocument::SectionNames() const {
    std::vector<std::u16string> names;
    for (const ProfileLine& line : lines_) {
        if (line.kind != LineKind::Section || line.name.empty()) continue;
        bool seen = false;
        for (const std::u16string& name : names) seen = seen || WideEqualsNoCase(name, line.name);
        if (!seen) names.push_back(line.name);
    }
    return names;
}

bool ProfileDocument::HasSection(std::u16string_view section) const { return !FindSections(section).empty(); }

std::vector<const ProfileLine*> ProfileDocument::Entries(std::u16string_view section) const {
    std::vector<const ProfileLine*> entries;
    std::vector<Range> ranges = FindSections(section);
    if (ranges.empty()) return entries;
    for (size_t i = ranges.front().header + 1; i < ranges.front().end; ++i) {
        if (lines_[i].kind == LineKind::Entry) entries.push_back(&lines_[i]);
    }
    return entries;
}

const ProfileLine* ProfileDocument::FindEntry(std::u16string_view section, std::u16string_view key) const {
    for (const ProfileLine* entry : Entries(section)) {
        if (WideEqualsNoCase(entry->name, TrimBlanks(key))) return entry;
    }
    return nullptr;
}

size_t ProfileDocument::AppendPosition(const Range& range) const {
    size_t position = range.end;
    while (position > range.header + 1 && IsBlankLine(lines_[position - 1])) --position;
    return position;
}

void ProfileDocument::AppendSection(std::u16string_view section) {
    std::u16string text = u"[";
    text += TrimBlanks(section);
    text += u']';
    lines_.push_back(ParseProfileLine(std::move(text)));
}

bool ProfileDocument::SetValue(std::u16string_view section, std::u16string_view key, std::u16string_view value) {
    std::vector<Range> ranges = FindSections(section);
    if (ranges.empty()) {
        AppendSection(section);
        lines_.push_back(MakeEntry(TrimBlanks(key), value));
        return true;
    }
    const Range& range = ranges.front();
    for (size_t i = range.header + 1; i < range.end; ++i) {
        ProfileLine& line = lines_[i];
        if (line.kind != LineKind::Entry || !WideEqualsNoCase(line.name, TrimBlanks(key))) continue;
        if (line.value == TrimBlanks(value) && line.text.find(u'=') != std::u16string::npos) return false;
        line = MakeEntry(line.name, value);  // the key keeps the spelling it had in the file
        return true;
    }
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(AppendPosition(range)), MakeEntry(TrimBlanks(key), value));
    return true;
}

bool ProfileDocument::DeleteKey(std::u16string_view section, std::u16string_view key) {
    std::vector<Range> ranges = FindSections(section);
    if (ranges.empty()) return false;
    bool changed = false;
    for (size_t i = ranges.front().end; i > ranges.front().header + 1; --i) {
        const ProfileLine& line = lines_[i - 1];
        if (line.kind == LineKind::Entry && WideEqualsNoCase(line.name, TrimBlanks(key))) {
            lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(i - 1));
            changed = true;
        }
    }
    return changed;
}

bool ProfileDocument::DeleteSection(std::u16string_view section) {
    std::vector<Range> ranges = FindSections(section);
    // Later ranges first, so the earlier indices stay valid.
    for (auto range = ranges.rbegin(); range != ranges.rend(); ++range) {
        lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(range->header),
                     lines_.begin() + static_cast<std::ptrdiff_t>(range->end));
    }
    return !ranges.empty();
}

bool ProfileDocument::ReplaceSection(std::u16string_view section, const std::vector<std::u16string>& lines) {
    std::vector<Range> ranges = FindSections(section);
    if (ranges.empty()) AppendSection(section);
    Range range = ranges.empty() ? Range{lines_.size() - 1, lines_.size()} : ranges.front();
    // Blank lines that separate the section from the next one stay where they are.
    size_t contentEnd = AppendPosition(range);
    lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(range.header + 1),
                 lines_.begin() + static_cast<std::ptrdiff_t>(contentEnd));
    std::vector<ProfileLine> parsed;
    for (const std::u16string& text : lines) parsed.push_back(ParseProfileLine(text));
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(range.header + 1), parsed.begin(), parsed.end());
    return true;
}

}  // namespace tavl::platform::profile
