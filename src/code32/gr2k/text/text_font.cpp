// The font of a text call: its metrics through the font transform, and the font selection with its
// mode rules (characters, outlines or glyph bitmaps), sent as a font record when the text cache of
// the page does not hold the font already.
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "gr2k/device_record.h"
#include "gr2k/records/command_records.h"
#include "gr2k/text/angles.h"
#include "gr2k/text/multibyte_text.h"
#include "gr2k/text/text_output.h"

namespace tavl::gr {
namespace {

constexpr size_t kMaxNameUnits = 128;
constexpr DWORD kVistaMajorVersion = 6;
// The Shift-JIS bytes of the full-width capitals D, F, G that open the printer's downloadable faces.
constexpr uint8_t kFullWidthDfg[] = {0x82, 0x63, 0x82, 0x65, 0x82, 0x66};
// The printer's own faces in Shift-JIS: "@ｺﾞｼｯｸ", "@明朝", "ｺﾞｼｯｸ", "明朝".
constexpr std::string_view kPrinterFaces[] = {"@\xBA\xDE\xBC\xAF\xB8", "@\x96\xBE\x92\xA9", "\xBA\xDE\xBC\xAF\xB8",
                                              "\x96\xBE\x92\xA9"};

int32_t Rounded(FLOATL value, int32_t units) {
    return static_cast<int32_t>((static_cast<int64_t>(static_cast<double>(value) * units * 10) + 5) / 10);
}

int32_t Hypot(int32_t a, int32_t b) { return static_cast<int32_t>(IntegerHypot(a, b)); }

int32_t Truncated5000(FLOATL value) { return static_cast<int32_t>(static_cast<double>(value) * 5000); }

// The font's name of the IFIMETRICS at the offset, at most 128 units.
std::u16string_view IfiName(const IFIMETRICS& ifi, PTRDIFF offset) {
    if (offset <= 0) return {};
    const auto* name = reinterpret_cast<const char16_t*>(reinterpret_cast<const uint8_t*>(&ifi) + offset);
    size_t units = 0;
    while (units < kMaxNameUnits && name[units] != 0) ++units;
    return {name, units};
}

// The name encoded into a zeroed 260-byte field, terminated.
void EncodeName(std::u16string_view name, char* field) {
    std::memset(field, 0, kFontNameBytes);
    const int length = UnicodeToMultiByte(field, reinterpret_cast<const WCHAR*>(name.data()),
                                          static_cast<DWORD>(2 * name.size()), kShiftJisMode);
    field[std::min<size_t>(static_cast<size_t>(length), kFontNameBytes - 1)] = 0;
}

bool Contains(std::u16string_view name, std::u16string_view part) { return name.find(part) != name.npos; }

bool IsEudcName(const char* field) { return std::strcmp(field, "EUDC") == 0; }

// The first three name rules: the EUDC face, the printer's downloadable faces, the EUDC word.
uint8_t NameRules(const char* encoded, std::u16string_view name, bool fontOption, uint8_t mode) {
    if (IsEudcName(encoded)) {
        if (fontOption) mode = kFontModeOutlines;
        else if (mode == kFontModeOutlines) mode = kFontModeCharacters;
    }
    if (mode != kFontModeOutlines && std::memcmp(encoded, kFullWidthDfg, sizeof kFullWidthDfg) == 0) {
        mode = kFontModeOutlines;
    }
    if (fontOption && Contains(name, u"\u5916\u5B57")) mode = kFontModeOutlines;
    return mode;
}

// "_" and the font id in lower-case hexadecimal after the name, as far as its field holds them.
void AppendFontId(char* field, ULONG id) {
    const size_t used = strnlen(field, kFontNameBytes - 1);
    std::snprintf(field + used, kFontNameBytes - used, "_%" PRIx32, static_cast<uint32_t>(id));
}

// One of the printer's own faces, realised through the driver's font hooks.
bool IsDeviceFont(const FONTOBJ* font) { return (font->flFontType & FO_TYPE_DEVICE) != 0; }

bool IsPrinterFace(const char* field) {
    for (std::string_view face : kPrinterFaces) {
        if (face == field) return true;
    }
    return false;
}

// The fields both selections share: simulations, direction, weight, angle, size, metrics.
void FillCommon(STROBJ* text, FONTOBJ* font, const IFIMETRICS& ifi, const XFORML& transform,
                const TextMetrics& metrics, FontSelection* selection) {
    *selection = {};
    selection->italic = (font->flFontType & FO_SIM_ITALIC) ? 1 : 0;
    selection->bold = (font->flFontType & FO_SIM_BOLD) ? 1 : 0;
    selection->emboldened = selection->bold;
    selection->vertical = (text->flAccel & SO_VERTICAL) ? 1 : 0;
    selection->weight = ifi.usWinWeight;
    const int32_t g = VectorAngle(Truncated5000(transform.eM11), Truncated5000(transform.eM12));
    selection->angle = static_cast<int16_t>(g > 0 ? 360 - g : -g);
    selection->width = static_cast<int16_t>(metrics.emWidth);
    selection->height = static_cast<int16_t>(metrics.emHeight);
    selection->charSet = ifi.jWinCharSet;
    selection->pitchAndFamily = ifi.jWinPitchAndFamily;
    selection->defaultChar = ifi.wcDefaultChar;
    selection->internalLeading = static_cast<int16_t>(metrics.internalLeading);
    selection->glyphMode = (text->flAccel & SO_GLYPHINDEX_TEXTOUT) ? 3 : 2;
}

// The text cache's answer: TRUE without a record when it holds the font; otherwise the record.
BOOL SendFontRecord(DeviceRecord* record, FONTOBJ* font, FontSelection* selection, bool keepCacheInvalid) {
    if (!keepCacheInvalid && record->textCacheValid && record->textFontId == font->iUniq &&
        record->textGlyphMode == selection->glyphMode) {
        return TRUE;
    }
    record->textFontId = font->iUniq;
    record->textGlyphMode = selection->glyphMode;
    record->textCacheValid = keepCacheInvalid ? 0 : 1;
    // The record's font flags take the font kind from the mode and the outline kind from the
    // glyph mode.
    selection->fontKind = selection->mode;
    selection->outlineKind = selection->glyphMode;
    const void* written = selection->mode == kFontModeBitmaps ? WriteFontDefinitionRecord(&record->stream, *selection)
                                                               : WriteFontSelectRecord(&record->stream, *selection);
    return written ? TRUE : FALSE;
}

}  // namespace

TextMetrics MeasureTextFont(const XFORML& m, const IFIMETRICS& ifi) {
    const int32_t units = ifi.fwdUnitsPerEm;
    const int32_t ascender = ifi.fwdWinAscender;
    const int32_t descender = ifi.fwdWinDescender;
    TextMetrics metrics{};
    metrics.emWidth = Hypot(Rounded(m.eM11, units), Rounded(m.eM12, units));
    metrics.ascender = Hypot(Rounded(m.eM22, ascender), Rounded(m.eM21, ascender));
    metrics.descender = Hypot(Rounded(m.eM22, descender), Rounded(m.eM21, descender));
    metrics.emHeight = Hypot(Rounded(m.eM22, units), Rounded(m.eM21, units));
    metrics.internalLeading = std::max(0, metrics.ascender + metrics.descender - metrics.emHeight);
    return metrics;
}

bool IsMirroringTransform(const XFORML& transform) {
    const int32_t a = Truncated5000(transform.eM11);
    const int32_t d = Truncated5000(transform.eM22);
    return (a > 0 && d < 0) || (a < 0 && d > 0);
}

BOOL SelectTextFont(DeviceRecord* record, STROBJ* text, FONTOBJ* font, const IFIMETRICS& ifi, const XFORML& transform,
                    const TextMetrics& metrics, FontSelection* selection) {
    FillCommon(text, font, ifi, transform, metrics, selection);
    const bool vista = record->osVersion.dwMajorVersion >= kVistaMajorVersion;
    const bool fontOption = record->fontOptionFlag != 0;
    const ULONG techFlags = vista ? FM_INFO_TECH_STROKE : FM_INFO_TECH_STROKE | FM_INFO_TECH_OUTLINE_NOT_TRUETYPE;
    const bool deviceFont = IsDeviceFont(font);
    uint8_t mode = (ifi.flInfo & techFlags) ? kFontModeOutlines : kFontModeCharacters;
    if (IsMirroringTransform(transform)) mode = kFontModeOutlines;

    const std::u16string_view family = IfiName(ifi, ifi.dpwszFamilyName);
    EncodeName(family, selection->familyName);
    mode = NameRules(selection->familyName, family, fontOption, mode);
    if (vista && mode != kFontModeOutlines &&
        (Contains(family, u".tmp") || Contains(family, u".TMP") || Contains(family, u"___") ||
         (!family.empty() && family[0] >= u'0' && family[0] <= u'9'))) {
        mode = kFontModeOutlines;
    }
    const std::u16string_view face = IfiName(ifi, ifi.dpwszFaceName);
    EncodeName(face, selection->faceName);
    mode = NameRules(selection->faceName, face, fontOption, mode);
    if (text->flAccel & SO_GLYPHINDEX_TEXTOUT) mode = kFontModeOutlines;

    bool eudcText = false;
    if (fontOption) {
        for (ULONG i = 0; text->pwszOrg && i < text->cGlyphs; ++i) {
            if (text->pwszOrg[i] >= 0xE000 && text->pwszOrg[i] <= 0xF8FF) {
                mode = kFontModeOutlines;
                eudcText = true;
                break;
            }
        }
        eudcText = eudcText || IsEudcName(selection->familyName) || IsEudcName(selection->faceName);
    }
    // The printer draws its own faces from their character codes: the engine has neither outlines
    // nor glyph bitmaps of them to send.
    if (deviceFont) mode = kFontModeCharacters;
    selection->mode = mode;
    const bool eudcRecord = eudcText && mode == kFontModeOutlines;
    if (eudcRecord) {
        AppendFontId(selection->familyName, font->iUniq);
        AppendFontId(selection->faceName, font->iUniq);
        record->textCacheValid = 0;
    }
    return SendFontRecord(record, font, selection, eudcRecord);
}

BOOL SelectBitmapTextFont(DeviceRecord* record, STROBJ* text, FONTOBJ* font, const IFIMETRICS& ifi,
                          const XFORML& transform, const TextMetrics& metrics, FontSelection* selection) {
    FillCommon(text, font, ifi, transform, metrics, selection);
    EncodeName(IfiName(ifi, ifi.dpwszFamilyName), selection->familyName);
    EncodeName(IfiName(ifi, ifi.dpwszFaceName), selection->faceName);
    const bool printerFace =
        IsDeviceFont(font) || IsPrinterFace(selection->familyName) || IsPrinterFace(selection->faceName);
    selection->mode = printerFace ? kFontModeCharacters : kFontModeBitmaps;
    return SendFontRecord(record, font, selection, false);
}

}  // namespace tavl::gr
