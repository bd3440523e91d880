// Name rules of Windows file names, and the filter that keeps host names Windows could not mean
// out of every listing and every path.
#include "machine/windows_names.h"

#include "platform/base/win_types.h"
#include "platform/base/wide_string.h"

namespace tavl::platform {
namespace {

constexpr std::u16string_view kPlainDevices[] = {u"CON", u"PRN", u"AUX", u"NUL"};
constexpr std::u16string_view kNumberedDevices[] = {u"COM", u"LPT"};

bool IsDotOrBlank(char16_t c) { return c == u'.' || c == u' '; }

}  // namespace

// Separators are not among the refused characters, so a caller that needs a single component must
// test for them itself.
bool HasInvalidNameCharacter(std::u16string_view name) {
    for (char16_t c : name) {
        if (c < 0x20 || c == u'<' || c == u'>' || c == u':' || c == u'"' || c == u'|' || c == u'?' || c == u'*') {
            return true;
        }
    }
    return false;
}

bool IsDeviceName(std::u16string_view name) {
    // Only the part before the first dot counts: "com1 .tar.gz" gives "com1 ", then "com1".
    // Without a dot, find returns npos and substr keeps the whole name.
    std::u16string_view base = name.substr(0, name.find(u'.'));
    while (!base.empty() && base.back() == u' ') base.remove_suffix(1);
    for (std::u16string_view device : kPlainDevices) {
        if (WideEqualsNoCase(base, device)) return true;
    }
    // The length test comes first because base[3] needs four units; it also lets "COM10" pass, as
    // the digit range does "COM0".
    if (base.size() != 4 || base[3] < u'1' || base[3] > u'9') return false;
    for (std::u16string_view device : kNumberedDevices) {
        if (WideEqualsNoCase(base.substr(0, 3), device)) return true;
    }
    return false;
}

// The result views the caller's characters and is empty for a name of only dots and blanks.
std::u16string_view WithoutTrailingDotsAndBlanks(std::u16string_view name) {
    while (!name.empty() && IsDotOrBlank(name.back())) name.remove_suffix(1);
    return name;
}

bool IsListableHostName(std::string_view hostName) {
    if (hostName.empty() || hostName == "." || hostName == "..") return false;
    const std::u16string name = WideFromUtf8(hostName);
    // Length counts UTF-16 units, not host bytes. The round trip also ensures that name is not
    // empty, which back() below relies on.
    if (name.size() >= MAX_PATH || Utf8FromWide(name) != hostName) return false;
    if (name.find_first_of(u"\\/") != std::u16string::npos || HasInvalidNameCharacter(name)) return false;
    return !IsDotOrBlank(name.back()) && !IsDeviceName(name);
}

}  // namespace tavl::platform
