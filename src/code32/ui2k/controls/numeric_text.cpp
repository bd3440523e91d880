// Decimal text of the numeric edits.
#include "ui2k/controls/numeric_text.h"

#include <cstdlib>

namespace tavl {
namespace {

// With more decimals than this, FormatDecimalValue ignores the scale and writes the plain whole
// number.
constexpr int kMaxDecimals = 4;

// How often the scale divides by 10 while above 1 (10: 1, 100: 2); 0 for 0 and 1.
int DecimalsOf(int32_t scale) {
    int decimals = 0;
    for (int64_t rest = scale; rest > 1; rest /= 10) ++decimals;
    return decimals;
}

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

}  // namespace

int32_t ParseDecimalText(std::u16string_view text, int32_t scale) {
    const int decimals = DecimalsOf(scale);
    size_t at = 0;
    bool negative = false;
    while (at < text.size() && !IsDigit(text[at])) {
        if (text[at] == u'-') negative = true;
        ++at;
    }
    if (at == text.size()) return 0;
    int64_t value = 0;
    for (; at < text.size() && IsDigit(text[at]); ++at) {
        value = value * 10 + (text[at] - u'0');
        // Checking after each digit keeps the 64-bit value from overflowing. The limit applies to
        // the magnitude, so "-2147483648" also gives 0.
        if (value > INT32_MAX) return 0;
    }
    int given = 0;
    if (at < text.size() && text[at] == u'.') {
        // Surplus decimals are cut off, not rounded: "12.349" at 100 gives 1234.
        for (++at; at < text.size() && IsDigit(text[at]) && given < decimals; ++at, ++given) {
            value = value * 10 + (text[at] - u'0');
            if (value > INT32_MAX) return 0;
        }
    }
    // Missing decimals are filled up: "12.3" at 100 has one given, so 123 becomes 1230.
    for (; given < decimals; ++given) {
        value *= 10;
        if (value > INT32_MAX) return 0;
    }
    return static_cast<int32_t>(negative ? -value : value);
}

std::u16string FormatDecimalValue(int32_t scale, int32_t value) {
    const int decimals = DecimalsOf(scale);
    // The value is widened first because the magnitude of INT32_MIN does not fit in 32 bits.
    const int64_t magnitude = std::llabs(static_cast<int64_t>(value));
    if (decimals < 1 || decimals > kMaxDecimals) {
        const std::string whole = std::to_string(value);
        return std::u16string(whole.begin(), whole.end());
    }
    int64_t divisor = 1;
    for (int i = 0; i < decimals; ++i) divisor *= 10;
    std::string fraction = std::to_string(magnitude % divisor);
    // Puts back the leading zeros the remainder loses: 1205 at 100 leaves 5, which becomes "05"
    // and gives "12.05".
    fraction.insert(0, static_cast<size_t>(decimals) - fraction.size(), '0');
    // The sign is written separately, since the whole part of -5 at 10 is 0 and could not carry
    // it.
    const std::string text = (value < 0 ? "-" : "") + std::to_string(magnitude / divisor) + "." + fraction;
    return std::u16string(text.begin(), text.end());
}

}  // namespace tavl
