// A LOGFONT realised in a face of the machine: the font mapper's family, the em of its height, the
// name the driver sees, and the face's metrics and design advances (rounded to whole pixels) that
// every caller measures with.
#include "fonts/font_realization.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <mutex>
#include <string>
#include <utility>

#include "fonts/font_library.h"
#include "platform/gdi/wingdi.h"

namespace tavl::platform::fonts {
namespace {

constexpr char16_t kVerticalPrefix = u'@';
// The weight from which Windows draws a face bold (FW_SEMIBOLD).
constexpr int kBoldWeight = 600;
// Design advances kept before the table starts afresh.
constexpr size_t kMaxKeptAdvances = size_t{1} << 16;

// The lower-case letters and the space with their weights per thousand, as the OS/2 table's versions 0
// to 2 define xAvgCharWidth; the Windows faces' tables hold averages made so.
struct LetterWeight {
    char16_t letter;
    int weight;
};
constexpr LetterWeight kLetterWeights[] = {
    {u'a', 64}, {u'b', 14}, {u'c', 27}, {u'd', 35}, {u'e', 100}, {u'f', 20}, {u'g', 14}, {u'h', 42}, {u'i', 63},
    {u'j', 3},  {u'k', 6},  {u'l', 35}, {u'm', 20}, {u'n', 56},  {u'o', 56}, {u'p', 17}, {u'q', 4},  {u'r', 49},
    {u's', 56}, {u't', 71}, {u'u', 31}, {u'v', 10}, {u'w', 18},  {u'x', 3},  {u'y', 18}, {u'z', 2},  {u' ', 166},
};
constexpr int kWeightTotal = 1000;

int Scaled(long units, int em, int unitsPerEm) {
    return unitsPerEm > 0 ? static_cast<int>(std::lround(static_cast<double>(units) * em / unitsPerEm)) : 0;
}

// The family the faces link to: the Japanese Gothic face, whose glyphs the GDI draws what a face
// lacks from.
const FaceFamily* LinkedFamily() {
    for (const FaceFamily& family : Families()) {
        if (family.regular == FaceRole::Japanese) return &family;
    }
    return nullptr;
}

// The name the driver sees of a font of the family: "@" before a vertical face's.
std::u16string DriverFaceName(const FaceFamily& family, bool vertical) {
    std::u16string name;
    if (vertical) name.push_back(kVerticalPrefix);
    name += MachineName(family);
    return name;
}

}  // namespace

int WeightedAverageWidth(FaceRole role) {
    static auto* averages = new std::array<int, kFaceRoleCount>{};
    int& average = (*averages)[static_cast<size_t>(role)];
    if (average != 0) return average;
    FT_Face face = OpenedFace(role);
    if (!face) return 0;
    long total = 0;
    for (const LetterWeight& row : kLetterWeights) {
        FT_Fixed advance = 0;
        FT_Get_Advance(face, FT_Get_Char_Index(face, row.letter), FT_LOAD_NO_SCALE, &advance);
        total += advance * row.weight;
    }
    average = static_cast<int>((total + kWeightTotal / 2) / kWeightTotal);
    return average;
}

long LineAdvance(FaceRole role, FT_UInt glyph, int emPixels) {
    // Each glyph's design advance, read once.
    using Key = std::pair<FaceRole, FT_UInt>;
    static auto* kept = new std::map<Key, FT_Fixed>;
    FT_Face face = OpenedFace(role);
    if (!face || face->units_per_EM == 0 || emPixels <= 0) return 0;
    const Key key{role, glyph};
    auto found = kept->find(key);
    if (found == kept->end()) {
        if (kept->size() >= kMaxKeptAdvances) kept->clear();
        FT_Fixed units = 0;
        if (FT_Get_Advance(face, glyph, FT_LOAD_NO_SCALE, &units) != 0) units = 0;
        found = kept->emplace(key, units).first;
    }
    return 64 * std::lround(static_cast<double>(found->second) * emPixels / face->units_per_EM);
}

bool DesignLineOf(FT_Face face, DesignLine* line) {
    if (!face || !line || face->units_per_EM == 0) return false;
    line->unitsPerEm = face->units_per_EM;
    line->ascender = face->ascender;
    line->descender = -face->descender;
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    if (os2 && os2->usWinAscent != 0) {
        line->ascender = os2->usWinAscent;
        line->descender = os2->usWinDescent;
    }
    // The line gap beyond what the Windows line already holds of the face's own.
    const auto* hhea = static_cast<const TT_HoriHeader*>(FT_Get_Sfnt_Table(face, FT_SFNT_HHEA));
    const int ownLine = hhea ? hhea->Ascender - hhea->Descender : line->ascender + line->descender;
    const int gap = hhea ? hhea->Line_Gap : 0;
    line->externalGap = std::max(0, gap - (line->ascender + line->descender - ownLine));
    return true;
}

FontRequest RequestOf(const LOGFONTW& logfont) {
    const auto* name = reinterpret_cast<const char16_t*>(logfont.lfFaceName);
    FontRequest request;
    request.faceName = {name, static_cast<size_t>(std::find(name, name + LF_FACESIZE, u'\0') - name)};
    request.height = logfont.lfHeight;
    request.weight = logfont.lfWeight;
    request.italic = logfont.lfItalic != 0;
    request.charSet = logfont.lfCharSet;
    request.pitchAndFamily = logfont.lfPitchAndFamily;
    return request;
}

RealizedFont Realize(const FontRequest& request, int maxEm) {
    RealizedFont font;
    const bool verticalAsked = !request.faceName.empty() && request.faceName.front() == kVerticalPrefix;
    const std::u16string_view name = request.faceName.substr(verticalAsked ? 1 : 0);
    font.bold = request.weight >= kBoldWeight;
    const ResolvedFace resolved = ResolveFace({name, font.bold, request.italic, request.charSet, request.pitchAndFamily});
    font.family = resolved.family;
    // Only the Japanese faces have a vertical form: a vertical face asked is realised in a horizontal
    // one where the mapper's family has none (the machine lists no other "@" face).
    font.vertical = verticalAsked && font.family->japanese;
    font.role = resolved.role;
    font.emboldened = font.bold && !resolved.boldDesign;
    font.italic = request.italic;
    font.italicDesign = resolved.italicDesign;
    // A Japanese face holds the ANSI character set too: it is realised in the one asked.
    font.charSet = font.family->japanese && request.charSet != ANSI_CHARSET ? SHIFTJIS_CHARSET : ANSI_CHARSET;
    font.faceName = DriverFaceName(*font.family, font.vertical);

    maxEm = std::max(maxEm, 1);
    int em = kDialogFont.pixelHeight;
    if (request.height < 0) {
        em = -std::max(request.height, -maxEm);
    } else if (request.height > 0) {
        // A positive height is the cell: the em is the part of it the face's em takes.
        std::lock_guard<std::mutex> guard(FaceLock());
        DesignLine line;
        const int cell = std::min(request.height, maxEm);
        em = DesignLineOf(OpenedFace(font.role), &line) && line.ascender + line.descender > 0
                 ? Scaled(cell, line.unitsPerEm, line.ascender + line.descender)
                 : cell;
    }
    font.emPixels = std::clamp(em, 1, maxEm);
    return font;
}

bool MachineLinksFaces() {
    const FaceFamily* gothic = LinkedFamily();
    return gothic && MachineHas(*gothic);
}

RealizedFont LinkedFontOf(const RealizedFont& font) {
    RealizedFont linked = font;
    linked.family = LinkedFamily();
    if (!linked.family) return font;
    linked.role = linked.family->regular;
    linked.emboldened = font.bold;  // the Gothic face has no bold design
    linked.italicDesign = false;    // nor an italic one
    linked.charSet = SHIFTJIS_CHARSET;
    linked.faceName = DriverFaceName(*linked.family, font.vertical);
    return linked;
}

FontSpec SpecOf(const RealizedFont& font, bool linked) {
    FontSpec spec;
    spec.pixelHeight = font.emPixels;
    spec.bold = font.bold;
    spec.italic = font.italic && !font.italicDesign;
    spec.face = font.role;
    spec.emboldened = font.emboldened;
    spec.linked = linked;
    return spec;
}

RealizedMetrics MetricsOf(const RealizedFont& font) {
    std::lock_guard<std::mutex> guard(FaceLock());
    return FaceMetricsAt(font.role, font.emPixels);
}

RealizedMetrics FaceMetricsAt(FaceRole role, int em) {
    RealizedMetrics metrics;
    FT_Face face = OpenedFace(role);
    DesignLine line;
    if (!DesignLineOf(face, &line)) return metrics;
    const int units = line.unitsPerEm;
    metrics.ascent = Scaled(line.ascender, em, units);
    metrics.descent = Scaled(line.descender, em, units);
    metrics.internalLeading = std::max(0, metrics.ascent + metrics.descent - em);
    metrics.externalLeading = Scaled(line.externalGap, em, units);
    metrics.averageWidth = Scaled(WeightedAverageWidth(role), em, units);
    metrics.maxWidth = Scaled(face->max_advance_width, em, units);
    if (const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2))) {
        metrics.firstChar = os2->usFirstCharIndex;
        metrics.lastChar = os2->usLastCharIndex;
        if (os2->version >= 2) {
            metrics.defaultChar = os2->usDefaultChar;
            if (os2->usBreakChar) metrics.breakChar = os2->usBreakChar;
        }
    }
    return metrics;
}

}  // namespace tavl::platform::fonts
