// The code-page calls of kernel32: GetACP, MultiByteToWideChar, WideCharToMultiByte and the DBCS
// lead-byte tests, over the codec records of code_page.h.
#include "text/code_page.h"

#include <cstring>

#include "files/file_errors.h"
#include "machine/machine_state.h"
#include "platform/base/wide_string.h"
#include "platform/base/kernel32.h"

namespace tavl::platform {
namespace {

constexpr DWORD kErrorNoUnicodeTranslation = 1113;
constexpr DWORD kWcErrInvalidChars = 0x00000080;

struct CodecEntry {
    UINT codePage;
    const CodePageCodec* (*find)();
};

constexpr CodecEntry kCodecs[] = {
    {932, [] { return Windows932Codec(); }},
    {1252, [] { return &Windows1252Codec(); }},
    {CP_UTF8, [] { return &Utf8Codec(); }},
};

// The longest prefix of at most limit bytes that does not cut a character in two.
size_t WholeCharacterPrefix(const CodePageCodec& codec, const std::string& bytes, size_t limit) {
    size_t at = 0;
    while (at < bytes.size()) {
        size_t next = at + codec.characterBytes(static_cast<BYTE>(bytes[at]));
        if (next > limit) break;
        at = next;
    }
    return at < limit ? at : limit;
}

// The longest prefix of at most limit units that does not split a surrogate pair.
size_t WholeUnitPrefix(const std::u16string& text, size_t limit) {
    if (limit == 0 || limit >= text.size()) return limit;
    char16_t last = text[limit - 1];
    return last >= 0xD800 && last <= 0xDBFF ? limit - 1 : limit;
}

}  // namespace

const CodePageCodec* FindCodec(UINT codePage) {
    if (codePage == CP_ACP || codePage == CP_THREAD_ACP) codePage = Answers().ansiCodePage;
    for (const CodecEntry& entry : kCodecs) {
        if (entry.codePage == codePage) return entry.find();
    }
    return nullptr;
}

std::u16string DecodeText(std::string_view bytes, UINT codePage) {
    // A machine set to a code page the layer lacks still reads its files, as Western text.
    const CodePageCodec* codec = FindCodec(codePage);
    if (!codec) codec = &Windows1252Codec();
    std::u16string text;
    codec->decode(bytes, InvalidInput::Replace, text);
    return text;
}

std::string EncodeText(std::u16string_view text, UINT codePage) {
    const CodePageCodec* codec = FindCodec(codePage);
    if (!codec) codec = &Windows1252Codec();
    std::string bytes;
    bool usedDefault = false;
    codec->encode(text, "?", usedDefault, bytes);
    return bytes;
}

}  // namespace tavl::platform

using tavl::platform::CodePageCodec;
using tavl::platform::FindCodec;
using tavl::platform::InvalidInput;

extern "C" {

UINT GetACP() { return tavl::platform::Answers().ansiCodePage; }

// Converts textBytes bytes (-1: through the terminator, which is counted) into UTF-16. A zero-sized
// output returns the size needed; a too-small one receives what fits and the call fails with
// ERROR_INSUFFICIENT_BUFFER. MB_ERR_INVALID_CHARS makes undefined input fail with
// ERROR_NO_UNICODE_TRANSLATION instead of becoming the code page's default character.
int MultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR text, int textBytes, LPWSTR wide,
                        int wideChars) {
    const CodePageCodec* codec = FindCodec(codePage);
    if (!codec || !text || textBytes == 0 || textBytes < -1 || wideChars < 0 || (wideChars > 0 && !wide)) {
        return tavl::platform::Fail(ERROR_INVALID_PARAMETER);
    }
    size_t length = textBytes == -1 ? std::strlen(text) + 1 : static_cast<size_t>(textBytes);
    std::u16string out;
    InvalidInput invalid = (flags & MB_ERR_INVALID_CHARS) ? InvalidInput::Fail : InvalidInput::Replace;
    if (!codec->decode(std::string_view(text, length), invalid, out)) {
        return tavl::platform::Fail(tavl::platform::kErrorNoUnicodeTranslation);
    }
    if (wideChars == 0) return static_cast<int>(out.size());
    if (out.size() > static_cast<size_t>(wideChars)) {
        size_t fit = tavl::platform::WholeUnitPrefix(out, static_cast<size_t>(wideChars));
        std::memcpy(wide, out.data(), fit * sizeof(WCHAR));
        return tavl::platform::Fail(ERROR_INSUFFICIENT_BUFFER);
    }
    std::memcpy(wide, out.data(), out.size() * sizeof(WCHAR));
    return static_cast<int>(out.size());
}

// Converts wideChars UTF-16 units (-1: through the terminator, which is counted) into the code
// page. Characters the code page lacks become defaultChar ('?' when null; a lead byte and its
// trail in a double-byte code page) and set *usedDefault; UTF-8 takes neither. Sizes as for
// MultiByteToWideChar; a too-small output receives the whole characters that fit.
int WideCharToMultiByte(UINT codePage, DWORD flags, LPCWSTR wide, int wideChars, LPSTR text,
                        int textBytes, LPCSTR defaultChar, LPBOOL usedDefault) {
    const CodePageCodec* codec = FindCodec(codePage);
    if (!codec || !wide || wideChars == 0 || wideChars < -1 || textBytes < 0 || (textBytes > 0 && !text)) {
        return tavl::platform::Fail(ERROR_INVALID_PARAMETER);
    }
    bool utf8 = codec->codePage == CP_UTF8;
    if (utf8 && (defaultChar || usedDefault)) return tavl::platform::Fail(ERROR_INVALID_PARAMETER);
    size_t length = wideChars == -1 ? tavl::WideLength(wide) + 1 : static_cast<size_t>(wideChars);
    std::u16string_view source(wide, length);
    if (utf8 && (flags & tavl::platform::kWcErrInvalidChars)) {
        // Unpaired surrogates cannot be encoded; with this flag they fail instead of becoming U+FFFD.
        for (size_t i = 0; i < length; ++i) {
            char16_t c = source[i];
            bool high = c >= 0xD800 && c <= 0xDBFF;
            bool pairs = high && i + 1 < length && source[i + 1] >= 0xDC00 && source[i + 1] <= 0xDFFF;
            if (pairs) ++i;
            else if (c >= 0xD800 && c <= 0xDFFF) return tavl::platform::Fail(tavl::platform::kErrorNoUnicodeTranslation);
        }
    }
    std::string replacement = "?";
    if (defaultChar) {
        bool pair = codec->isLeadByte(static_cast<BYTE>(defaultChar[0])) && defaultChar[1];
        replacement.assign(defaultChar, pair ? 2 : 1);
    }
    std::string out;
    bool defaulted = false;
    codec->encode(source, replacement, defaulted, out);
    if (usedDefault) *usedDefault = defaulted ? TRUE : FALSE;
    if (textBytes == 0) return static_cast<int>(out.size());
    if (out.size() > static_cast<size_t>(textBytes)) {
        size_t fit = tavl::platform::WholeCharacterPrefix(*codec, out, static_cast<size_t>(textBytes));
        std::memcpy(text, out.data(), fit);
        return tavl::platform::Fail(ERROR_INSUFFICIENT_BUFFER);
    }
    std::memcpy(text, out.data(), out.size());
    return static_cast<int>(out.size());
}

// TRUE when the byte starts a two-byte character in the code page (CP_ACP: the machine's).
// FALSE with ERROR_INVALID_PARAMETER for a code page the layer lacks.
BOOL IsDBCSLeadByteEx(UINT codePage, BYTE byte) {
    const CodePageCodec* codec = FindCodec(codePage);
    if (!codec) return tavl::platform::Fail(ERROR_INVALID_PARAMETER);
    return codec->isLeadByte(byte) ? TRUE : FALSE;
}

BOOL IsDBCSLeadByte(BYTE byte) { return IsDBCSLeadByteEx(CP_ACP, byte); }

}  // extern "C"
