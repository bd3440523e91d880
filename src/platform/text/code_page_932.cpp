// Windows-932 (Japanese Shift-JIS with the Windows extensions): tables built once from the host C
// library's CP932 converter, with Windows' own choices for the bytes and duplicates it leaves open.
#include <iconv.h>

#include <memory>
#include <vector>

#include "text/code_page.h"

namespace tavl::platform {
namespace {

// What Windows gives for an undefined byte sequence in this code page (KATAKANA MIDDLE DOT).
constexpr char16_t kUnicodeDefault = 0x30FB;

bool IsLead(BYTE byte) { return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC); }
bool IsTrail(BYTE byte) { return byte >= 0x40 && byte <= 0xFC && byte != 0x7F; }

// Single bytes the host converter rejects but Windows maps (to C1 and private-use characters).
struct SingleByteOverride {
    BYTE byte;
    char16_t character;
};
constexpr SingleByteOverride kSingleByteOverrides[] = {
    {0x80, 0x0080}, {0xA0, 0xF8F0}, {0xFD, 0xF8F1}, {0xFE, 0xF8F2}, {0xFF, 0xF8F3},
};

struct Tables {
    // Index: a single byte (< 0x100) or lead << 8 | trail. 0 = undefined (except byte 0).
    std::vector<char16_t> decode = std::vector<char16_t>(0x10000, 0);
    // Index: a UTF-16 unit. 0 = no byte sequence (except U+0000).
    std::vector<uint16_t> encode = std::vector<uint16_t>(0x10000, 0);
};

struct IconvCloser {
    void operator()(void* handle) const { iconv_close(static_cast<iconv_t>(handle)); }
};

char16_t ConvertWithHost(iconv_t converter, const char* bytes, size_t count) {
    char in[2] = {bytes[0], count > 1 ? bytes[1] : '\0'};
    char out[8];
    char* inPointer = in;
    char* outPointer = out;
    size_t inLeft = count;
    size_t outLeft = sizeof(out);
    iconv(converter, nullptr, nullptr, nullptr, nullptr);
    if (iconv(converter, &inPointer, &inLeft, &outPointer, &outLeft) == static_cast<size_t>(-1)) return 0;
    if (sizeof(out) - outLeft != 2) return 0;  // only BMP characters belong to this code page
    return static_cast<char16_t>(static_cast<BYTE>(out[0]) | (static_cast<BYTE>(out[1]) << 8));
}

void AddEncoding(Tables& tables, char16_t character, uint16_t code) {
    if (character && !tables.encode[character]) tables.encode[character] = code;
}

// Builds both tables; null when the host has no CP932 converter.
std::unique_ptr<Tables> BuildTables() {
    iconv_t raw = iconv_open("UTF-16LE", "CP932");
    if (raw == reinterpret_cast<iconv_t>(-1)) return nullptr;
    std::unique_ptr<void, IconvCloser> converter(raw);
    auto tables = std::make_unique<Tables>();
    for (unsigned byte = 0; byte < 0x100; ++byte) {
        if (IsLead(static_cast<BYTE>(byte))) continue;
        char single = static_cast<char>(byte);
        tables->decode[byte] = byte == 0 ? 0 : ConvertWithHost(raw, &single, 1);
    }
    for (const SingleByteOverride& entry : kSingleByteOverrides) tables->decode[entry.byte] = entry.character;
    for (unsigned byte = 1; byte < 0x100; ++byte) AddEncoding(*tables, tables->decode[byte], static_cast<uint16_t>(byte));

    // Several characters have two or three codes. Windows encodes each to its first code, except
    // that the IBM extensions in 0xFA-0xFC win over their NEC-selected copies in 0xED-0xEE; so the
    // reverse table is filled first-come in that lead order.
    std::vector<unsigned> leads;
    for (unsigned lead = 0x81; lead <= 0xFC; ++lead) {
        if (IsLead(static_cast<BYTE>(lead)) && lead != 0xED && lead != 0xEE) leads.push_back(lead);
    }
    leads.push_back(0xED);
    leads.push_back(0xEE);
    for (unsigned lead : leads) {
        for (unsigned trail = 0x40; trail <= 0xFC; ++trail) {
            if (!IsTrail(static_cast<BYTE>(trail))) continue;
            char pair[2] = {static_cast<char>(lead), static_cast<char>(trail)};
            unsigned code = lead << 8 | trail;
            tables->decode[code] = ConvertWithHost(raw, pair, 2);
            AddEncoding(*tables, tables->decode[code], static_cast<uint16_t>(code));
        }
    }
    return tables;
}

const Tables* SharedTables() {
    static const std::unique_ptr<Tables> tables = BuildTables();
    return tables.get();
}

bool Decode932(std::string_view bytes, InvalidInput invalid, std::u16string& out) {
    const Tables& tables = *SharedTables();
    out.reserve(out.size() + bytes.size());
    for (size_t i = 0; i < bytes.size(); ++i) {
        BYTE byte = static_cast<BYTE>(bytes[i]);
        char16_t character = tables.decode[byte];
        if (IsLead(byte)) {
            // A lead byte without a trail byte is undefined on its own; the next byte is read anew.
            BYTE trail = i + 1 < bytes.size() ? static_cast<BYTE>(bytes[i + 1]) : 0;
            character = 0;
            if (IsTrail(trail)) {
                character = tables.decode[byte << 8 | trail];
                ++i;
            }
        }
        if (!character && byte) {
            if (invalid == InvalidInput::Fail) return false;
            character = kUnicodeDefault;
        }
        out += character;
    }
    return true;
}

void Encode932(std::u16string_view text, std::string_view defaultChar, bool& usedDefault,
            std::string& out) {
    const Tables& tables = *SharedTables();
    out.reserve(out.size() + text.size() * 2);
    for (size_t i = 0; i < text.size(); ++i) {
        char16_t character = text[i];
        uint16_t code = tables.encode[character];
        if (character == 0) {
            out += '\0';
        } else if (code > 0xFF) {
            out += static_cast<char>(code >> 8);
            out += static_cast<char>(code & 0xFF);
        } else if (code) {
            out += static_cast<char>(code);
        } else {
            if (character >= 0xD800 && character <= 0xDBFF && i + 1 < text.size() &&
                text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
                ++i;  // a surrogate pair is one character and gets one default
            }
            out += defaultChar;
            usedDefault = true;
        }
    }
}

size_t CharacterBytes932(BYTE byte) { return IsLead(byte) ? 2 : 1; }

}  // namespace

const CodePageCodec* Windows932Codec() {
    static const CodePageCodec codec{932, Decode932, Encode932, IsLead, CharacterBytes932};
    return SharedTables() ? &codec : nullptr;
}

}  // namespace tavl::platform
