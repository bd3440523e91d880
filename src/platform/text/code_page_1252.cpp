// Windows-1252 (Western European): ASCII and Latin-1 with typographic characters in 0x80-0x9F.
#include <array>

#include "text/code_page.h"

namespace tavl::platform {
namespace {

// 0x80-0x9F. The five bytes Windows leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the C1
// control of the same value, as Windows converts them, so that every byte survives a round trip.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88-8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98-9F
};

char16_t DecodeByte(BYTE byte) {
    if (byte >= 0x80 && byte <= 0x9F) return kHighControls[byte - 0x80];
    return byte;
}

// The byte of a character, or -1 when 1252 has none.
int EncodeCharacter(char16_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return c;
    for (size_t i = 0; i < kHighControls.size(); ++i) {
        if (kHighControls[i] == c) return static_cast<int>(0x80 + i);
    }
    return -1;
}

bool Decode1252(std::string_view bytes, InvalidInput, std::u16string& out) {
    out.reserve(out.size() + bytes.size());
    for (char byte : bytes) out += DecodeByte(static_cast<BYTE>(byte));
    return true;
}

void Encode1252(std::u16string_view text, std::string_view defaultChar, bool& usedDefault,
            std::string& out) {
    out.reserve(out.size() + text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        int byte = EncodeCharacter(text[i]);
        if (byte >= 0) {
            out += static_cast<char>(byte);
            continue;
        }
        // A surrogate pair is one character and gets one default.
        if (text[i] >= 0xD800 && text[i] <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            ++i;
        }
        out += defaultChar;
        usedDefault = true;
    }
}

size_t SingleByte(BYTE) { return 1; }

}  // namespace

const CodePageCodec& Windows1252Codec() {
    static const CodePageCodec codec{1252, Decode1252, Encode1252, NeverLead, SingleByte};
    return codec;
}

}  // namespace tavl::platform
