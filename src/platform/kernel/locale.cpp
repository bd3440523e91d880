// The machine's locale answers: the user's LCID and the locale facts the system asks for.
#include <cstring>
#include <iterator>
#include <string>

#include "machine/machine_state.h"
#include "platform/base/kernel32.h"
#include "platform/resources/resources.h"
#include "platform/base/wide_string.h"

namespace {

// One row per locale the machine knows: ISO 639 language, ISO 3166 country, ANSI and OEM code pages,
// the country's international calling code (LOCALE_ICOUNTRY).
struct LocaleRow {
    // Must fit in 16 bits, because FindLocale masks the requested LCID to its low 16 bits before
    // comparing; a row with higher bits set would never match.
    LCID lcid;
    const char16_t* language;
    const char16_t* country;
    UINT ansiCodePage;
    UINT oemCodePage;
    DWORD callingCode;
};
constexpr LocaleRow kLocales[] = {
    {0x0404, u"zh", u"TW", 950, 950, 886},
    {0x0405, u"cs", u"CZ", 1250, 852, 420},
    {0x0406, u"da", u"DK", 1252, 850, 45},
    {0x0407, u"de", u"DE", 1252, 850, 49},
    {0x0409, u"en", u"US", 1252, 437, 1},
    {0x040B, u"fi", u"FI", 1252, 850, 358},
    {0x040C, u"fr", u"FR", 1252, 850, 33},
    {0x040E, u"hu", u"HU", 1250, 852, 36},
    {0x0410, u"it", u"IT", 1252, 850, 39},
    {0x0411, u"ja", u"JP", 932, 932, 81},
    {0x0412, u"ko", u"KR", 949, 949, 82},
    {0x0413, u"nl", u"NL", 1252, 850, 31},
    {0x0414, u"nb", u"NO", 1252, 850, 47},
    {0x0415, u"pl", u"PL", 1250, 852, 48},
    {0x0416, u"pt", u"BR", 1252, 850, 55},
    {0x0419, u"ru", u"RU", 1251, 866, 7},
    {0x041D, u"sv", u"SE", 1252, 850, 46},
    {0x0804, u"zh", u"CN", 936, 936, 86},
    {0x0809, u"en", u"GB", 1252, 850, 44},
    {0x0816, u"pt", u"PT", 1252, 860, 351},
    {0x0C0A, u"es", u"ES", 1252, 850, 34},
};

// Returns a pointer into the static table, or null when no row matches, which includes a
// configured userLcid that has no row. The default ids are replaced before the mask, so a sort id
// in userLcid is dropped too: 0x00010407 becomes 0x0407 and finds the German row.
const LocaleRow* FindLocale(LCID lcid) {
    if (lcid == LOCALE_USER_DEFAULT || lcid == LOCALE_SYSTEM_DEFAULT || lcid == 0) {
        lcid = tavl::platform::Answers().userLcid;
    }
    lcid &= 0xFFFF;  // the sort id above the LANGID does not change these facts
    for (const LocaleRow& row : kLocales) {
        if (row.lcid == lcid) return &row;
    }
    return nullptr;
}

// A locale fact as text, or as the number LOCALE_RETURN_NUMBER asks for.
struct LocaleFact {
    std::u16string text;
    bool numeric = false;
    // Meaningful only when numeric is true; the text facts leave it 0.
    DWORD number = 0;
};

// Takes digits from the lowest up and puts each in front: 850 gives 0, then 50, then 850. The loop
// body runs before its test so that 0 yields "0" and not an empty string.
std::u16string Decimal(DWORD value) {
    std::u16string digits;
    do {
        digits.insert(digits.begin(), static_cast<char16_t>(u'0' + value % 10));
        value /= 10;
    } while (value);
    return digits;
}

// Keeps leading zeros and uses only the low 16 bits: 0x0C0A gives "0c0a".
std::u16string Hex4(DWORD value) {
    std::u16string digits;
    for (int shift = 12; shift >= 0; shift -= 4) digits.push_back(u"0123456789abcdef"[(value >> shift) & 0xF]);
    return digits;
}

// Pairs a type, stored without its flag bits, with a function that reads the fact from a row. The
// lambdas below capture nothing, so they convert to plain function pointers.
struct LocaleTypeRow {
    LCTYPE type;
    LocaleFact (*read)(const LocaleRow& row);
};
constexpr LocaleTypeRow kLocaleTypes[] = {
    {LOCALE_ILANGUAGE, [](const LocaleRow& r) { return LocaleFact{Hex4(r.lcid), true, r.lcid}; }},
    {LOCALE_IDEFAULTCODEPAGE,
     [](const LocaleRow& r) { return LocaleFact{Decimal(r.oemCodePage), true, r.oemCodePage}; }},
    {LOCALE_ICOUNTRY, [](const LocaleRow& r) { return LocaleFact{Decimal(r.callingCode), true, r.callingCode}; }},
    {LOCALE_SISO639LANGNAME, [](const LocaleRow& r) { return LocaleFact{r.language, false, 0}; }},
    {LOCALE_SISO3166CTRYNAME, [](const LocaleRow& r) { return LocaleFact{r.country, false, 0}; }},
    {LOCALE_IDEFAULTANSICODEPAGE,
     [](const LocaleRow& r) { return LocaleFact{Decimal(r.ansiCodePage), true, r.ansiCodePage}; }},
};

}  // namespace

extern "C" {

LCID GetUserDefaultLCID() { return tavl::platform::Answers().userLcid; }

LANGID GetUserDefaultLangID() { return static_cast<LANGID>(GetUserDefaultLCID() & 0xFFFF); }

// Sizes and results count WCHARs, not bytes. A size of 0 writes nothing and returns the count
// needed, so data may be null then; 0 is returned only on failure.
int GetLocaleInfoW(LCID locale, LCTYPE type, LPWSTR data, int size) {
    const LocaleRow* row = FindLocale(locale);
    const bool asNumber = (type & LOCALE_RETURN_NUMBER) != 0;
    // The flags have to come off before the lookup, since the table is compared for equality.
    const LCTYPE base = type & ~(LOCALE_RETURN_NUMBER | LOCALE_NOUSEROVERRIDE);
    const LocaleTypeRow* reader = nullptr;
    for (const LocaleTypeRow& candidate : kLocaleTypes) {
        if (candidate.type == base) reader = &candidate;
    }
    if (!row || !reader || size < 0 || (size > 0 && !data)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    LocaleFact fact = reader->read(*row);
    if (asNumber) {
        constexpr int kNumberChars = sizeof(DWORD) / sizeof(WCHAR);
        // Checked before the size, so even a size query for a text fact such as the country name
        // fails.
        if (!fact.numeric) {
            SetLastError(ERROR_INVALID_FLAGS);
            return 0;
        }
        if (size == 0) return kNumberChars;
        if (size < kNumberChars) {
            SetLastError(ERROR_INSUFFICIENT_BUFFER);
            return 0;
        }
        // The raw DWORD fills two WCHARs with no terminator; copying bytes avoids assuming that
        // data is aligned for a DWORD.
        std::memcpy(data, &fact.number, sizeof(DWORD));
        return kNumberChars;
    }
    // Counts the terminating null: "DE" needs 3, and a size of 2 fails without writing anything.
    const int needed = static_cast<int>(fact.text.size()) + 1;
    if (size == 0) return needed;
    if (size < needed) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    tavl::WideCopyN(data, static_cast<size_t>(size), fact.text.c_str());
    return needed;
}

}  // extern "C"
