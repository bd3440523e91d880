// The simulated printer the device-query libraries answer for.
#include "device_description.h"

#include "common/bidi/bidi_api_table.h"
#include "platform/base/kernel32.h"
#include "platform/base/wide_string.h"

namespace tavl::bidi_device {
namespace {

// Reads a printer's section from an INI file in the system folder and turns it into a
// DeviceDescription. LoadDeviceDescription drives the work: Reader fetches the raw text of a key,
// and the Parse functions convert it to numbers, lists and modes. Keys that are absent leave the
// defaults in place or add no row, so the lookup methods can tell a missing answer from an empty
// one. Malformed values do not make loading fail; they fall back to defaults, zeros or shorter
// lists.
constexpr char16_t kFileName[] = u"\\TavlDevices.ini";
constexpr DWORD kValueChars = 4096;

// The list keys and the query codes they answer.
struct ListKey {
    const char16_t* key;
    DWORD code;
};
constexpr ListKey kListKeys[] = {
    {u"Trays", kBidiCodeTrays},
    {u"Options", kBidiCodeOptions},
    {u"Memory", kBidiCodeMemory},
    {u"CounterCodes", kBidiCodeCounterCodes},
    {u"GammaCodes", kBidiCodeGammaCodes},
    {u"TrayPapers", kBidiCodeTrayPapers},
    {u"TrayMedia", kBidiCodeTrayMedia},
    {u"TrayAttributes", kBidiCodeTrayAttributes},
    {u"CounterValues", kBidiCodeCounterValues},
    {u"GammaValues", kBidiCodeGammaValues},
};

// Borrows the section name, so a Reader must not outlive the string passed to it; the path is its
// own copy.
struct Reader {
    std::u16string path;
    const WCHAR* section;

    bool Has(const char16_t* key) const {
        WCHAR probe[4] = {};
        // The default is a marker character that comes back when the key is missing, as length 1
        // and value 1. A key that exists with an empty value returns length 0 and therefore counts
        // as present.
        return GetPrivateProfileStringW(section, key, u"\x1", probe, 4, path.c_str()) != 1 || probe[0] != 1;
    }
    std::u16string Text(const char16_t* key) const {
        std::u16string value(kValueChars, u'\0');
        const DWORD length = GetPrivateProfileStringW(section, key, u"", value.data(), kValueChars, path.c_str());
        // The returned length excludes the terminator, so this cuts the string to the real text. A
        // value that does not fit is truncated to 4095 characters.
        value.resize(length);
        return value;
    }
};

// Unsigned decimal or 0x-hexadecimal; digits beyond 32 bits are dropped.
uint32_t ParseNumber(std::u16string_view text) {
    uint32_t value = 0;
    unsigned base = 10;
    // At least one character must follow the prefix. A bare "0x" is read as decimal instead and
    // gives 0, because parsing stops at the x.
    if (text.size() > 2 && text[0] == u'0' && (text[1] == u'x' || text[1] == u'X')) {
        base = 16;
        text.remove_prefix(2);
    }
    for (char16_t c : text) {
        unsigned digit = 0;
        if (c >= u'0' && c <= u'9') {
            digit = c - u'0';
        } else if (base == 16 && c >= u'a' && c <= u'f') {
            digit = c - u'a' + 10;
        } else if (base == 16 && c >= u'A' && c <= u'F') {
            digit = c - u'A' + 10;
        } else {
            // Parsing ends at the first character that is not a digit of the base, so "12ab" gives
            // 12 and a text without leading digits gives 0.
            break;
        }
        // For "0x1F" the value goes from 1 to 1 * 16 + 15 = 31.
        value = value * base + digit;
    }
    return value;
}

std::u16string_view Trim(std::u16string_view text) {
    while (!text.empty() && text.front() == u' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == u' ') text.remove_suffix(1);
    return text;
}

// Empty items are skipped rather than stored as 0: "1, ,0x10," yields 1 and 16.
std::vector<uint32_t> ParseList(std::u16string_view text) {
    std::vector<uint32_t> values;
    while (!text.empty() && values.size() < kMaxListEntries) {
        const size_t comma = text.find(u',');
        const std::u16string_view item = Trim(text.substr(0, comma));
        if (!item.empty()) values.push_back(ParseNumber(item));
        // On the last item comma is npos; substr above has then taken the rest of the text, and
        // remove_prefix must not be reached with it.
        if (comma == std::u16string_view::npos) break;
        text.remove_prefix(comma + 1);
    }
    return values;
}

Behaviour ParseBehaviour(const std::u16string& text) {
    if (WideEqualsNoCase(text, u"fail")) return Behaviour::Fail;
    if (WideEqualsNoCase(text, u"timeout-open")) return Behaviour::TimeoutOpen;
    if (WideEqualsNoCase(text, u"timeout-query")) return Behaviour::TimeoutQuery;
    return Behaviour::Normal;
}

// "<code>:count" or "<code>:size".
void ParseBadReply(const std::u16string& text, DeviceDescription* device) {
    const size_t colon = text.find(u':');
    if (colon == std::u16string::npos) return;
    device->badReplyCode = ParseNumber(Trim(std::u16string_view(text).substr(0, colon)));
    // The view is made before substr, so kind points into text. Calling substr on the string
    // itself would create a temporary that is gone by the next statement.
    const std::u16string_view kind = Trim(std::u16string_view(text).substr(colon + 1));
    // For "12:count" the code is 12 and the kind Count. An unknown kind gives None, which makes
    // the stored code irrelevant.
    device->badReply = WideEqualsNoCase(kind, u"count") ? BadReply::Count
                       : WideEqualsNoCase(kind, u"size") ? BadReply::Size
                                                          : BadReply::None;
}

// Returns a pointer into the rows, valid as long as the vector is not changed, and null when no
// row matches. With duplicate keys the first row wins.
template <typename Rows, typename Key>
auto* FindRow(const Rows& rows, Key key) {
    for (const auto& row : rows) {
        if (row.first == key) return &row.second;
    }
    // The cast gives null the same type as the return above, which the deduced return type
    // requires.
    return static_cast<decltype(&rows.front().second)>(nullptr);
}

}  // namespace

const std::vector<uint32_t>* DeviceDescription::List(DWORD code) const { return FindRow(lists, code); }
const std::u16string* DeviceDescription::Text(DWORD code) const { return FindRow(texts, code); }
const std::u16string* DeviceDescription::CategoryText(DWORD subCode) const { return FindRow(categoryTexts, subCode); }

std::optional<DeviceDescription> LoadDeviceDescription(const WCHAR* printerName) {
    WCHAR folder[MAX_PATH] = {};
    const UINT length = GetSystemDirectoryW(folder, MAX_PATH);
    // A null section name would make the profile function return the list of sections instead of a
    // value, so a missing printer name is refused before a Reader is built.
    if (length == 0 || length >= MAX_PATH || !printerName || !printerName[0]) return std::nullopt;
    const Reader reader{std::u16string(folder) + kFileName, printerName};
    // A section needs one of these two keys to count as a device; other keys alone are not enough.
    if (!reader.Has(u"Model") && !reader.Has(u"Answer")) return std::nullopt;
    DeviceDescription device;
    device.model = reader.Text(u"Model");
    device.behaviour = ParseBehaviour(reader.Text(u"Answer"));
    if (reader.Has(u"ReplyTime")) {
        const uint32_t wait = ParseNumber(Trim(reader.Text(u"ReplyTime")));
        // A ReplyTime of 90000 is reduced to 60000, which limits how long a simulated timeout can
        // block the caller.
        device.replyTimeMs = wait < kMaxReplyTimeMs ? wait : kMaxReplyTimeMs;
    }
    if (reader.Has(u"Generations")) {
        // The default of both generations is dropped once the key exists. "2" gives the mask 2,
        // "1,2" gives 3, and a list without 1 or 2 leaves 0, so that neither generation is
        // supported.
        device.generations = 0;
        for (uint32_t generation : ParseList(reader.Text(u"Generations"))) {
            if (generation == 1 || generation == 2) device.generations |= 1u << (generation - 1);
        }
    }
    ParseBadReply(reader.Text(u"BadReply"), &device);
    for (const ListKey& key : kListKeys) {
        // An empty value still adds a row with an empty list, whereas a missing key adds none and
        // List returns null for its code.
        if (reader.Has(key.key)) device.lists.emplace_back(key.code, ParseList(reader.Text(key.key)));
    }
    if (reader.Has(u"SystemVersion")) device.texts.emplace_back(kBidiCodeSystemVersion, reader.Text(u"SystemVersion"));
    if (reader.Has(u"EmulationVersion")) {
        device.categoryTexts.emplace_back(kBidiSubEmulationVersion, reader.Text(u"EmulationVersion"));
    }
    if (reader.Has(u"Other")) device.categoryTexts.emplace_back(kBidiSubOther, reader.Text(u"Other"));
    if (reader.Has(u"MemoryType")) device.memoryType = ParseNumber(Trim(reader.Text(u"MemoryType")));
    return device;
}

}  // namespace tavl::bidi_device
