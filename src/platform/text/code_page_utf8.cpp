// UTF-8 (code page 65001): ill-formed input becomes U+FFFD, unpaired surrogates are encoded as U+FFFD.
#include "text/code_page.h"

namespace tavl::platform {
namespace {

constexpr char16_t kReplacement = 0xFFFD;

size_t SequenceLength(BYTE lead) {
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}

// The code point of a well-formed sequence at bytes[at], or -1 (overlong forms, encoded
// surrogates and values past U+10FFFF are ill-formed).
long DecodeSequence(std::string_view bytes, size_t at, size_t length) {
    if (length == 0 || at + length > bytes.size()) return -1;
    BYTE lead = static_cast<BYTE>(bytes[at]);
    long value = length == 1 ? lead : lead & (0xFF >> (length + 1));
    for (size_t k = 1; k < length; ++k) {
        BYTE next = static_cast<BYTE>(bytes[at + k]);
        if ((next & 0xC0) != 0x80) return -1;
        value = value << 6 | (next & 0x3F);
    }
    static constexpr long kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (value < kSmallest[length] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return -1;
    return value;
}

bool DecodeUtf8(std::string_view bytes, InvalidInput invalid, std::u16string& out) {
    out.reserve(out.size() + bytes.size());
    size_t at = 0;
    while (at < bytes.size()) {
        size_t length = SequenceLength(static_cast<BYTE>(bytes[at]));
        long value = DecodeSequence(bytes, at, length);
        if (value < 0) {
            if (invalid == InvalidInput::Fail) return false;
            out += kReplacement;
            ++at;
            continue;
        }
        if (value >= 0x10000) {
            out += static_cast<char16_t>(0xD800 + ((value - 0x10000) >> 10));
            out += static_cast<char16_t>(0xDC00 + ((value - 0x10000) & 0x3FF));
        } else {
            out += static_cast<char16_t>(value);
        }
        at += length;
    }
    return true;
}

void EncodeUtf8(std::u16string_view text, std::string_view, bool&, std::string& out) {
    out.reserve(out.size() + text.size() * 3);
    for (size_t i = 0; i < text.size(); ++i) {
        unsigned long value = text[i];
        if (value >= 0xD800 && value <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            value = 0x10000 + ((value - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (value >= 0xD800 && value <= 0xDFFF) {
            value = kReplacement;
        }
        if (value < 0x80) {
            out += static_cast<char>(value);
        } else if (value < 0x800) {
            out += static_cast<char>(0xC0 | (value >> 6));
            out += static_cast<char>(0x80 | (value & 0x3F));
        } else if (value < 0x10000) {
            out += static_cast<char>(0xE0 | (value >> 12));
            out += static_cast<char>(0x80 | ((value >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (value & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (value >> 18));
            out += static_cast<char>(0x80 | ((value >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((value >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (value & 0x3F));
        }
    }
}

size_t CharacterBytesUtf8(BYTE byte) {
    size_t length = SequenceLength(byte);
    return length ? length : 1;
}

}  // namespace

const CodePageCodec& Utf8Codec() {
    static const CodePageCodec codec{65001, DecodeUtf8, EncodeUtf8, NeverLead, CharacterBytesUtf8};
    return codec;
}

}  // namespace tavl::platform
