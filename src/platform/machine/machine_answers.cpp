// The one reader of machine.ini (its rules are in machine_control.h) and the text the machine's
// answers are saved as.
#include "machine/machine_answers.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <sstream>

#include "files/file_descriptor.h"
#include "platform/base/wide_string.h"

namespace tavl::platform {
namespace {

// machine.ini holds a dozen short lines; a larger file is not one a setup or a user wrote.
constexpr size_t kMaxAnswersFileSize = 64 * 1024;

enum class Kind { Number, CodePage, UserName };

// One key the machine knows: its spelling, what its value is, and for a number its range.
struct AnswerKey {
    const char* name;
    Kind kind;
    unsigned long long highest;
    void (*take)(MachineAnswers& answers, unsigned long long number, const std::string& text);
};

constexpr unsigned long long kDword = 0xFFFFFFFFull;
constexpr unsigned long long kWord = 0xFFFFull;

// clang-format off
const AnswerKey kAnswerKeys[] = {
    {"OsMajor",             Kind::Number,   kDword, [](MachineAnswers& a, unsigned long long n, const std::string&) { a.os.major = static_cast<DWORD>(n); }},
    {"OsMinor",             Kind::Number,   kDword, [](MachineAnswers& a, unsigned long long n, const std::string&) { a.os.minor = static_cast<DWORD>(n); }},
    {"OsBuild",             Kind::Number,   kDword, [](MachineAnswers& a, unsigned long long n, const std::string&) { a.os.build = static_cast<DWORD>(n); }},
    {"OsPlatformId",        Kind::Number,   kDword, [](MachineAnswers& a, unsigned long long n, const std::string&) { a.os.platformId = static_cast<DWORD>(n); }},
    {"OsServicePackMajor",  Kind::Number,   kWord,  [](MachineAnswers& a, unsigned long long n, const std::string&) { a.os.servicePackMajor = static_cast<WORD>(n); }},
    {"OsServicePackMinor",  Kind::Number,   kWord,  [](MachineAnswers& a, unsigned long long n, const std::string&) { a.os.servicePackMinor = static_cast<WORD>(n); }},
    {"OsSuiteMask",         Kind::Number,   kWord,  [](MachineAnswers& a, unsigned long long n, const std::string&) { a.os.suiteMask = static_cast<WORD>(n); }},
    {"OsProductType",       Kind::Number,   0xFF,   [](MachineAnswers& a, unsigned long long n, const std::string&) { a.os.productType = static_cast<BYTE>(n); }},
    {"OsFailQueries",       Kind::Number,   1,      [](MachineAnswers& a, unsigned long long n, const std::string&) { a.os.failQueries = n != 0; }},
    {"AnsiCodePage",        Kind::CodePage, 0,      [](MachineAnswers& a, unsigned long long n, const std::string&) { a.ansiCodePage = static_cast<UINT>(n); }},
    {"UserLcid",            Kind::Number,   kDword, [](MachineAnswers& a, unsigned long long n, const std::string&) { a.userLcid = static_cast<LCID>(n); }},
    {"UserName",            Kind::UserName, 0,      [](MachineAnswers& a, unsigned long long, const std::string& t) { a.user.name = WideFromUtf8(t); }},
    {"UserIsAdministrator", Kind::Number,   1,      [](MachineAnswers& a, unsigned long long n, const std::string&) { a.user.administrator = n != 0; }},
};
// clang-format on

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

bool EqualsAsciiNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

const AnswerKey* FindKey(std::string_view name) {
    for (const AnswerKey& key : kAnswerKeys) {
        if (EqualsAsciiNoCase(name, key.name)) return &key;
    }
    return nullptr;
}

// The length of the well-formed UTF-8 sequence at text[0] (no overlong forms, surrogates or code
// points past U+10FFFF), 0 when there is none.
size_t Utf8SequenceLength(std::string_view text) {
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80) return 1;
    size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) length = 2;
    else if (lead >= 0xE0 && lead <= 0xEF) length = 3, low = lead == 0xE0 ? 0xA0 : 0x80, high = lead == 0xED ? 0x9F : 0xBF;
    else if (lead >= 0xF0 && lead <= 0xF4) length = 4, low = lead == 0xF0 ? 0x90 : 0x80, high = lead == 0xF4 ? 0x8F : 0xBF;
    if (length == 0 || text.size() < length) return 0;
    if (byte(1) < low || byte(1) > high) return 0;
    for (size_t i = 2; i < length; ++i) {
        if (byte(i) < 0x80 || byte(i) > 0xBF) return 0;
    }
    return length;
}

// Where the line stops being text (a byte that is no UTF-8, a NUL or another control character but
// a tab), or npos when it is text throughout.
size_t FirstByteNotText(std::string_view line) {
    for (size_t i = 0; i < line.size();) {
        const unsigned char c = static_cast<unsigned char>(line[i]);
        if ((c < 0x20 && c != '\t') || c == 0x7F) return i;
        const size_t length = Utf8SequenceLength(line.substr(i));
        if (length == 0) return i;
        i += length;
    }
    return std::string_view::npos;
}

// A number as the file gives it: decimal digits, or hexadecimal ones after 0x. False when the text
// is none; a number too large for 64 bits reads as the largest, which no key takes.
bool ReadNumber(std::string_view text, unsigned long long& number) {
    unsigned base = 10;
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) base = 16, text.remove_prefix(2);
    if (text.empty()) return false;
    number = 0;
    for (const char c : text) {
        unsigned digit = 0;
        if (c >= '0' && c <= '9') digit = static_cast<unsigned>(c - '0');
        else if (base == 16 && c >= 'a' && c <= 'f') digit = static_cast<unsigned>(c - 'a' + 10);
        else if (base == 16 && c >= 'A' && c <= 'F') digit = static_cast<unsigned>(c - 'A' + 10);
        else return false;
        number = number > (~0ull - digit) / base ? ~0ull : number * base + digit;
    }
    return true;
}

// Why a known key's value cannot be taken (empty when it can), with its number.
std::string RefusedValue(const AnswerKey& key, const std::string& value, unsigned long long& number) {
    const std::string given = std::string(key.name) + "=" + value;
    switch (key.kind) {
    case Kind::CodePage:
        if (ReadNumber(value, number) && (number == 1252 || number == 932)) return {};
        return given + " is not a code page of this machine: it takes 1252 (Western, English) or 932 (Japanese)";
    case Kind::UserName:
        if (Trimmed(value).find_first_not_of('.') == std::string_view::npos ||
            value.find_first_of("\"/\\[]:;|=,+*?<>") != std::string::npos) {
            return given + " is not a Windows user name: it is not empty, not only dots and blanks, and holds none of "
                           "\" / \\ [ ] : ; | = , + * ? < >";
        }
        return {};
    case Kind::Number:
        if (!ReadNumber(value, number)) return given + " is not a number";
        if (number > key.highest) return given + " is out of range: it takes 0 to " + std::to_string(key.highest);
        return {};
    }
    return {};
}

std::string ByteText(unsigned char c) {
    static const char kDigits[] = "0123456789ABCDEF";
    return std::string("\\x") + kDigits[c >> 4] + kDigits[c & 15];
}

// Reads one line (without its line end) into the reading.
void ReadLine(std::string_view line, unsigned number, machine::AnswersReading& reading) {
    const auto refuse = [&](std::string why) { reading.faults.push_back({number, std::move(why)}); };
    if (const size_t bad = FirstByteNotText(line); bad != std::string_view::npos) {
        refuse("bytes that are no text (" + ByteText(static_cast<unsigned char>(line[bad])) + " at column " +
               std::to_string(bad + 1) + ")");
        return;
    }
    const std::string_view content = Trimmed(line);
    if (content.empty() || content.front() == ';') return;
    const size_t equals = content.find('=');
    if (equals == std::string_view::npos) {
        refuse("no '=' (each line is key=value)");
        return;
    }
    const std::string_view name = Trimmed(content.substr(0, equals));
    if (name.empty()) {
        refuse("no key before '='");
        return;
    }
    std::string_view value = Trimmed(content.substr(equals + 1));
    // Windows drops one pair of quotes around a value, which lets a value keep blanks at its ends.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
        value = value.substr(1, value.size() - 2);
    }
    const AnswerKey* key = FindKey(name);
    machine::AnswerLine answer{number, key ? key->name : std::string(name), std::string(value), key != nullptr};
    if (key) {
        for (const machine::AnswerLine& before : reading.answers) {
            if (before.known && before.key == answer.key) {
                refuse(answer.key + " is given again (line " + std::to_string(before.line) + " gave it first)");
                return;
            }
        }
        unsigned long long unused = 0;
        if (std::string why = RefusedValue(*key, answer.value, unused); !why.empty()) {
            refuse(std::move(why));
            return;
        }
    }
    reading.answers.push_back(std::move(answer));
}

}  // namespace

MachineAnswers AnswersFrom(const machine::AnswersReading& reading) {
    MachineAnswers answers;
    for (const machine::AnswerLine& line : reading.answers) {
        const AnswerKey* key = line.known ? FindKey(line.key) : nullptr;
        unsigned long long number = 0;
        if (key && RefusedValue(*key, line.value, number).empty()) key->take(answers, number, line.value);
    }
    return answers;
}

std::string FormatAnswers(const MachineAnswers& answers) {
    const machine::OsVersion& os = answers.os;
    std::ostringstream out;
    out << "OsMajor=" << os.major << "\nOsMinor=" << os.minor << "\nOsBuild=" << os.build
        << "\nOsPlatformId=" << os.platformId << "\nOsServicePackMajor=" << os.servicePackMajor
        << "\nOsServicePackMinor=" << os.servicePackMinor << "\nOsSuiteMask=" << os.suiteMask
        << "\nOsProductType=" << unsigned(os.productType) << "\nOsFailQueries=" << os.failQueries
        << "\nAnsiCodePage=" << answers.ansiCodePage << "\nUserLcid=" << answers.userLcid
        << "\nUserName=" << Utf8FromWide(answers.user.name)
        << "\nUserIsAdministrator=" << answers.user.administrator << "\n";
    return out.str();
}

}  // namespace tavl::platform

namespace tavl::machine {

AnswersReading ReadAnswers(std::string_view text) {
    AnswersReading reading;
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    unsigned number = 1;
    while (!text.empty()) {
        const size_t end = text.find_first_of("\r\n");
        platform::ReadLine(text.substr(0, end), number++, reading);
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + (text.substr(end, 2) == "\r\n" ? 2 : 1));
    }
    return reading;
}

AnswersReading ReadAnswersFile(const std::string& hostPath) {
    AnswersReading reading;
    const auto refuse = [&](std::string why) {
        reading.faults.push_back({0, std::move(why)});
        return reading;
    };
    platform::UniqueFd fd(::open(hostPath.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
    if (!fd.Valid()) return errno == ENOENT ? reading : refuse(std::strerror(errno));
    struct stat info {};
    if (fstat(fd.Get(), &info) != 0) return refuse(std::strerror(errno));
    if (!S_ISREG(info.st_mode)) return refuse("not a regular file");
    // Read to a bound, not to the end: a file that grows meanwhile is still refused for its size.
    std::string bytes(platform::kMaxAnswersFileSize + 1, '\0');
    size_t size = 0;
    while (size < bytes.size()) {
        const ssize_t got = ::read(fd.Get(), bytes.data() + size, bytes.size() - size);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return refuse(std::strerror(errno));
        if (got == 0) break;
        size += static_cast<size_t>(got);
    }
    if (size > platform::kMaxAnswersFileSize) return refuse("larger than 64 KiB");
    bytes.resize(size);
    return ReadAnswers(bytes);
}

std::string DescribeAnswerFaults(const std::string& file, const AnswersReading& reading) {
    std::string text;
    for (const AnswerFault& fault : reading.faults) {
        text += file + (fault.line ? " line " + std::to_string(fault.line) : std::string()) + ": " + fault.why + "\n";
    }
    return text;
}

}  // namespace tavl::machine
