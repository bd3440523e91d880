// Registry names: limits, the case fold, and the UTF-8 form that keeps lone surrogates.
#include "registry/registry_names.h"

#include <algorithm>

#include "platform/base/wide_string.h"
#include "text/utf8_encoding.h"

namespace tavl::platform::registry {

// Folds, compares and checks registry names and converts them between UTF-16 and the hive's text
// form. The fold works unit by unit and so keeps a name's length, which the comparison and the
// value look-up rely on. NameToText joins surrogate pairs into one code point, and NameFromText
// splits them again after DecodeSequence has checked the bytes.
std::u16string FoldName(std::u16string_view name) {
    std::u16string folded(name);
    for (char16_t& c : folded) c = WideToUpper(c);
    return folded;
}

// The first argument must already be folded; only name is folded on the way. When one is a prefix
// of the other the shorter sorts first, so "AB" against "abc" gives -1. The ASCII shortcut has to
// agree with WideToUpper, since sorted subkeys are searched with this result.
int CompareWithFold(std::u16string_view folded, std::u16string_view name) {
    const size_t common = std::min(folded.size(), name.size());
    for (size_t i = 0; i < common; ++i) {
        const char16_t c = name[i];
        // ASCII folds here; the rest through the one fold of every name.
        const char16_t wanted = c < 0x80 ? (c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - 32) : c) : WideToUpper(c);
        if (folded[i] != wanted) return folded[i] < wanted ? -1 : 1;
    }
    if (folded.size() == name.size()) return 0;
    return folded.size() < name.size() ? -1 : 1;
}

bool IsStorableName(std::u16string_view name) {
    for (char16_t c : name) {
        if (c < 0x20) return false;
    }
    return true;
}

bool IsStorableKeyName(std::u16string_view name) {
    return !name.empty() && name.size() <= kMaxKeyNameChars && name.find(u'\\') == std::u16string_view::npos &&
           IsStorableName(name);
}

// Unlike a key name, a value name may be empty (the default value) and may contain a backslash.
bool IsStorableValueName(std::u16string_view name) {
    return name.size() <= kMaxValueNameChars && IsStorableName(name);
}

bool IsStorableKeyPath(const std::vector<std::u16string>& path) {
    if (path.size() > kMaxKeyDepth) return false;
    for (const auto& part : path) {
        if (!IsStorableKeyName(part)) return false;
    }
    return true;
}

namespace {

bool IsHighSurrogate(char32_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(char32_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// The code point of the well-formed sequence at text[at] and its length; 0 when it is not one.
// Surrogate code points are accepted (they are how lone surrogates are written).
size_t DecodeSequence(std::string_view text, size_t at, char32_t& cp) {
    unsigned char lead = static_cast<unsigned char>(text[at]);
    size_t length = 0;
    char32_t minimum = 0;
    if (lead < 0x80) return cp = lead, 1;
    // minimum is the smallest code point that needs this length, so overlong forms fail the last
    // check: C0 80 decodes to 0, which is below 0x80.
    if ((lead & 0xE0) == 0xC0) length = 2, cp = lead & 0x1F, minimum = 0x80;
    else if ((lead & 0xF0) == 0xE0) length = 3, cp = lead & 0x0F, minimum = 0x800;
    else if ((lead & 0xF8) == 0xF0) length = 4, cp = lead & 0x07, minimum = 0x10000;
    else return 0;
    if (at + length > text.size()) return 0;
    for (size_t k = 1; k < length; ++k) {
        unsigned char next = static_cast<unsigned char>(text[at + k]);
        if ((next & 0xC0) != 0x80) return 0;
        // Each following byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
        cp = (cp << 6) | (next & 0x3F);
    }
    return cp >= minimum && cp <= 0x10FFFF ? length : 0;
}

}  // namespace

std::string NameToText(std::u16string_view name) {
    std::string out;
    out.reserve(name.size());
    for (size_t i = 0; i < name.size(); ++i) {
        char32_t cp = name[i];
        if (IsHighSurrogate(cp) && i + 1 < name.size() && IsLowSurrogate(name[i + 1])) {
            // For example, D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600. The extra increment
            // skips the low half, which is already used.
            cp = 0x10000 + ((cp - 0xD800) << 10) + (name[i + 1] - 0xDC00);
            ++i;
        }
        AppendUtf8(cp, out);
    }
    return out;
}

std::u16string NameFromText(std::string_view text) {
    std::u16string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        char32_t cp = 0;
        size_t length = DecodeSequence(text, i, cp);
        if (length == 0) {
            // Only one byte is skipped, so decoding resumes at the very next one. A cut-off E2 82
            // at the end therefore gives two replacement characters.
            out += u'\uFFFD';
            ++i;
            continue;
        }
        i += length;
        if (cp >= 0x10000) {
            // The reverse of the joining in NameToText: 0x1F600 leaves 0xF600, whose upper bits
            // 0x3D give D83D and lower ten bits 0x200 give DE00.
            cp -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (cp >> 10));
            out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
        } else {
            out += static_cast<char16_t>(cp);
        }
    }
    return out;
}

}  // namespace tavl::platform::registry
