// Indexing INI text by its section headers, parsing a section's lines on demand, the edits the
// profile write calls make, and the tail of the file those edits rewrite.
#include "profile/profile_document.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>

#include "platform/base/wide_string.h"
#include "text/code_page.h"

namespace tavl::platform::profile {
namespace {

constexpr char kUtf16Mark[] = "\xFF\xFE";

bool IsBlank(char16_t c) { return c == u' ' || c == u'\t' || c == u'\v' || c == u'\f'; }

std::u16string_view TrimBlanksOf(std::u16string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

// Only a line of nothing but blanks is of no other kind.
bool IsBlankLine(const ProfileLine& line) { return line.kind == LineKind::Other; }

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

// The hash under which a folded name is found in a section's key index (FNV-1a of its units).
uint64_t NameHash(std::u16string_view folded) {
    uint64_t hash = 1469598103934665603ull;
    for (char16_t c : folded) hash = (hash ^ c) * 1099511628211ull;
    return hash;
}

// NameHash of the folded name without making it (name without surrounding blanks), in 32 bits.
// WideToUpper, with ASCII (most names) folded here.
char16_t FoldUnit(char16_t c) {
    if (c < 0x80) return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - (u'a' - u'A')) : c;
    return WideToUpper(c);
}

uint32_t FoldedNameHash(std::u16string_view name) {
    uint64_t hash = 1469598103934665603ull;
    for (char16_t c : name) hash = (hash ^ FoldUnit(c)) * 1099511628211ull;
    return static_cast<uint32_t>(hash ^ (hash >> 32));
}

// Whether two names without surrounding blanks are equal without regard to case.
bool SameName(std::u16string_view a, std::u16string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i] != b[i] && FoldUnit(a[i]) != FoldUnit(b[i])) return false;
    }
    return true;
}

// The name a header line gives its section (the line's text): as ClassifyLine reads it.
std::u16string_view HeaderName(std::u16string_view text) {
    std::u16string_view body = TrimBlanksOf(text);
    const size_t close = body.rfind(u']');
    return TrimBlanksOf(body.substr(1, close == std::u16string_view::npos ? std::u16string_view::npos : close - 1));
}

bool IsBlankByte(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f'; }

std::string Utf16LeBytes(std::u16string_view text) {
    std::string bytes;
    bytes.reserve(text.size() * 2);
    for (char16_t c : text) {
        bytes += static_cast<char>(c & 0xFF);
        bytes += static_cast<char>(c >> 8);
    }
    return bytes;
}

}  // namespace

std::u16string_view TrimBlanks(std::u16string_view text) { return TrimBlanksOf(text); }

namespace {

ProfileLine ClassifyLine(std::u16string_view text) {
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
    return line;
}

}  // namespace

ProfileLine ParseProfileLine(std::u16string text) {
    ProfileLine line = ClassifyLine(text);
    line.text = std::move(text);
    return line;
}

// ---- Reading: the section index and the lines of a section ------------------------------------

namespace {

// The first LF or CR byte in text[at, to), or to: eight bytes at a time, as indexing a large file
// is mostly this search.
size_t FindLineEnd(const char* text, size_t at, size_t to) {
    if constexpr (std::endian::native == std::endian::little) {
        constexpr uint64_t kOnes = 0x0101010101010101ull;
        constexpr uint64_t kHighs = 0x8080808080808080ull;
        for (; at + 8 <= to; at += 8) {
            uint64_t word;
            std::memcpy(&word, text + at, 8);
            const uint64_t lf = word ^ (kOnes * '\n');
            const uint64_t cr = word ^ (kOnes * '\r');
            // A zero byte of lf or cr sets its high bit; the lowest bit set is the first such byte.
            const uint64_t found = (((lf - kOnes) & ~lf) | ((cr - kOnes) & ~cr)) & kHighs;
            if (found) return at + static_cast<size_t>(std::countr_zero(found) / 8);
        }
    }
    while (at < to && text[at] != '\n' && text[at] != '\r') ++at;
    return at;
}

// Adds the header lines of ANSI text that starts at a line's start (lines whose first character
// other than a blank is '[') to count, and their bytes from the '[' on to bytes.
void CountHeaders(std::string_view text, size_t& count, size_t& bytes) {
    size_t at = 0;
    while (at < text.size()) {
        const void* found = std::memchr(text.data() + at, '[', text.size() - at);
        if (!found) return;
        const size_t open = static_cast<size_t>(static_cast<const char*>(found) - text.data());
        size_t start = open;
        while (start > at && IsBlankByte(text[start - 1])) --start;
        const size_t end = FindLineEnd(text.data(), open, text.size());
        if (start == 0 || text[start - 1] == '\n' || text[start - 1] == '\r') {
            ++count;
            bytes += end - open;
        }
        at = end;
    }
}

// Asks the host to back the whole 2 MiB pages of a large block with huge pages: a file of many
// sections otherwise spends much of its indexing in the faults of its tables' first touches.
void AdviseHugePages(const void* data, size_t bytes) {
    constexpr uintptr_t kHugePage = uintptr_t{2} << 20;
    const auto start = reinterpret_cast<uintptr_t>(data);
    const uintptr_t begin = (start + kHugePage - 1) & ~(kHugePage - 1);
    const uintptr_t end = (start + bytes) & ~(kHugePage - 1);
    if (end > begin) madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
}

}  // namespace

// Visits the lines between from and to (line starts): visit(begin, contentEnd, next) with next the
// start of the following line. Lines end at LF, CR LF or CR; a line ending otherwise than in CR LF,
// and a last line without a line end, are irregular (noted through the return of visit's caller).
// The text is read as bytes or as UTF-16LE units; the loops differ only in the unit they read.
template <typename Visit>
void ProfileDocument::ForEachLineIn(TextSpan span, size_t from, size_t to, Visit visit) const {
    const char* text = span.bytes.data();
    const size_t base = span.base;
    from = std::max(from, base);
    to = std::min(to, base + span.bytes.size());
    if (encoding_ == TextEncoding::Ansi) {
        size_t at = from;
        while (at < to) {
            const size_t end = base + FindLineEnd(text, at - base, to - base);
            size_t next = end;
            if (end < to) next = end + (text[end - base] == '\r' && end + 1 < to && text[end + 1 - base] == '\n' ? 2 : 1);
            visit(at, end, next);
            at = next;
        }
        return;
    }
    auto unit = [text, base](size_t at) {
        return static_cast<char16_t>(static_cast<unsigned char>(text[at - base]) |
                                     static_cast<unsigned char>(text[at + 1 - base]) << 8);
    };
    size_t at = from;
    while (at + 1 < to) {
        size_t end = at;
        while (end + 1 < to && unit(end) != u'\n' && unit(end) != u'\r') end += 2;
        if (end + 1 >= to) end = to;
        size_t next = end;
        if (end < to) next = end + (unit(end) == u'\r' && end + 3 < to && unit(end + 2) == u'\n' ? 4 : 2);
        visit(at, end, next);
        at = next;
    }
}

std::u16string ProfileDocument::DecodeLine(std::string_view bytes) const {
    if (encoding_ == TextEncoding::Ansi) {
        // ASCII reads the same in every ANSI code page: most lines need no code page at all.
        bool ascii = true;
        for (char c : bytes) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
        if (!ascii) return DecodeText(bytes, codePage_);
        return std::u16string(bytes.begin(), bytes.end());
    }
    std::u16string text;
    text.reserve(bytes.size() / 2);
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        text += static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) | static_cast<unsigned char>(bytes[i + 1]) << 8);
    }
    return text;
}

ProfileDocument::TextSpan ProfileDocument::SpanOf(const Section& section) const {
    if (Resident()) return {bytes_, 0};
    Detail& detail = DetailOf(section);
    if (!detail.loaded) {
        // Read back from the file (the caller holds the file's lock and checked its version; bytes
        // the file no longer has read as NULs).
        detail.raw.assign(section.end - section.begin, '\0');
        size_t done = 0;
        while (done < detail.raw.size()) {
            const ssize_t got = pread(file_.Get(), detail.raw.data() + done, detail.raw.size() - done,
                                      static_cast<off_t>(section.begin + done));
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) break;
            done += static_cast<size_t>(got);
        }
        detail.loaded = true;
    }
    return {detail.raw, section.begin};
}

void ProfileDocument::Prepare(std::u16string_view section) const {
    if (const Section* found = FirstSection(section)) SpanOf(*found);
}

bool ProfileDocument::Prepared(std::u16string_view section) const {
    if (Resident()) return true;
    const Section* found = FirstSection(section);
    return !found || (found->detail && found->detail->loaded);
}

void ProfileDocument::ScanLines(TextSpan span, size_t from, size_t to) {
    const size_t unit = encoding_ == TextEncoding::Utf16Le ? 2 : 1;
    std::u16string line;  // a header line's text
    ForEachLineIn(span, from, to, [&](size_t begin, size_t end, size_t next) {
        const char* text = span.bytes.data();
        const size_t base = span.base;
        const bool regular = next == end + 2 * unit;
        if (!regular && firstIrregular_ == kNoOffset) firstIrregular_ = begin;
        // A header is a line whose first character other than a blank is '['.
        size_t first = begin;
        auto blank = [&](size_t at) {
            return (unit == 1 || text[at + 1 - base] == 0) && IsBlank(static_cast<unsigned char>(text[at - base]));
        };
        while (first < end && blank(first)) first += unit;
        if (first == end || text[first - base] != '[' || (unit == 2 && text[first + 1 - base] != 0)) return;
        sections_.back().end = begin;
        const std::string_view bytes = span.bytes.substr(begin - base, end - begin);
        bool ascii = unit == 1;
        for (size_t i = 0; ascii && i < bytes.size(); ++i) ascii = static_cast<unsigned char>(bytes[i]) < 0x80;
        if (ascii) {
            // Most headers: their bytes are their characters.
            line.assign(bytes.begin(), bytes.end());
        } else {
            line = DecodeLine(bytes);
        }
        Section& section = PushSection(HeaderName(line), begin, next, next);
        section.headerEndBytes = static_cast<uint32_t>(next - end);
    });
}

ProfileDocument::ProfileDocument(std::string bytes, UINT codePage) : bytes_(std::move(bytes)), codePage_(codePage) {
    const size_t unit = bytes_.compare(0, 2, kUtf16Mark) == 0 ? 2 : 1;
    encoding_ = unit == 2 ? TextEncoding::Utf16Le : TextEncoding::Ansi;
    textBegin_ = unit == 2 ? 2 : 0;
    textEnd_ = textBegin_ + (bytes_.size() - textBegin_) / unit * unit;
    while (textEnd_ > textBegin_ && bytes_[textEnd_ - 1] == 0 && bytes_[textEnd_ - unit] == 0) textEnd_ -= unit;

    Section preamble;
    preamble.preamble = true;
    preamble.begin = preamble.bodyBegin = textBegin_;
    sections_.push_back(std::move(preamble));
    if (encoding_ == TextEncoding::Ansi) {
        size_t count = 0;
        size_t nameBytes = 0;
        CountHeaders(std::string_view(bytes_).substr(textBegin_, textEnd_ - textBegin_), count, nameBytes);
        ReserveSections(count, nameBytes);
    }
    ScanLines({bytes_, 0}, textBegin_, textEnd_);
    sections_.back().end = textEnd_;
    IndexSections();
}

ProfileDocument::ProfileDocument(UniqueFd file, size_t size, UINT codePage, size_t scanChunk)
    : file_(std::move(file)), codePage_(codePage) {
    auto readAt = [this](std::string& into, size_t offset) {
        size_t done = 0;
        while (done < into.size()) {
            const ssize_t got = pread(file_.Get(), into.data() + done, into.size() - done, static_cast<off_t>(offset + done));
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) break;
            done += static_cast<size_t>(got);
        }
        into.resize(done);
    };
    // NUL characters at the end are no line.
    std::string chunk;
    for (textEnd_ = size; textEnd_ > 0;) {
        const size_t blockStart = textEnd_ - std::min<size_t>(textEnd_, 4096);
        chunk.assign(textEnd_ - blockStart, '\0');
        readAt(chunk, blockStart);
        size_t end = blockStart + chunk.size();
        while (end > blockStart && chunk[end - blockStart - 1] == 0) --end;
        const bool allNul = end == blockStart && chunk.size() == textEnd_ - blockStart;
        textEnd_ = end;
        if (!allNul) break;
    }
    Section preamble;
    preamble.preamble = true;
    sections_.push_back(std::move(preamble));
    // The text is read a chunk at a time, each chunk ending after its last LF; visit(bytes, at)
    // sees each. The end of the text read (short of textEnd_ when the file was cut meanwhile).
    auto walk = [&](auto visit) {
        size_t chunkSize = std::max<size_t>(scanChunk, 1);
        size_t at = 0;
        while (at < textEnd_) {
            chunk.assign(std::min(chunkSize, textEnd_ - at), '\0');
            readAt(chunk, at);
            if (chunk.empty()) break;
            size_t usable = chunk.size();
            if (at + usable < textEnd_) {
                const size_t lastLf = chunk.rfind('\n');
                if (lastLf == std::string::npos) {
                    chunkSize *= 2;  // a line longer than the chunk
                    continue;
                }
                usable = lastLf + 1;
            }
            visit(std::string_view(chunk.data(), usable), at);
            at += usable;
        }
        return at;
    };
    // Counted first, so that the index takes the room it needs and no more.
    size_t count = 0;
    size_t nameBytes = 0;
    walk([&](std::string_view bytes, size_t) { CountHeaders(bytes, count, nameBytes); });
    ReserveSections(count, nameBytes);
    textEnd_ = walk([&](std::string_view bytes, size_t at) { ScanLines({bytes, at}, at, at + bytes.size()); });
    sections_.back().end = textEnd_;
    IndexSections();
}

ProfileDocument::ProfileDocument(UniqueFd file, UINT codePage, const SectionIndex& index)
    : file_(std::move(file)), codePage_(codePage), textEnd_(index.textEnd), firstIrregular_(index.firstIrregular) {
    Section preamble;
    preamble.preamble = true;
    sections_.push_back(std::move(preamble));
    size_t nameUnits = 0;
    for (const SavedSection& saved : index.sections) nameUnits += saved.name.size();
    ReserveSections(index.sections.size(), nameUnits);
    for (const SavedSection& saved : index.sections) {
        sections_.back().end = saved.begin;
        Section& section = PushSection(TrimBlanks(saved.name), saved.begin, saved.bodyBegin, saved.bodyBegin);
        section.headerEndBytes = static_cast<uint32_t>(saved.bodyBegin - saved.begin - saved.length);
    }
    sections_.back().end = textEnd_;
    IndexSections();
}

ProfileDocument::SectionIndex ProfileDocument::Index() const {
    SectionIndex index;
    index.textEnd = textEnd_;
    index.firstIrregular = firstIrregular_;
    index.sections.reserve(sections_.size() - 1);
    for (size_t i = 1; i < sections_.size(); ++i) {
        const Section& section = sections_[i];
        index.sections.push_back({section.begin, HeaderLength(section), section.bodyBegin, std::u16string(NameOf(section))});
    }
    return index;
}

ProfileLine ProfileDocument::ReadLine(TextSpan span, size_t begin, size_t end) const {
    ProfileLine line = ClassifyLine(DecodeLine(span.bytes.substr(begin - span.base, end - begin)));
    line.offset = begin;
    line.length = end - begin;
    return line;
}

ProfileDocument::Section& ProfileDocument::PushSection(std::u16string_view name, size_t begin, size_t bodyBegin,
                                                       size_t end) {
    Section section;
    section.begin = begin;
    section.bodyBegin = bodyBegin;
    section.end = end;
    section.nameAt = names_.size();
    section.nameLength = static_cast<uint32_t>(name.size());
    section.hash = FoldedNameHash(name);
    names_.append(name);
    sections_.push_back(std::move(section));
    return sections_.back();
}

void ProfileDocument::ReserveSections(size_t count, size_t nameUnits) {
    sections_.reserve(sections_.size() + count);
    names_.reserve(names_.size() + nameUnits);
    AdviseHugePages(sections_.data(), sections_.capacity() * sizeof(Section));
    AdviseHugePages(names_.data(), names_.capacity() * sizeof(char16_t));
}

size_t ProfileDocument::FindSection(std::u16string_view name) const {
    if (nameTable_.empty()) return 0;
    const uint32_t hash = FoldedNameHash(name);
    const size_t mask = nameTable_.size() - 1;
    for (size_t slot = hash & mask;; slot = (slot + 1) & mask) {
        const uint32_t index = nameTable_[slot];
        if (index == 0) return 0;
        const Section& section = sections_[index];
        if (section.hash == hash && SameName(NameOf(section), name)) return index;
    }
}

void ProfileDocument::EnterSection(size_t index) {
    const Section& entered = sections_[index];
    const std::u16string_view name = NameOf(entered);
    const size_t mask = nameTable_.size() - 1;
    for (size_t slot = entered.hash & mask;; slot = (slot + 1) & mask) {
        const uint32_t held = nameTable_[slot];
        if (held == 0) {
            nameTable_[slot] = static_cast<uint32_t>(index);
            return;
        }
        if (sections_[held].hash == entered.hash && SameName(NameOf(sections_[held]), name)) return;
    }
}

void ProfileDocument::IndexSections() {
    // Names of sections deleted since are dropped once they are half of what is kept.
    size_t live = 0;
    for (const Section& section : sections_) live += section.nameLength;
    if (names_.size() > 2 * live + 256) {
        std::u16string kept;
        kept.reserve(live);
        for (Section& section : sections_) {
            const size_t at = kept.size();
            kept.append(NameOf(section));
            section.nameAt = at;
        }
        names_ = std::move(kept);
    }
    size_t slots = 8;
    while (slots < 2 * sections_.size()) slots *= 2;
    nameTable_.clear();
    nameTable_.reserve(slots);
    AdviseHugePages(nameTable_.data(), slots * sizeof(uint32_t));
    nameTable_.assign(slots, 0);
    for (size_t i = 1; i < sections_.size(); ++i) EnterSection(i);
}

void ProfileDocument::IndexEntries(Body& body) {
    body.firstEntry.clear();
    for (size_t i = 0; i < body.lines.size(); ++i) {
        if (body.lines[i].kind == LineKind::Entry) body.firstEntry.emplace(FoldName(body.lines[i].name), i);
    }
}

ProfileDocument::Detail& ProfileDocument::DetailOf(const Section& section) const {
    if (!section.detail) section.detail = std::make_unique<Detail>();
    return *section.detail;
}

const ProfileDocument::KeyIndex& ProfileDocument::KeysOf(const Section& section) const {
    Detail& detail = DetailOf(section);
    if (!detail.keys) {
        auto keys = std::make_unique<KeyIndex>();
        const TextSpan span = SpanOf(section);
        // Offsets below are from the span's start.
        const char* text = span.bytes.data();
        ForEachLineIn(span, section.bodyBegin, section.end, [&](size_t lineBegin, size_t lineEnd, size_t) {
            const size_t begin = lineBegin - span.base;
            const size_t end = lineEnd - span.base;
            size_t first = begin;
            while (first < end && IsBlankByte(text[first])) ++first;
            if (first == end || text[first] == ';') return;
            const void* equals = std::memchr(text + first, '=', end - first);
            if (!equals) return;
            size_t nameEnd = static_cast<size_t>(static_cast<const char*>(equals) - text);
            while (nameEnd > first && IsBlankByte(text[nameEnd - 1])) --nameEnd;
            // ASCII names fold here; others are decoded in the file's code page first.
            std::u16string folded;
            folded.reserve(nameEnd - first);
            bool ascii = true;
            for (size_t i = first; i < nameEnd && ascii; ++i) {
                const unsigned char c = static_cast<unsigned char>(text[i]);
                ascii = c < 0x80;
                folded += static_cast<char16_t>(c >= 'a' && c <= 'z' ? c - ('a' - 'A') : c);
            }
            if (!ascii) folded = FoldName(DecodeText(span.bytes.substr(first, nameEnd - first), codePage_));
            keys->entries.emplace_back(NameHash(folded), lineBegin);
        });
        std::sort(keys->entries.begin(), keys->entries.end());
        detail.keys = std::move(keys);
    }
    return *detail.keys;
}

const ProfileDocument::Body& ProfileDocument::BodyOf(const Section& section) const {
    Detail& detail = DetailOf(section);
    if (!detail.body) {
        detail.keys.reset();
        auto body = std::make_unique<Body>();
        const TextSpan span = SpanOf(section);
        ForEachLineIn(span, section.bodyBegin, section.end, [&](size_t begin, size_t end, size_t) {
            body->lines.push_back(ReadLine(span, begin, end));
        });
        IndexEntries(*body);
        detail.body = std::move(body);
    }
    return *detail.body;
}

ProfileDocument::Body& ProfileDocument::BodyOf(Section& section) {
    return const_cast<Body&>(static_cast<const ProfileDocument*>(this)->BodyOf(static_cast<const Section&>(section)));
}

ProfileDocument::Section* ProfileDocument::FirstSection(std::u16string_view section) {
    const size_t found = FindSection(TrimBlanks(section));
    return found == 0 ? nullptr : &sections_[found];
}

const ProfileDocument::Section* ProfileDocument::FirstSection(std::u16string_view section) const {
    return const_cast<ProfileDocument*>(this)->FirstSection(section);
}

std::vector<std::u16string> ProfileDocument::SectionNames(size_t maxUnits) const {
    std::vector<std::u16string> names;
    size_t units = 0;
    for (size_t i = 1; i < sections_.size() && units < maxUnits; ++i) {
        const std::u16string_view name = NameOf(sections_[i]);
        if (name.empty() || FindSection(name) != i) continue;
        names.emplace_back(name);
        units += name.size() + 1;
    }
    return names;
}

const std::vector<ProfileLine>* ProfileDocument::SectionLines(std::u16string_view section) const {
    const Section* found = FirstSection(section);
    return found ? &BodyOf(*found).lines : nullptr;
}

const ProfileLine* ProfileDocument::FindEntry(std::u16string_view section, std::u16string_view key) const {
    const Section* found = FirstSection(section);
    if (!found) return nullptr;
    if (!ParsedBody(*found) && encoding_ == TextEncoding::Ansi) {
        // Only the lines whose names share the key's hash are parsed, the first in file order first.
        const KeyIndex& keys = KeysOf(*found);
        const std::u16string folded = FoldName(key);
        const uint64_t hash = NameHash(folded);
        for (auto at = std::lower_bound(keys.entries.begin(), keys.entries.end(), std::pair<uint64_t, size_t>(hash, 0));
             at != keys.entries.end() && at->first == hash; ++at) {
            auto read = keys.read.find(at->second);
            if (read == keys.read.end()) {
                const TextSpan span = SpanOf(*found);
                const size_t end =
                    span.base + FindLineEnd(span.bytes.data(), at->second - span.base, found->end - span.base);
                read = found->detail->keys->read.emplace(at->second, ReadLine(span, at->second, end)).first;
            }
            if (FoldName(read->second.name) == folded) return &read->second;
        }
        return nullptr;
    }
    const Body& body = BodyOf(*found);
    auto entry = body.firstEntry.find(FoldName(key));
    return entry == body.firstEntry.end() ? nullptr : &body.lines[entry->second];
}

// ---- Changes -----------------------------------------------------------------------------------

void ProfileDocument::Touch(Section& section, size_t index) {
    section.touched = true;
    size_t offset = section.begin;
    if (index != kNoOffset) {
        const std::vector<ProfileLine>& lines = section.detail->body->lines;
        offset = index < lines.size() ? lines[index].offset : section.end;
        if (offset == kNoOffset) offset = section.begin;
    }
    changedFrom_ = std::min(changedFrom_, offset);
}

size_t ProfileDocument::AppendPosition(const Body& body) {
    size_t position = body.lines.size();
    while (position > 0 && IsBlankLine(body.lines[position - 1])) --position;
    return position;
}

ProfileDocument::Section& ProfileDocument::AppendSection(std::u16string_view section) {
    Section& added = PushSection(TrimBlanks(section), textEnd_, textEnd_, textEnd_);
    added.fresh = true;
    DetailOf(added).body = std::make_unique<Body>();
    if (2 * sections_.size() > nameTable_.size()) {
        IndexSections();
    } else {
        EnterSection(sections_.size() - 1);
    }
    changedFrom_ = std::min(changedFrom_, textEnd_);
    return sections_.back();
}

bool ProfileDocument::SetValue(std::u16string_view section, std::u16string_view key, std::u16string_view value) {
    Section* found = FirstSection(section);
    Section& target = found ? *found : AppendSection(section);
    Body& body = BodyOf(target);
    auto entry = body.firstEntry.find(FoldName(key));
    if (entry != body.firstEntry.end()) {
        ProfileLine& line = body.lines[entry->second];
        if (line.value == TrimBlanks(value)) return false;
        Touch(target, entry->second);
        line = MakeEntry(line.name, value);  // the key keeps the spelling it had in the file
        return true;
    }
    // Only blank lines follow the insertion point, so no indexed entry moves.
    size_t position = AppendPosition(body);
    Touch(target, position);
    ProfileLine line = MakeEntry(TrimBlanks(key), value);
    if (line.kind == LineKind::Section) restructured_ = true;  // a key starting with '[' reads back as a section
    if (line.kind == LineKind::Entry) body.firstEntry.emplace(FoldName(line.name), position);
    body.lines.insert(body.lines.begin() + static_cast<std::ptrdiff_t>(position), std::move(line));
    return true;
}

bool ProfileDocument::DeleteKey(std::u16string_view section, std::u16string_view key) {
    Section* found = FirstSection(section);
    if (!found) return false;
    Body& body = BodyOf(*found);
    const std::u16string folded = FoldName(key);
    auto first = body.firstEntry.find(folded);
    if (first == body.firstEntry.end()) return false;
    Touch(*found, first->second);
    std::erase_if(body.lines, [&](const ProfileLine& line) {
        return line.kind == LineKind::Entry && FoldName(line.name) == folded;
    });
    IndexEntries(body);
    return true;
}

bool ProfileDocument::DeleteSection(std::u16string_view section) {
    const std::u16string name(TrimBlanks(section));
    if (FindSection(name) == 0) return false;
    const uint32_t hash = FoldedNameHash(name);
    auto named = [&](const Section& each) { return !each.preamble && each.hash == hash && SameName(NameOf(each), name); };
    for (Section& each : sections_) {
        if (named(each)) Touch(each, kNoOffset);
    }
    std::erase_if(sections_, named);
    IndexSections();
    return true;
}

bool ProfileDocument::ReplaceSection(std::u16string_view section, const std::vector<std::u16string>& lines) {
    Section* found = FirstSection(section);
    Section& target = found ? *found : AppendSection(section);
    Body& body = BodyOf(target);
    Touch(target, 0);
    // Blank lines that separate the section from the next one stay where they are.
    body.lines.erase(body.lines.begin(), body.lines.begin() + static_cast<std::ptrdiff_t>(AppendPosition(body)));
    std::vector<ProfileLine> parsed;
    for (const std::u16string& text : lines) {
        parsed.push_back(ParseProfileLine(text));
        if (parsed.back().kind == LineKind::Section) restructured_ = true;
    }
    body.lines.insert(body.lines.begin(), std::make_move_iterator(parsed.begin()), std::make_move_iterator(parsed.end()));
    IndexEntries(body);
    return true;
}

// ---- Writing -----------------------------------------------------------------------------------

std::string ProfileDocument::LineEnd() const {
    return encoding_ == TextEncoding::Utf16Le ? std::string("\r\0\n\0", 4) : std::string("\r\n");
}

std::string ProfileDocument::EncodeLine(const ProfileLine& line, bool& exact) const {
    if (line.offset != kNoOffset) return bytes_.substr(line.offset, line.length);
    if (encoding_ == TextEncoding::Utf16Le) return Utf16LeBytes(line.text);
    std::string bytes = EncodeText(line.text, codePage_);
    if (DecodeText(bytes, codePage_) != line.text) exact = false;
    return bytes;
}

ProfileDocument::Rewrite ProfileDocument::TakeRewrite() {
    Rewrite rewrite;
    if (!Resident()) {
        // Only a copy holding the file's bytes is changed (the file layer makes one first).
        rewrite.offset = textEnd_;
        return rewrite;
    }
    // Lines before the first irregular line end in CR LF already: from there on, every line is
    // written again.
    size_t from = std::min({changedFrom_, firstIrregular_, textEnd_});
    if (restructured_ || from <= textBegin_) from = 0;  // a whole new text, with its byte-order mark
    rewrite.offset = from;
    std::string& tail = rewrite.tail;
    // Mostly the old tail again: room for it at once, not doubled step by step over a large file.
    tail.reserve(textEnd_ - std::min(from, textEnd_) + 1024);
    if (from == 0 && encoding_ == TextEncoding::Utf16Le) tail = kUtf16Mark;
    const std::string lineEnd = LineEnd();
    // Lines before from stay where they are; the others are written at the tail's end.
    auto emit = [&](ProfileLine& line) {
        if (line.offset != kNoOffset && line.offset < from) return false;
        const std::string bytes = EncodeLine(line, rewrite.exact);
        line.offset = from + tail.size();
        line.length = bytes.size();
        line.text.clear();
        tail += bytes;
        tail += lineEnd;
        return true;
    };
    // Sections that end before from are neither changed nor moved: the walk starts after them.
    auto first = std::partition_point(sections_.begin(), sections_.end(),
                                      [from](const Section& section) { return !section.fresh && section.end < from; });
    for (auto at = first; at != sections_.end(); ++at) {
        Section& section = *at;
        if (!section.fresh && !section.touched && section.end <= from) continue;
        const bool regular = firstIrregular_ == kNoOffset || section.end <= firstIrregular_;
        if (!section.fresh && !section.touched && from <= section.begin && regular) {
            // An untouched section after the change moves as it is.
            const size_t moved = from + tail.size();
            tail.append(bytes_, section.begin, section.end - section.begin);
            const size_t shift = moved - section.begin;  // wraps when the section moves back
            section.begin += shift;
            section.bodyBegin += shift;
            section.end += shift;
            if (section.detail) {
                if (section.detail->body) {
                    for (ProfileLine& line : section.detail->body->lines) line.offset += shift;
                }
                section.detail->keys.reset();  // made again from the moved bytes when asked for
            }
            continue;
        }
        Body& body = BodyOf(section);
        if (!section.preamble) {
            // The header line: its bytes in the file, or its text when the section is new.
            ProfileLine header;
            header.kind = LineKind::Section;
            if (section.fresh) {
                header.text = u"[" + std::u16string(NameOf(section)) + u"]";
            } else {
                header.offset = section.begin;
                header.length = HeaderLength(section);
            }
            if (emit(header)) {
                section.begin = header.offset;
                section.bodyBegin = from + tail.size();
                section.headerEndBytes = static_cast<uint32_t>(lineEnd.size());
            }
        }
        for (ProfileLine& line : body.lines) emit(line);
        section.end = from + tail.size();
        section.fresh = false;
        section.touched = false;
    }
    if (bytes_.capacity() < from + tail.size()) {
        // A new block of the size needed (growing the old one would double it).
        std::string joined;
        joined.reserve(from + tail.size());
        joined.append(bytes_, 0, from);
        joined += tail;
        bytes_ = std::move(joined);
    } else {
        bytes_.resize(from);
        bytes_ += tail;
    }
    textEnd_ = bytes_.size();
    firstIrregular_ = kNoOffset;
    changedFrom_ = kNoOffset;
    if (restructured_) *this = ProfileDocument(std::move(bytes_), codePage_);
    return rewrite;
}

}  // namespace tavl::platform::profile
