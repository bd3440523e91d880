// Wide-string helpers and the small printf-style formatter with Windows' 32-bit long.
#include "platform/base/wide_string.h"

#include <algorithm>
#include <cstdio>

#include "text/case_fold_table.h"
#include "text/utf8_encoding.h"

namespace tavl {

size_t WideLength(const WCHAR* text) {
    if (!text) return 0;
    size_t length = 0;
    while (text[length]) ++length;
    return length;
}

size_t WideCopyN(WCHAR* destination, size_t capacity, const WCHAR* source) {
    if (!destination || capacity == 0) return 0;
    size_t count = 0;
    if (source) {
        while (count + 1 < capacity && source[count]) {
            destination[count] = source[count];
            ++count;
        }
    }
    destination[count] = 0;
    return count;
}

size_t WideAppend(WCHAR* destination, size_t capacity, const WCHAR* source) {
    if (!destination || capacity == 0) return 0;
    size_t length = 0;
    while (length < capacity && destination[length]) ++length;
    if (length == capacity) {
        destination[capacity - 1] = 0;
        return capacity - 1;
    }
    return length + WideCopyN(destination + length, capacity - length, source);
}

WCHAR WideFoldCase(WCHAR c) {
    if (c < 0x80) return c >= u'a' && c <= u'z' ? static_cast<WCHAR>(c - 32) : c;
    using platform::kCaseFoldRanges;
    const platform::CaseFoldRange* end = kCaseFoldRanges + platform::kCaseFoldRangeCount;
    const platform::CaseFoldRange* row = std::upper_bound(
        kCaseFoldRanges, end, c, [](WCHAR wanted, const platform::CaseFoldRange& range) { return wanted < range.start; });
    if (row == kCaseFoldRanges) return c;
    --row;
    if (c > row->end || (c - row->start) % row->stride != 0) return c;
    return static_cast<WCHAR>(c + row->delta);
}

WCHAR WideToUpper(WCHAR c) { return WideFoldCase(c); }

WCHAR WideToLower(WCHAR c) {
    if (c >= u'A' && c <= u'Z') return static_cast<WCHAR>(c + 32);
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return static_cast<WCHAR>(c + 32);
    return c;
}

int WideCompare(const WCHAR* a, const WCHAR* b) {
    const WCHAR empty = 0;
    if (!a) a = &empty;
    if (!b) b = &empty;
    while (*a && *a == *b) ++a, ++b;
    return static_cast<int>(*a) - static_cast<int>(*b);
}

int WideCompareNoCaseN(const WCHAR* a, const WCHAR* b, size_t count) {
    const WCHAR empty = 0;
    if (!a) a = &empty;
    if (!b) b = &empty;
    for (size_t i = 0; i < count; ++i) {
        int ca = WideFoldCase(a[i]);
        int cb = WideFoldCase(b[i]);
        if (ca != cb || ca == 0) return ca - cb;
    }
    return 0;
}

int WideCompareNoCase(const WCHAR* a, const WCHAR* b) { return WideCompareNoCaseN(a, b, SIZE_MAX); }

bool WideEqualsNoCase(std::u16string_view a, std::u16string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (WideFoldCase(a[i]) != WideFoldCase(b[i])) return false;
    }
    return true;
}

const WCHAR* WideFindChar(const WCHAR* text, WCHAR c) {
    if (!text) return nullptr;
    for (; *text; ++text) {
        if (*text == c) return text;
    }
    return c == 0 ? text : nullptr;
}

const WCHAR* WideFindLastChar(const WCHAR* text, WCHAR c) {
    if (!text) return nullptr;
    const WCHAR* found = nullptr;
    for (; *text; ++text) {
        if (*text == c) found = text;
    }
    return c == 0 ? text : found;
}

std::u16string WideFromUtf8(std::string_view text) {
    std::u16string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        char32_t cp = 0xFFFD;
        size_t extra = 0;
        if (c < 0x80) cp = c;
        else if ((c & 0xE0) == 0xC0) cp = c & 0x1F, extra = 1;
        else if ((c & 0xF0) == 0xE0) cp = c & 0x0F, extra = 2;
        else if ((c & 0xF8) == 0xF0) cp = c & 0x07, extra = 3;
        ++i;
        for (size_t k = 0; k < extra; ++k, ++i) {
            if (i >= text.size() || (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
                cp = 0xFFFD;
                break;
            }
            cp = (cp << 6) | (static_cast<unsigned char>(text[i]) & 0x3F);
        }
        if (cp >= 0x10000 && cp <= 0x10FFFF) {
            cp -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (cp >> 10));
            out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
        } else {
            out += static_cast<char16_t>(cp > 0xFFFF ? 0xFFFD : cp);
        }
    }
    return out;
}

std::string Utf8FromWide(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t cp = text[i];
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            cp = 0xFFFD;
        }
        platform::AppendUtf8(cp, out);
    }
    return out;
}

namespace {

// Output sink that cuts to the capacity and counts what it kept.
struct WideSink {
    WCHAR* buffer;
    size_t capacity;
    size_t length = 0;
    void Put(WCHAR c) {
        if (length + 1 < capacity) buffer[length++] = c;
    }
};

struct Conversion {
    bool leftAlign = false;
    bool zeroPad = false;
    int width = 0;
    int precision = -1;
};

void PutPadded(WideSink& sink, const Conversion& conv, const std::u16string& body, bool numeric) {
    size_t pad = conv.width > 0 && body.size() < static_cast<size_t>(conv.width) ? conv.width - body.size() : 0;
    size_t start = 0;
    if (!conv.leftAlign && conv.zeroPad && numeric) {
        if (!body.empty() && body[0] == u'-') {
            sink.Put(u'-');
            start = 1;
        }
        for (size_t i = 0; i < pad; ++i) sink.Put(u'0');
        pad = 0;
    }
    if (!conv.leftAlign) {
        for (size_t i = 0; i < pad; ++i) sink.Put(u' ');
    }
    for (size_t i = start; i < body.size(); ++i) sink.Put(body[i]);
    if (conv.leftAlign) {
        for (size_t i = 0; i < pad; ++i) sink.Put(u' ');
    }
}

std::u16string Digits(unsigned long long value, unsigned base, bool upper, int precision) {
    const char* digits = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    std::u16string out;
    do {
        out.insert(out.begin(), static_cast<char16_t>(digits[value % base]));
        value /= base;
    } while (value);
    while (precision > 0 && out.size() < static_cast<size_t>(precision)) out.insert(out.begin(), u'0');
    return out;
}

}  // namespace

int FormatWideV(WCHAR* buffer, size_t capacity, const WCHAR* format, va_list args) {
    if (!buffer || capacity == 0) return 0;
    WideSink sink{buffer, capacity};
    for (const WCHAR* p = format ? format : u""; *p; ++p) {
        if (*p != u'%') {
            sink.Put(*p);
            continue;
        }
        ++p;
        Conversion conv;
        for (;; ++p) {
            if (*p == u'-') conv.leftAlign = true;
            else if (*p == u'0') conv.zeroPad = true;
            else break;
        }
        while (*p >= u'0' && *p <= u'9') conv.width = conv.width * 10 + (*p++ - u'0');
        if (*p == u'.') {
            conv.precision = 0;
            ++p;
            while (*p >= u'0' && *p <= u'9') conv.precision = conv.precision * 10 + (*p++ - u'0');
        }
        while (*p == u'l' || *p == u'h') ++p;  // Windows' long is 32 bits, as is int
        switch (*p) {
        case u'd':
        case u'i': {
            int value = va_arg(args, int);
            unsigned long long magnitude = value < 0 ? 0ull - static_cast<long long>(value) : value;
            std::u16string body = Digits(magnitude, 10, false, conv.precision);
            if (value < 0) body.insert(body.begin(), u'-');
            PutPadded(sink, conv, body, true);
            break;
        }
        case u'u':
            PutPadded(sink, conv, Digits(va_arg(args, unsigned), 10, false, conv.precision), true);
            break;
        case u'x':
        case u'X':
            PutPadded(sink, conv, Digits(va_arg(args, unsigned), 16, *p == u'X', conv.precision), true);
            break;
        case u'c':
            PutPadded(sink, conv, std::u16string(1, static_cast<WCHAR>(va_arg(args, int))), false);
            break;
        case u's':
        case u'S': {
            const WCHAR* text = va_arg(args, const WCHAR*);
            std::u16string body = text ? std::u16string(text) : std::u16string(u"(null)");
            if (conv.precision >= 0 && body.size() > static_cast<size_t>(conv.precision)) body.resize(conv.precision);
            PutPadded(sink, conv, body, false);
            break;
        }
        case u'%':
            sink.Put(u'%');
            break;
        case 0:
            --p;  // a lone '%' at the end
            break;
        default:
            sink.Put(u'%');
            sink.Put(*p);
            break;
        }
    }
    buffer[sink.length] = 0;
    return static_cast<int>(sink.length);
}

int FormatWide(WCHAR* buffer, size_t capacity, const WCHAR* format, ...) {
    va_list args;
    va_start(args, format);
    int result = FormatWideV(buffer, capacity, format, args);
    va_end(args);
    return result;
}

}  // namespace tavl
