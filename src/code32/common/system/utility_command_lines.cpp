// Building the utility programs' command lines.
#include "common/system/utility_command_lines.h"

#include <cstdio>

namespace tavl {
namespace {

std::u16string Quoted(std::u16string_view name) { return u"\"" + QuoteArgument(name) + u"\""; }

// Adding the value to '0' yields one character, so only 0 to 9 give a digit: 7 gives "7", while 10
// would give ":".
std::u16string Decimal(int value) { return std::u16string(1, static_cast<char16_t>(u'0' + value)); }

std::u16string UpperHex8(uint32_t value) {
    char digits[9];
    // The buffer has room for eight digits and the terminating zero; the string is built from the
    // eight digits alone, so 0x1A2B becomes "00001A2B".
    std::snprintf(digits, sizeof digits, "%08X", static_cast<unsigned>(value));
    return std::u16string(digits, digits + 8);
}

}  // namespace

std::u16string QuoteArgument(std::u16string_view name) {
    std::u16string out;
    size_t backslashes = 0;
    for (char16_t c : name) {
        if (c == u'\\') {
            ++backslashes;
            continue;
        }
        // A run of backslashes is held back until the character after it is known, since only a
        // quote calls for doubling: a\b stays as it is, while a\"b becomes a\\""b.
        out.append(c == u'"' ? backslashes * 2 : backslashes, u'\\');
        backslashes = 0;
        out += c;
        if (c == u'"') out += u'"';
    }
    // A run at the end of the name never meets a following character in the loop, so it is written
    // here.
    out.append(backslashes * 2, u'\\');  // before the closing quote
    return out;
}

std::u16string StatusUtilityCommandLine(std::u16string_view printer, std::u16string_view model, int mode,
                                        std::u16string_view language) {
    return u"/P" + Quoted(printer) + u" /M" + Quoted(model) + u" /R" + Decimal(mode) + u" /L" +
           std::u16string(language);
}

std::u16string MaintenanceUtilityCommandLine(int code, std::u16string_view printer, int classIndex, bool letterRegion,
                                             std::u16string_view language, std::u16string_view model,
                                             uint32_t window) {
    return Decimal(code) + u" " + Quoted(printer) + u" D" + Decimal(classIndex) + (letterRegion ? u" 2" : u" 1") +
           u" 0 " + std::u16string(language) + u" " + Quoted(model) + u" \"\" " + UpperHex8(window) + u" 0001";
}

}  // namespace tavl
