// Device fonts on printer contexts: the faces the driver offers described for the enumeration,
// the selected font realised through the driver when it names one of them, and text measured with
// the driver's advance widths and extents.
#include "printing/printer_fonts.h"

#include <algorithm>
#include <cmath>

#include "fonts/font_faces.h"
#include "gdi/gdi_objects.h"
#include "printing/printer_dc.h"

namespace tavl::platform::printing {
namespace {

// Each request starts again from the face name: the selected font's LOGFONTW is copied out under
// the GDI table's lock, its name is looked up among the faces the driver lists, and a match is
// realised through the engine. Text extent, character widths and text metrics all take this path
// and report false when it yields no font. Enumeration instead works from the driver's IFIMETRICS
// alone and realises nothing. The em calculation is shared by realisation and metrics, so the two
// agree on size.
constexpr int kMaxDeviceEm = 1024;  // as the printer context's text
constexpr int kEnumeratedPoints = 10;
constexpr BYTE kOutDevicePrecision = 5;  // OUT_DEVICE_PRECIS

// Folds A to Z and nothing else; accented and full-width letters must match exactly.
char16_t FoldedFaceUnit(char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c; }

bool SameFace(std::u16string_view a, std::u16string_view b) {
    // The sizes are compared first because this form of std::equal reads as many units of b as a
    // holds.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char16_t x, char16_t y) {
               return FoldedFaceUnit(x) == FoldedFaceUnit(y);
           });
}

// The reference points into the face's own bytes, which must hold a whole IFIMETRICS and outlive
// its use.
const IFIMETRICS& DeviceIfiOf(const engine::DeviceFace& face) {
    return *reinterpret_cast<const IFIMETRICS*>(face.metrics.data());
}

// The LOGFONTW of the font selected into the context (the stock font's without one).
bool SelectedLogfont(HDC dc, LOGFONTW* logfont) {
    GdiTable& table = GdiTable::Instance();
    auto guard = table.Lock();
    DeviceContext* context = table.FindContext(dc);
    if (!context) return false;
    // Copied while the lock is held, so callers can use the LOGFONTW and call the driver after it
    // is released.
    const GdiFont* font = table.FindAs<GdiFont>(context->font);
    *logfont = font ? font->logfont : StockFontLogfont();
    return true;
}

HDEV PrinterEngineDevice(HDC dc) {
    PrinterDc* context = FindPrinterDc(dc);
    return context && context->host ? context->host->EngineDevice() : nullptr;
}

// Rounds to the nearest pixel: 1000 units of a 2048-unit em at 83 pixels are 40.53, giving 41.
// unitsPerEm must not be 0.
LONG DeviceUnitsToPixels(int units, int em, int unitsPerEm) {
    return static_cast<LONG>(std::lround(static_cast<double>(units) * em / unitsPerEm));
}

// TEXTMETRICW's fields of a device face at an em (the line from the driver's extents when given).
void FillDeviceMetrics(const IFIMETRICS& ifi, int em, LONG ascent, LONG descent, NEWTEXTMETRICW& tm) {
    const int units = ifi.fwdUnitsPerEm;
    tm.tmAscent = ascent;
    tm.tmDescent = descent;
    tm.tmHeight = ascent + descent;
    // What the line adds to the em: 75 + 20 at an em of 83 leaves 12. A line shorter than the em
    // gives 0, not a negative leading.
    tm.tmInternalLeading = std::max<LONG>(tm.tmHeight - em, 0);
    tm.tmAveCharWidth = DeviceUnitsToPixels(ifi.fwdAveCharWidth, em, units);
    tm.tmMaxCharWidth = DeviceUnitsToPixels(ifi.fwdMaxCharInc, em, units);
    tm.tmWeight = ifi.usWinWeight;
    tm.tmFirstChar = ifi.wcFirstChar;
    tm.tmLastChar = ifi.wcLastChar;
    tm.tmDefaultChar = ifi.wcDefaultChar;
    tm.tmBreakChar = ifi.wcBreakChar;
    // TMPF_FIXED_PITCH is set for a variable-pitch face; a device face is scalable.
    const bool fixed = (ifi.jWinPitchAndFamily & 0x3) == FIXED_PITCH;
    // The family nibble is kept and the pitch bits are replaced by TMPF flags: 0x31 (fixed)
    // becomes 0x3A, 0x22 (variable) becomes 0x2B.
    tm.tmPitchAndFamily = static_cast<BYTE>((ifi.jWinPitchAndFamily & 0xF0) | TMPF_DEVICE | TMPF_VECTOR |
                                            (fixed ? 0 : TMPF_FIXED_PITCH));
    tm.tmCharSet = ifi.jWinCharSet;
    tm.ntmSizeEM = static_cast<UINT>(units);
    // The ntm sizes stay in design units, unlike the pixel fields above. Negative values are
    // raised to 0 before the cast, which would otherwise wrap them to huge ones.
    tm.ntmCellHeight = static_cast<UINT>(std::max(ifi.fwdWinAscender + ifi.fwdWinDescender, 0));
    tm.ntmAvgWidth = static_cast<UINT>(std::max<int>(ifi.fwdAveCharWidth, 0));
}

void CopyDeviceName(std::u16string_view text, WCHAR* to, size_t capacity) {
    // One unit is kept for the terminator, so a 32-unit field takes at most 31; capacity must be
    // at least 1.
    const size_t count = std::min(text.size(), capacity - 1);
    std::copy_n(text.begin(), count, to);
    to[count] = 0;
}

// A name of the driver's IFIMETRICS copy (checked to lie inside it), at most a face name's length.
std::u16string_view DeviceIfiName(const engine::DeviceFace& face, PTRDIFF offset) {
    // Offsets count bytes from the start of the IFIMETRICS. One that falls within the structure
    // itself, 0 and negatives included, means no name; negatives must go before the cast to
    // size_t.
    if (offset < static_cast<PTRDIFF>(sizeof(IFIMETRICS)) || static_cast<size_t>(offset) >= face.metrics.size()) return {};
    const auto* begin = reinterpret_cast<const char16_t*>(face.metrics.data() + offset);
    // Whole units only: 21 bytes left give 10. A name without a terminator ends at this bound.
    const size_t room = std::min<size_t>((face.metrics.size() - static_cast<size_t>(offset)) / 2, LF_FULLFACESIZE);
    return {begin, static_cast<size_t>(std::find(begin, begin + room, u'\0') - begin)};
}

DeviceFaceEntry DescribeDeviceFace(const engine::DeviceFace& face, ULONG dotsPerInch) {
    const IFIMETRICS& ifi = DeviceIfiOf(face);
    // Points to pixels, rounded by adding half of 72: at 600 dots per inch (6000 + 36) / 72 is 83.
    const int em = static_cast<int>((dotsPerInch * kEnumeratedPoints + 36) / 72);
    DeviceFaceEntry entry;
    NEWTEXTMETRICW& tm = entry.metrics.ntmTm;
    FillDeviceMetrics(ifi, em, DeviceUnitsToPixels(ifi.fwdWinAscender, em, ifi.fwdUnitsPerEm),
                DeviceUnitsToPixels(ifi.fwdWinDescender, em, ifi.fwdUnitsPerEm), tm);
    tm.tmDigitizedAspectX = tm.tmDigitizedAspectY = static_cast<LONG>(dotsPerInch);
    LOGFONTW& lf = entry.logfont.elfLogFont;
    // Negative, so that DeviceFontEm reads it back as the em rather than as a cell height.
    lf.lfHeight = -em;
    lf.lfWidth = tm.tmAveCharWidth;
    lf.lfWeight = tm.tmWeight;
    lf.lfCharSet = tm.tmCharSet;
    lf.lfOutPrecision = kOutDevicePrecision;
    lf.lfPitchAndFamily = ifi.jWinPitchAndFamily;
    CopyDeviceName(face.faceName, lf.lfFaceName, LF_FACESIZE);
    CopyDeviceName(face.faceName, entry.logfont.elfFullName, LF_FULLFACESIZE);
    CopyDeviceName(DeviceIfiName(face, ifi.dpwszStyleName), entry.logfont.elfStyle, LF_FACESIZE);
    CopyDeviceName(tm.tmCharSet == SHIFTJIS_CHARSET ? u"Japanese" : u"Western", entry.logfont.elfScript, LF_FACESIZE);
    return entry;
}

// The selected font as the device font it names, with its LOGFONTW.
FONTOBJ* SelectedDeviceFontAndFace(HDC dc, LOGFONTW* logfont) {
    const HDEV device = PrinterEngineDevice(dc);
    if (!device || !SelectedLogfont(dc, logfont)) return nullptr;
    // A view into the caller's LOGFONTW, hence the copy made for the request below.
    const std::u16string_view name = FaceNameOf(*logfont);
    for (const engine::DeviceFace& face : engine::QueryDeviceFaces(device)) {
        if (!SameFace(face.faceName, name)) continue;
        // Whole turns are dropped from the escapement, in tenths of a degree: 4500 becomes 900,
        // and -900 stays.
        engine::TextFontRequest request{std::u16string(name), DeviceFontEm(*logfont, DeviceIfiOf(face)),
                                        static_cast<int>(logfont->lfEscapement % 3600), logfont->lfWeight >= 600,
                                        logfont->lfItalic != 0};
        // The first face of that name decides: if realising it gives null, no later face is tried.
        return engine::RealizeDeviceFont(device, face.index, request);
    }
    return nullptr;
}

}  // namespace

// The view borrows from the LOGFONTW, so it must not outlive it; a field filled without a
// terminator yields all 32 units.
std::u16string_view FaceNameOf(const LOGFONTW& logfont) {
    const auto* begin = reinterpret_cast<const char16_t*>(logfont.lfFaceName);
    return {begin, static_cast<size_t>(std::find(begin, begin + LF_FACESIZE, u'\0') - begin)};
}

std::vector<DeviceFaceEntry> DescribeDeviceFaces(HDC dc) {
    std::vector<DeviceFaceEntry> entries;
    PrinterDc* context = FindPrinterDc(dc);
    if (!context || !context->host) return entries;
    // A driver that reports no horizontal resolution is described at 600 dots per inch.
    const ULONG dotsPerInch = context->host->GdiInfo().ulLogPixelsX ? context->host->GdiInfo().ulLogPixelsX : 600;
    for (const engine::DeviceFace& face : engine::QueryDeviceFaces(context->host->EngineDevice())) {
        entries.push_back(DescribeDeviceFace(face, dotsPerInch));
    }
    return entries;
}

ULONG DeviceFaceNamed(HDEV device, std::u16string_view faceName) {
    for (const engine::DeviceFace& face : engine::QueryDeviceFaces(device)) {
        if (SameFace(face.faceName, faceName)) return face.index;
    }
    return 0;
}

int DeviceFontEm(const LOGFONTW& logfont, const IFIMETRICS& ifi) {
    int em = fonts::kDialogFont.pixelHeight;
    if (logfont.lfHeight < 0) {
        // Bounded before the sign is turned, since negating the lowest LONG would overflow; -5000
        // gives 1024.
        em = -std::max<LONG>(logfont.lfHeight, -kMaxDeviceEm);
    } else if (logfont.lfHeight > 0) {
        const int cell = ifi.fwdWinAscender + ifi.fwdWinDescender;
        const LONG height = std::min<LONG>(logfont.lfHeight, kMaxDeviceEm);
        // Scales the cell down to its em: height 100 with 1000 units per em and a cell of 1200
        // gives 83. Without a usable cell the height itself serves as the em.
        em = cell > 0 ? static_cast<int>(std::lround(static_cast<double>(height) * ifi.fwdUnitsPerEm / cell)) : height;
    }
    // Needed after the scaling too, which can round a small height to 0 or exceed the limit when
    // the cell is smaller than the em.
    return std::clamp(em, 1, kMaxDeviceEm);
}

FONTOBJ* SelectedDeviceFont(HDC dc) {
    LOGFONTW logfont{};
    return SelectedDeviceFontAndFace(dc, &logfont);
}

std::u16string DeviceCharacters(FONTOBJ* font, std::u16string_view text) {
    const IFIMETRICS* ifi = font ? FONTOBJ_pifi(font) : nullptr;
    std::u16string characters;
    for (size_t at = 0; at < text.size(); ++at) {
        const bool pair = at + 1 < text.size() && text[at] >= 0xD800 && text[at] <= 0xDBFF && text[at + 1] >= 0xDC00 &&
                          text[at + 1] <= 0xDFFF;
        // The result can be shorter than the text: a letter and a pair, three units, become two
        // characters. An unpaired surrogate passes unchanged, as does everything when there is no
        // font.
        characters.push_back(pair && ifi ? static_cast<char16_t>(ifi->wcDefaultChar) : text[at]);
        if (pair && ifi) ++at;
    }
    return characters;
}

bool DeviceTextExtent(HDC dc, std::u16string_view text, SIZE* size) {
    FONTOBJ* font = SelectedDeviceFont(dc);
    std::vector<LONG> advances;
    engine::DeviceFontLine line;
    if (!font || !engine::DeviceFontAdvances(font, DeviceCharacters(font, text), &advances) ||
        !engine::DeviceFontLineOf(font, &line)) {
        return false;
    }
    // Sixteenths of a pixel, summed before rounding: three advances of 100 make 300, or 19 pixels,
    // where rounding each first would give 18.
    long long along = 0;  // 28.4
    for (LONG advance : advances) along += advance;
    *size = {static_cast<LONG>((along + 8) >> 4), line.ascent + line.descent};
    return true;
}

bool DeviceCharWidths(HDC dc, UINT first, UINT last, INT* widths) {
    FONTOBJ* font = SelectedDeviceFont(dc);
    if (!font) return false;
    std::u16string characters;
    // Both ends are included, so widths needs room for last - first + 1 entries.
    for (UINT c = first; c <= last; ++c) characters.push_back(static_cast<char16_t>(c));
    std::vector<LONG> advances;
    if (!engine::DeviceFontAdvances(font, characters, &advances)) return false;
    // Each width is rounded by itself, so their sum can differ from DeviceTextExtent's for the
    // same characters.
    for (size_t i = 0; i < advances.size(); ++i) widths[i] = (advances[i] + 8) >> 4;
    return true;
}

bool DeviceTextMetrics(HDC dc, TEXTMETRICW* metrics) {
    LOGFONTW logfont{};
    FONTOBJ* font = SelectedDeviceFontAndFace(dc, &logfont);
    engine::DeviceFontLine line;
    const IFIMETRICS* ifi = font ? FONTOBJ_pifi(font) : nullptr;
    if (!ifi || !engine::DeviceFontLineOf(font, &line)) return false;
    NEWTEXTMETRICW tm{};
    // Recomputes the em from the same LOGFONTW the font was realised with, so the internal leading
    // fits the driver's line.
    FillDeviceMetrics(*ifi, DeviceFontEm(logfont, *ifi), line.ascent, line.descent, tm);
    const int dotsPerInch = font->sizLogResPpi.cx;
    tm.tmDigitizedAspectX = tm.tmDigitizedAspectY = dotsPerInch;
    // The simulations the driver is asked for show in the metrics, as Windows reports them.
    if (font->flFontType & FO_SIM_BOLD) tm.tmWeight = FW_BOLD;
    tm.tmItalic = (font->flFontType & FO_SIM_ITALIC) ? 1 : 0;
    // NEWTEXTMETRICW begins with TEXTMETRICW's fields in the same layout; the ntm fields after
    // them are left behind.
    std::copy_n(reinterpret_cast<const BYTE*>(&tm), sizeof(TEXTMETRICW), reinterpret_cast<BYTE*>(metrics));
    return true;
}

}  // namespace tavl::platform::printing
