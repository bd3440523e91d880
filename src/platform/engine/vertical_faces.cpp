// The one rule by which a vertical ("@") face sets its characters.
#include "platform/engine/vertical_faces.h"

#include <string>

#include "text/code_page.h"

namespace tavl::engine {
namespace {

constexpr char16_t kVerticalPrefix = u'@';
// How far up and right of its horizontal place a mark set at the top right moves, in ems.
constexpr double kMarkShift = 0.6;

// The ideographic comma and full stop and the full-width comma and full stop.
bool IsTopRightMark(char32_t character) {
    return character == U'\u3001' || character == U'\u3002' || character == U'\uFF0C' || character == U'\uFF0E';
}

// Whether the character takes two bytes in code page 932. Without the code page's tables, and for
// characters the code page lacks, the characters from the CJK radicals on count, but for the
// surrogates, the private use area and the half-width forms.
bool IsDoubleByte(char32_t character) {
    if (character > 0xFFFF) return true;
    const auto unit = static_cast<char16_t>(character);
    if (const platform::CodePageCodec* codec = platform::Windows932Codec()) {
        bool usedDefault = false;
        std::string bytes;
        codec->encode(std::u16string_view(&unit, 1), "?", usedDefault, bytes);
        if (!usedDefault) return bytes.size() == 2;
    }
    const bool surrogateOrPrivate = unit >= 0xD800 && unit <= 0xF8FF;
    const bool halfWidth = unit >= 0xFF61 && unit <= 0xFFDF;
    return unit >= 0x2E80 && !surrogateOrPrivate && !halfWidth;
}

}  // namespace

bool IsVerticalFaceName(std::u16string_view faceName) {
    return faceName.size() > 1 && faceName.front() == kVerticalPrefix;
}

VerticalSetting VerticalSettingOf(char32_t character) {
    VerticalSetting setting;
    setting.turned = IsDoubleByte(character);
    if (setting.turned && IsTopRightMark(character)) setting.shiftRight = setting.shiftUp = kMarkShift;
    return setting;
}

}  // namespace tavl::engine
