// REGEDIT4 text of a registry hive: writing and bounds-checked reading.
#include "registry/registry_text.h"

#include <cstdio>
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

void ParseValueLine(std::string_view line, LineReader& reader, Key* key) {
    std::u16string name;
    if (line.front() == '@') {
        line.remove_prefix(1);
    } else {
        std::string quoted;
        if (!ReadQuoted(line, quoted)) return;
        name = NameFromText(quoted);
    }
    line = Trim(line);
    if (line.empty() || line.front() != '=') return;
    std::string data(Trim(line.substr(1)));
    // Long hex data continues on the next lines after a trailing backslash.
    std::string_view next;
    while (data.rfind("hex", 0) == 0 && !data.empty() && data.back() == '\\' && reader.Next(next)) {
        data.pop_back();
        data += next;
    }
    DWORD type = 0;
    std::vector<BYTE> bytes;
    if (key && IsStorableValueName(name) && ParseData(data, type, bytes)) key->SetValue(name, type, std::move(bytes));
}

Key* ParseSection(std::string_view line, Key& root, std::u16string_view hiveName) {
    size_t close = line.rfind(']');
    if (close == std::string_view::npos || close < 1) return nullptr;
    std::u16string path = NameFromText(line.substr(1, close - 1));
    if (!path.empty() && path.front() == u'-') return nullptr;
    KeyPath parts = SplitKeyPath(path);
    if (parts.empty() || FoldName(parts.front()) != FoldName(hiveName)) return nullptr;
    parts.erase(parts.begin());
    if (!IsStorableKeyPath(parts)) return nullptr;
    Key* key = &root;
    for (const auto& part : parts) key = &key->AddSubkey(part);
    return key;
}

}  // namespace

std::string FormatHive(const Key& root, std::u16string_view hiveName, uint64_t generation) {
    std::string out = "REGEDIT4\n";
    out += kGenerationComment;
    out += std::to_string(generation) + "\n\n";
    FormatKey(root, NameToText(hiveName), !root.Values().empty(), out);
    return out;
}

HiveText ParseHiveText(std::string_view text, std::u16string_view hiveName) {
    HiveText hive;
    Key* current = nullptr;
    LineReader reader(text);
    std::string_view line;
    while (reader.Next(line)) {
        if (line.empty()) continue;
        if (line.front() == ';') {
            if (line.substr(0, kGenerationComment.size()) == kGenerationComment) {
                std::string_view digits = line.substr(kGenerationComment.size());
                std::from_chars(digits.data(), digits.data() + digits.size(), hive.generation);
            }
        } else if (line.front() == '[') {
            current = ParseSection(line, hive.root, hiveName);
        } else if (line.front() == '"' || line.front() == '@') {
            ParseValueLine(line, reader, current);
        }
    }
    return hive;
}

}  // namespace tavl::platform::registry
