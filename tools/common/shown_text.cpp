// Showing text as UTF-8 (see shown_text.h).
#include "shown_text.h"

#include <cstdio>

#include "platform/base/kernel32.h"
#include "platform/base/wide_string.h"

namespace tavl::tools {
namespace {

std::string Escaped(unsigned value, const char* format) {
    char text[12];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// The one character that the first length bytes decode to, or 0 when they are not exactly one.
char16_t OneCharacter(std::string_view bytes, size_t length, UINT codePage) {
    if (bytes.size() < length) return 0;
    WCHAR wide[4] = {};
    // MB_ERR_INVALID_CHARS makes bytes that do not decode fail with count 0, so they end up as an
    // escape and not as a replacement character. Room for four units lets a longer result show
    // itself by its count, which is then refused.
    const int count = MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, bytes.data(), static_cast<int>(length), wide, 4);
    return count == 1 ? wide[0] : 0;
}

}  // namespace

std::string ShownText(std::string_view bytes, UINT codePage) {
    std::u16string run;  // decoded characters not yet written as UTF-8
    std::string shown;
    // Decoded text waits in run, so it has to be written out before an escape is appended, or the
    // two would change places.
    const auto flush = [&] {
        shown += Utf8FromWide(run);
        run.clear();
    };
    while (!bytes.empty()) {
        const auto first = static_cast<unsigned char>(bytes[0]);
        if (first >= 0x20 && first < 0x7F) {
            run += static_cast<char16_t>(first);
            bytes.remove_prefix(1);
            continue;
        }
        // One byte is tried before two: in code page 932, 0xB1 is a katakana letter by itself,
        // while 0x82 is a lead byte and gives a character only with the next byte, as in 0x82
        // 0xA0.
        char16_t character = first < 0x20 || first == 0x7F ? 0 : OneCharacter(bytes, 1, codePage);
        size_t used = 1;
        if (!character && first >= 0x80) {
            character = OneCharacter(bytes, 2, codePage);
            used = 2;
        }
        if (character && (character < 0x20 || character == 0x7F || (character >= 0x80 && character < 0xA0))) {
            character = 0;  // a control character of the code page
        }
        if (!character) {
            flush();
            shown += Escaped(first, "\\x%02X");
            // Only the first byte is given up even after a two-byte try, so the next one gets its
            // own chance: 0x82 0x20 becomes "\x82" and a space.
            bytes.remove_prefix(1);
            continue;
        }
        run += character;
        bytes.remove_prefix(used);
    }
    flush();
    return shown;
}

std::string ShownWideText(std::u16string_view text) {
    std::string shown;
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c < 0x20 || c == 0x7F) {
            shown += Escaped(c, "\\x%02X");
        } else if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            // Both halves of a surrogate pair go to the conversion together, since neither is a
            // character alone; the extra step of i then skips the low half.
            shown += Utf8FromWide(text.substr(i, 2));
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            shown += Escaped(c, "\\u%04X");
        } else {
            shown += Utf8FromWide(std::u16string_view(&c, 1));
        }
    }
    return shown;
}

}  // namespace tavl::tools
