// The test control file of the job-control library. A machine without it imposes nothing.
#include "test_control.h"

#include <string>

#include "platform/base/kernel32.h"
#include "system_folder.h"

namespace zorjc32 {
namespace {

constexpr char16_t kControlName[] = u"\\ZORJC32F.ini";
constexpr uint32_t kHighestVersion = 0x104;
constexpr size_t kValueChars = 24;

// Reads the whole text as one number or gives nullopt: "260" and "0x104" both give 260, while a
// sign, a space, a trailing letter or a bare "0x" is refused.
std::optional<uint32_t> ParseNumber(const char16_t* text) {
    uint32_t base = 10;
    if (text[0] == u'0' && (text[1] == u'x' || text[1] == u'X')) {
        base = 16;
        text += 2;
    }
    if (!*text) return std::nullopt;
    uint64_t value = 0;
    for (; *text; ++text) {
        uint32_t digit = 0;
        if (*text >= u'0' && *text <= u'9') digit = *text - u'0';
        else if (base == 16 && *text >= u'a' && *text <= u'f') digit = *text - u'a' + 10;
        else if (base == 16 && *text >= u'A' && *text <= u'F') digit = *text - u'A' + 10;
        else return std::nullopt;
        if (digit >= base) return std::nullopt;
        value = value * base + digit;
        // Checked after each digit, so value is at most 32 bits wide before the next
        // multiplication and the 64-bit product cannot wrap, however long the text is.
        if (value > UINT32_MAX) return std::nullopt;
    }
    return static_cast<uint32_t>(value);
}

std::optional<uint32_t> ReadControl(const char16_t* section, const char16_t* key) {
    const std::u16string file = SystemFolderFile(kControlName);
    if (file.empty()) return std::nullopt;
    char16_t value[kValueChars] = {};
    // A length of 0 covers a missing file, section or key as well as an empty value, so each of
    // them imposes nothing. The file is asked again on each call; no answer is kept here.
    if (GetPrivateProfileStringW(section, key, u"", value, kValueChars, file.c_str()) == 0) return std::nullopt;
    return ParseNumber(value);
}

}  // namespace

std::optional<uint32_t> ImposedFailure(const char16_t* entryName) { return ReadControl(u"Fail", entryName); }

uint32_t HighestVersion() { return ReadControl(u"Interface", u"MaxVersion").value_or(kHighestVersion); }

void LogValueCall(const char16_t* entryName, uint32_t type, const char16_t* userName) {
    if (ReadControl(u"Log", u"Calls").value_or(0) != 1) return;
    const std::string digits = std::to_string(type);
    // Decimal digits are ASCII, so copying them one by one into char16_t is a full conversion.
    const std::u16string key = std::u16string(entryName) + u" " + std::u16string(digits.begin(), digits.end());
    const std::u16string file = SystemFolderFile(u"\\ZORJC32L.ini");
    if (!file.empty()) WritePrivateProfileStringW(u"Calls", key.c_str(), userName ? userName : u"-", file.c_str());
}

void LogCredentialCall(const char16_t* entryName, uint32_t kind) {
    if (ReadControl(u"Log", u"Calls").value_or(0) != 1) return;
    const std::u16string file = SystemFolderFile(u"\\ZORJC32L.ini");
    if (file.empty()) return;
    char16_t kinds[kValueChars * 4] = {};
    // The earlier list is read back and the new kind appended, since a write replaces the whole
    // value: "2" followed by kind 3 becomes "2,3". Repeated kinds are listed again.
    GetPrivateProfileStringW(u"Credential", entryName, u"", kinds, kValueChars * 4, file.c_str());
    std::u16string value = kinds;
    const std::string digits = std::to_string(kind);
    if (!value.empty()) value += u",";
    value += std::u16string(digits.begin(), digits.end());
    WritePrivateProfileStringW(u"Credential", entryName, value.c_str(), file.c_str());
}

}  // namespace zorjc32
