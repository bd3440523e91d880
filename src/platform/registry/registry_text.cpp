// REGEDIT4 text of a registry hive: writing and bounds-checked reading.
#include "registry/registry_text.h"

#include <cstdio>
#include <algorithm>
#include <charconv>

#include "platform/base/kernel32.h"
#include "platform/security/advapi32.h"
#include "platform/base/wide_string.h"
#include "registry/registry_names.h"

namespace tavl::platform::registry {
namespace {

constexpr size_t kHexLineLimit = 76;
constexpr std::string_view kGenerationComment = "; change log generation ";

std::string Quote(std::u16string_view text) {
    std::string out = "\"";
    for (char c : NameToText(text)) {
        if (c == '\\' || c == '"') out += '\\';
        out += c;
    }
    return out + "\"";
}

std::string FormatName(std::u16string_view name) { return name.empty() ? "@" : Quote(name); }

// The text of a REG_SZ when it can be written as a quoted string without changing its bytes.
bool AsPlainText(const Value& value, std::u16string& text) {
    if (value.type != REG_SZ || value.data.size() < 2 || value.data.size() % 2 != 0) return false;
    size_t count = value.data.size() / 2;
    text.clear();
    for (size_t i = 0; i < count; ++i) {
        WCHAR c = static_cast<WCHAR>(value.data[2 * i] | (value.data[2 * i + 1] << 8));
        bool last = i + 1 == count;
        if (last) return c == 0;
        if (c < 0x20 || c > 0x7E) return false;
        text += c;
    }
    return false;
}

std::string FormatHex(const std::string& prefix, const std::vector<BYTE>& data) {
    std::string out = prefix;
    size_t lineStart = 0;
    char digits[4];
    for (size_t i = 0; i < data.size(); ++i) {
        std::snprintf(digits, sizeof digits, "%02x", data[i]);
        out += digits;
        if (i + 1 == data.size()) break;
        out += ',';
        if (out.size() - lineStart > kHexLineLimit) {
            out += "\\\n  ";
            lineStart = out.size() - 2;
        }
    }
    return out;
}

std::string FormatValue(const Value& value) {
    std::string line = FormatName(value.name) + "=";
    std::u16string text;
    if (AsPlainText(value, text)) return line + Quote(text);
    if (value.type == REG_DWORD && value.data.size() == 4) {
        DWORD number = value.data[0] | (value.data[1] << 8) | (value.data[2] << 16) |
                       (static_cast<DWORD>(value.data[3]) << 24);
        char digits[16];
        std::snprintf(digits, sizeof digits, "%08x", number);
        return line + "dword:" + digits;
    }
    if (value.type == REG_BINARY) return FormatHex(line + "hex:", value.data);
    char prefix[24];
    std::snprintf(prefix, sizeof prefix, "hex(%x):", value.type);
    return FormatHex(line + prefix, value.data);
}

void FormatKey(const Key& key, const std::string& path, bool writeSection, std::string& out) {
    if (writeSection) {
        out += "[" + path + "]\n";
        for (const Value& value : key.Values()) out += FormatValue(value) + "\n";
        out += "\n";
    }
    for (const auto& subkey : key.Subkeys()) {
        FormatKey(*subkey, path + "\\" + NameToText(subkey->Name()), true, out);
    }
}

// ---- Reading ------------------------------------------------------------------------------------

std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) {
        text.remove_suffix(1);
    }
    return text;
}

class LineReader {
public:
    explicit LineReader(std::string_view text) : text_(text) {}
    bool Next(std::string_view& line) {
        if (position_ >= text_.size()) return false;
        size_t end = text_.find('\n', position_);
        if (end == std::string_view::npos) end = text_.size();
        line = Trim(text_.substr(position_, end - position_));
        position_ = end + 1;
        return true;
    }

private:
    std::string_view text_;
    size_t position_ = 0;
};

// The lines of a hive's text read from its source a block at a time, so that the whole text is
// never held at once; each line is trimmed as LineReader trims it, and End() is the offset just
// past the last line read (its newline included).
class SourceLines {
public:
    explicit SourceLines(const HiveSource& source) : source_(source) {}

    bool Next(std::string_view& line) {
        size_t end = buffer_.find('\n', at_);
        while (end == std::string::npos && !atEnd_) {
            const size_t searched = buffer_.size() - at_;  // a long line is searched once only
            Fill();
            end = buffer_.find('\n', searched);
        }
        if (at_ >= buffer_.size()) return false;
        if (end == std::string::npos) end = buffer_.size();
        line = Trim(std::string_view(buffer_).substr(at_, end - at_));
        at_ = std::min(end + 1, buffer_.size());
        lineEnd_ = bufferOffset_ + at_;
        return true;
    }
    uint64_t End() const { return lineEnd_; }

private:
    static constexpr size_t kBlockSize = 256 * 1024;

    // Drops the lines already read and appends the next block (a line longer than a block grows
    // the buffer).
    void Fill() {
        buffer_.erase(0, at_);
        bufferOffset_ += at_;
        at_ = 0;
        const size_t before = buffer_.size();
        if (!source_.Read(bufferOffset_ + before, kBlockSize, buffer_) || buffer_.size() == before) atEnd_ = true;
    }

    const HiveSource& source_;
    std::string buffer_;
    uint64_t bufferOffset_ = 0;  // offset of buffer_[0] in the text
    size_t at_ = 0;
    bool atEnd_ = false;
    uint64_t lineEnd_ = 0;
};

// Reads a quoted string at the start of text (\\ and \" escaped); the rest follows it.
bool ReadQuoted(std::string_view& text, std::string& out) {
    if (text.empty() || text.front() != '"') return false;
    out.clear();
    for (size_t i = 1; i < text.size(); ++i) {
        char c = text[i];
        if (c == '\\' && i + 1 < text.size()) {
            out += text[++i];
        } else if (c == '"') {
            text.remove_prefix(i + 1);
            return true;
        } else {
            out += c;
        }
    }
    return false;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool ParseHexNumber(std::string_view text, DWORD& number) {
    if (text.empty() || text.size() > 8) return false;
    number = 0;
    for (char c : text) {
        int digit = HexDigit(c);
        if (digit < 0) return false;
        number = (number << 4) | static_cast<DWORD>(digit);
    }
    return true;
}

bool ParseHexBytes(std::string_view text, std::vector<BYTE>& bytes) {
    bytes.clear();
    text = Trim(text);
    while (!text.empty()) {
        size_t comma = text.find(',');
        std::string_view item = Trim(text.substr(0, comma));
        DWORD byte = 0;
        if (item.size() > 2 || !ParseHexNumber(item, byte)) return false;
        bytes.push_back(static_cast<BYTE>(byte));
        if (comma == std::string_view::npos) break;
        text.remove_prefix(comma + 1);
        if (Trim(text).empty()) return false;  // a trailing comma
    }
    return true;
}

std::vector<BYTE> Utf16Bytes(std::u16string_view text) {
    std::vector<BYTE> bytes;
    bytes.reserve(text.size() * 2 + 2);
    for (WCHAR c : text) {
        bytes.push_back(static_cast<BYTE>(c & 0xFF));
        bytes.push_back(static_cast<BYTE>(c >> 8));
    }
    bytes.push_back(0);
    bytes.push_back(0);
    return bytes;
}

// Parses the data part of a value line ("text", dword:, hex:, hex(n):).
bool ParseData(std::string_view text, DWORD& type, std::vector<BYTE>& data) {
    if (!text.empty() && text.front() == '"') {
        std::string content;
        if (!ReadQuoted(text, content) || !Trim(text).empty()) return false;
        type = REG_SZ;
        data = Utf16Bytes(WideFromUtf8(content));
        return true;
    }
    constexpr std::string_view kDword = "dword:";
    if (text.substr(0, kDword.size()) == kDword) {
        DWORD number = 0;
        if (!ParseHexNumber(text.substr(kDword.size()), number)) return false;
        type = REG_DWORD;
        data = {static_cast<BYTE>(number), static_cast<BYTE>(number >> 8),
                static_cast<BYTE>(number >> 16), static_cast<BYTE>(number >> 24)};
        return true;
    }
    if (text.substr(0, 3) != "hex") return false;
    text.remove_prefix(3);
    type = REG_BINARY;
    if (!text.empty() && text.front() == '(') {
        size_t close = text.find(')');
        if (close == std::string_view::npos || !ParseHexNumber(text.substr(1, close - 1), type)) return false;
        text.remove_prefix(close + 1);
    }
    if (text.empty() || text.front() != ':') return false;
    return ParseHexBytes(text.substr(1), data);
}

// Reads a value line: its name and its data text, with the lines that continue long hex data
// after a trailing backslash. name may be null when only the extent of the value is wanted.
template <typename Lines>
bool ReadValueText(std::string_view line, Lines& reader, std::u16string* name, std::string& data) {
    if (line.front() == '@') {
        line.remove_prefix(1);
        if (name) name->clear();
    } else {
        std::string quoted;
        if (!ReadQuoted(line, quoted)) return false;
        if (name) *name = NameFromText(quoted);
    }
    line = Trim(line);
    if (line.empty() || line.front() != '=') return false;
    data = Trim(line.substr(1));
    std::string_view next;
    while (data.rfind("hex", 0) == 0 && !data.empty() && data.back() == '\\' && reader.Next(next)) {
        data.pop_back();
        data += next;
    }
    return true;
}

// Finds or makes the key of each section header. Sections of a hive's text mostly follow their
// parent or a sibling, so the keys of the components a header shares, byte for byte, with the
// previous valid header are taken over without decoding or looking them up again.
class SectionReader {
public:
    SectionReader(Key& root, std::u16string_view hiveName) : root_(root), foldedHive_(FoldName(hiveName)) {}

    // The key of a "[HIVE\Key\Sub]" line; null for a deletion, another hive or a path that
    // cannot be stored.
    Key* Read(std::string_view line) {
        size_t close = line.rfind(']');
        if (close == std::string_view::npos || close < 1) return nullptr;
        std::string_view path = line.substr(1, close - 1);
        if (!path.empty() && path.front() == '-') return nullptr;
        components_.clear();
        for (size_t start = 0; start <= path.size();) {
            size_t end = std::min(path.find('\\', start), path.size());
            if (end > start) components_.push_back(path.substr(start, end - start));
            start = end + 1;
        }
        if (components_.empty() || components_.size() - 1 > kMaxKeyDepth) return nullptr;
        size_t shared = 0;
        while (shared < components_.size() && shared < previous_.size() && previous_[shared].text == components_[shared]) {
            ++shared;
        }
        if (shared == 0 && FoldName(NameFromText(components_[0])) != foldedHive_) return nullptr;
        names_.clear();
        for (size_t i = std::max<size_t>(shared, 1); i < components_.size(); ++i) {
            names_.push_back(NameFromText(components_[i]));
            if (!IsStorableKeyName(names_.back())) return nullptr;
        }
        previous_.resize(std::max<size_t>(shared, 1));
        if (shared == 0) previous_[0] = Level{std::string(components_[0]), &root_};
        Key* key = previous_.back().key;
        for (size_t i = previous_.size(); i < components_.size(); ++i) {
            key = &key->AddSubkey(names_[i - (components_.size() - names_.size())]);
            previous_.push_back(Level{std::string(components_[i]), key});
        }
        return key;
    }

private:
    struct Level {
        std::string text;  // the component as the header spells it (the line itself does not stay)
        Key* key;
    };
    Key& root_;
    std::u16string foldedHive_;
    std::vector<Level> previous_;
    std::vector<std::string_view> components_;
    std::vector<std::u16string> names_;
};

}  // namespace

std::string FormatHive(const Key& root, std::u16string_view hiveName, uint64_t generation) {
    std::string out = "REGEDIT4\n";
    out += kGenerationComment;
    out += std::to_string(generation) + "\n\n";
    FormatKey(root, NameToText(hiveName), !root.Values().empty(), out);
    return out;
}

void ReadValueLines(std::string_view lines, const ValueStore& store) {
    LineReader reader(lines);
    std::string_view line;
    std::u16string name;
    std::string data;
    while (reader.Next(line)) {
        if (line.empty() || (line.front() != '"' && line.front() != '@')) continue;
        DWORD type = 0;
        std::vector<BYTE> bytes;
        if (ReadValueText(line, reader, &name, data) && IsStorableValueName(name) && ParseData(data, type, bytes)) {
            store(name, type, std::move(bytes));
        }
    }
}

HiveText ParseHiveText(std::shared_ptr<const HiveSource> source, std::u16string_view hiveName) {
    HiveText hive;
    Key* current = nullptr;
    SectionReader sections(hive.root, hiveName);
    // The value lines of a section stay in the text until the key's values are first looked at.
    uint64_t linesStart = 0;
    auto endSection = [&](uint64_t end) {
        if (current && end > linesStart) current->AddValueLines(source, TextRange{linesStart, end - linesStart});
    };
    SourceLines reader(*source);
    std::string_view line;
    std::string data;
    uint64_t lineStart = 0;
    for (; reader.Next(line); lineStart = reader.End()) {
        if (line.empty()) continue;
        if (line.front() == ';') {
            if (line.substr(0, kGenerationComment.size()) == kGenerationComment) {
                std::string_view digits = line.substr(kGenerationComment.size());
                std::from_chars(digits.data(), digits.data() + digits.size(), hive.generation);
            }
        } else if (line.front() == '[') {
            endSection(lineStart);
            current = sections.Read(line);
            linesStart = reader.End();
        } else if ((line.front() == '"' || line.front() == '@') && line.back() == '\\') {
            ReadValueText(line, reader, nullptr, data);  // its continuation lines are not headers
        }
    }
    endSection(lineStart);
    return hive;
}

HiveText ParseHiveText(std::string_view text, std::u16string_view hiveName) {
    return ParseHiveText(std::make_shared<HiveSource>(std::string(text), &ReadValueLines), hiveName);
}

}  // namespace tavl::platform::registry
