// Font enumeration: EnumFontFamiliesW and EnumFontFamiliesExW over the font families this machine
// has (src/platform/fonts/font_families.h), under their names on this machine, each Japanese one
// followed by its vertical "@" form; each face described from its own file's tables (its metrics at
// the dialog size, its OS/2 weight, character range and code pages) and its family's character set
// and pitch; on a printer context also the printer's own faces, as its driver describes them
// (DEVICE_FONTTYPE).
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "fonts/font_families.h"
#include "fonts/font_library.h"
#include "fonts/font_realization.h"
#include "platform/base/kernel32.h"
#include "platform/gdi/wingdi.h"
#include "printing/printer_fonts.h"

using namespace tavl::platform;

namespace {

// What Windows reports for a TrueType face's LOGFONTW precisions and quality.
constexpr BYTE kOutStrokePrecision = 3;   // OUT_STROKE_PRECIS
constexpr BYTE kClipStrokePrecision = 2;  // CLIP_STROKE_PRECIS
constexpr BYTE kDraftQuality = 1;         // DRAFT_QUALITY
constexpr char16_t kVerticalPrefix = u'@';

struct EnumeratedFace {
    ENUMLOGFONTEXW logfont{};
    NEWTEXTMETRICEXW metrics{};
    DWORD type = TRUETYPE_FONTTYPE;
};

void CopyFaceText(std::u16string_view text, WCHAR* to, size_t capacity) {
    const size_t count = std::min(text.size(), capacity - 1);
    std::copy_n(text.begin(), count, to);
    to[count] = 0;
}

std::u16string WidenedFaceText(const char* text) {
    std::u16string wide;
    for (const char* at = text ? text : ""; *at; ++at) wide.push_back(static_cast<unsigned char>(*at));
    return wide;
}

// The face of the family described at the dialog size (the em in pixels), under the family's English
// name, its metrics those a font realised in it reports (fonts/font_realization.h), or false when it
// has no em. Lock held.
bool DescribeFace(FT_Face face, fonts::FaceRole role, const fonts::FaceFamily& family, EnumeratedFace& out) {
    const int em = 11;  // the dialog face's em ("MS Shell Dlg" at 8 points on a 96-dpi screen)
    if (!face->units_per_EM) return false;
    const fonts::RealizedMetrics realized = fonts::FaceMetricsAt(role, em);
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    const bool bold = (face->style_flags & FT_STYLE_FLAG_BOLD) != 0;
    const bool italic = (face->style_flags & FT_STYLE_FLAG_ITALIC) != 0;
    const bool fixed = family.fixedPitch;
    const BYTE familyBits = fonts::FamilyBitsOf(family.kind);
    NEWTEXTMETRICW& tm = out.metrics.ntmTm;
    tm.tmAscent = realized.ascent;
    tm.tmDescent = realized.descent;
    tm.tmHeight = tm.tmAscent + tm.tmDescent;
    tm.tmInternalLeading = realized.internalLeading;
    tm.tmExternalLeading = realized.externalLeading;
    tm.tmAveCharWidth = realized.averageWidth;
    tm.tmMaxCharWidth = realized.maxWidth;
    tm.tmWeight = os2 && os2->usWeightClass ? static_cast<LONG>(os2->usWeightClass) : (bold ? FW_BOLD : FW_NORMAL);
    tm.tmDigitizedAspectX = tm.tmDigitizedAspectY = 96;
    tm.tmFirstChar = os2 ? os2->usFirstCharIndex : 0x20;
    tm.tmLastChar = os2 ? os2->usLastCharIndex : 0xFFFF;
    tm.tmDefaultChar = os2 && os2->version >= 2 ? os2->usDefaultChar : 0;
    tm.tmBreakChar = os2 && os2->version >= 2 && os2->usBreakChar ? os2->usBreakChar : 0x20;
    tm.tmItalic = italic ? 1 : 0;
    tm.tmPitchAndFamily = static_cast<BYTE>(TMPF_VECTOR | TMPF_TRUETYPE | (fixed ? 0 : TMPF_FIXED_PITCH) | familyBits);
    tm.tmCharSet = family.japanese ? SHIFTJIS_CHARSET : ANSI_CHARSET;
    tm.ntmFlags = (bold ? NTM_BOLD : 0) | (italic ? NTM_ITALIC : 0) | (!bold && !italic ? NTM_REGULAR : 0);
    tm.ntmSizeEM = face->units_per_EM;
    tm.ntmCellHeight = static_cast<UINT>(face->ascender - face->descender);
    tm.ntmAvgWidth = static_cast<UINT>(fonts::WeightedAverageWidth(role));
    if (os2) {
        out.metrics.ntmFontSig = {{static_cast<DWORD>(os2->ulUnicodeRange1), static_cast<DWORD>(os2->ulUnicodeRange2),
                                   static_cast<DWORD>(os2->ulUnicodeRange3), static_cast<DWORD>(os2->ulUnicodeRange4)},
                                  {static_cast<DWORD>(os2->ulCodePageRange1), static_cast<DWORD>(os2->ulCodePageRange2)}};
    }

    LOGFONTW& lf = out.logfont.elfLogFont;
    lf.lfHeight = -em;  // the em height, which CreateFontIndirectW takes back exactly
    lf.lfWidth = tm.tmAveCharWidth;
    lf.lfWeight = tm.tmWeight;
    lf.lfItalic = tm.tmItalic;
    lf.lfCharSet = tm.tmCharSet;
    lf.lfOutPrecision = kOutStrokePrecision;
    lf.lfClipPrecision = kClipStrokePrecision;
    lf.lfQuality = kDraftQuality;
    lf.lfPitchAndFamily = static_cast<BYTE>((fixed ? FIXED_PITCH : VARIABLE_PITCH) | familyBits);
    const std::u16string style = WidenedFaceText(face->style_name);
    CopyFaceText(style, out.logfont.elfStyle, LF_FACESIZE);
    CopyFaceText(tm.tmCharSet == SHIFTJIS_CHARSET ? u"Japanese" : u"Western", out.logfont.elfScript, LF_FACESIZE);
    return true;
}

// Names the described face: its family's name, with the style after it in the full name.
void NameFace(std::u16string_view family, EnumeratedFace& face) {
    const std::u16string style(face.logfont.elfStyle);
    CopyFaceText(family, face.logfont.elfLogFont.lfFaceName, LF_FACESIZE);
    const std::u16string full = style == u"Regular" ? std::u16string(family) : std::u16string(family) + u" " + style;
    CopyFaceText(full, face.logfont.elfFullName, LF_FULLFACESIZE);
}

// Each family's faces (one per style it has a design of), described once: the files do not change
// while the process runs. A face whose file is missing is left out.
const std::vector<std::vector<EnumeratedFace>>& DescribedFamilies() {
    static const auto* described = [] {
        auto* families = new std::vector<std::vector<EnumeratedFace>>;
        std::lock_guard<std::mutex> guard(fonts::FaceLock());
        for (const fonts::FaceFamily& family : fonts::Families()) {
            std::vector<EnumeratedFace>& faces = families->emplace_back();
            std::vector<FT_Face> seen;
            for (fonts::FaceRole role : {family.regular, family.bold, family.italic, family.boldItalic}) {
                FT_Face face = fonts::OpenedFace(role);
                // A family without a style's design, or a missing file, gives a face already described.
                if (!face || std::find(seen.begin(), seen.end(), face) != seen.end()) continue;
                seen.push_back(face);
                EnumeratedFace entry;
                if (DescribeFace(face, role, family, entry)) faces.push_back(entry);
            }
        }
        return families;
    }();
    return *described;
}

// The faces this machine has, named as it names them; a vertical "@" form after each Japanese face.
// A family asked for by its other name is named so.
std::vector<EnumeratedFace> MachineFaces(const WCHAR* asked) {
    std::vector<EnumeratedFace> faces;
    const std::span<const fonts::FaceFamily> families = fonts::Families();
    const std::vector<std::vector<EnumeratedFace>>& described = DescribedFamilies();
    for (size_t at = 0; at < families.size(); ++at) {
        const fonts::FaceFamily& family = families[at];
        if (!fonts::MachineHas(family)) continue;
        std::u16string name(fonts::MachineName(family));
        if (asked && *asked) {
            const std::u16string_view askedName(asked);
            const std::u16string_view bare = askedName.front() == kVerticalPrefix ? askedName.substr(1) : askedName;
            const std::u16string_view matched = fonts::MatchedName(family, bare);
            if (!matched.empty()) name = matched;
        }
        for (EnumeratedFace face : described[at]) {
            NameFace(name, face);
            faces.push_back(face);
            if (!family.japanese) continue;
            NameFace(kVerticalPrefix + name, face);
            faces.push_back(face);
        }
    }
    return faces;
}

char16_t FoldedFaceChar(char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c; }

// Whether the face names are equal without case (within LF_FACESIZE characters).
bool SameFamily(const WCHAR* a, const WCHAR* b) {
    for (size_t i = 0; i < LF_FACESIZE; ++i) {
        if (FoldedFaceChar(a[i]) != FoldedFaceChar(b[i])) return false;
        if (a[i] == 0) return true;
    }
    return true;
}

// Calls proc for each face of the family (each family's first face for an empty one) in the
// character set (any for DEFAULT_CHARSET) until it returns 0; its last answer.
int EnumerateFaces(HDC dc, const WCHAR* family, BYTE charSet, FONTENUMPROCW proc, LPARAM lParam) {
    if (!dc || !proc) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    const bool anyFamily = !family || family[0] == 0;
    int answer = 0;
    std::vector<const WCHAR*> familiesDone;
    // A printer context lists its printer's own faces beside the installed ones.
    std::vector<EnumeratedFace> faces = MachineFaces(family);
    for (const printing::DeviceFaceEntry& device : printing::DescribeDeviceFaces(dc)) {
        faces.push_back({device.logfont, device.metrics, DEVICE_FONTTYPE});
    }
    for (const EnumeratedFace& face : faces) {
        const WCHAR* name = face.logfont.elfLogFont.lfFaceName;
        if (charSet != DEFAULT_CHARSET && face.metrics.ntmTm.tmCharSet != charSet) continue;
        if (anyFamily) {
            const bool done = std::any_of(familiesDone.begin(), familiesDone.end(),
                                          [&](const WCHAR* other) { return SameFamily(other, name); });
            if (done) continue;
            familiesDone.push_back(name);
        } else if (!SameFamily(family, name)) {
            continue;
        }
        answer = proc(&face.logfont.elfLogFont, reinterpret_cast<const TEXTMETRICW*>(&face.metrics), face.type,
                      lParam);
        if (answer == 0) break;
    }
    return answer;
}

}  // namespace

extern "C" {

WINAPI_EXPORT int EnumFontFamiliesW(HDC dc, LPCWSTR family, FONTENUMPROCW proc, LPARAM lParam) {
    return EnumerateFaces(dc, family, DEFAULT_CHARSET, proc, lParam);
}

WINAPI_EXPORT int EnumFontFamiliesExW(HDC dc, const LOGFONTW* font, FONTENUMPROCW proc, LPARAM lParam, DWORD flags) {
    if (!font || flags != 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    WCHAR family[LF_FACESIZE] = {};
    std::copy_n(font->lfFaceName, LF_FACESIZE - 1, family);
    return EnumerateFaces(dc, family, font->lfCharSet, proc, lParam);
}

}  // extern "C"
