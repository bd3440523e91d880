// Text: TextOutW, ExtTextOutW, DrawTextW and measuring, in the face the selected font is realised in
// (fonts/font_realization.h) at its size, weight and angle when the faces are installed, else in the
// built-in 5x8 glyphs. Measuring and drawing take the same glyphs, and a printer context measures
// with the advances its text is printed with; DrawTextW lays its lines out by those measures and
// writes each through ExtTextOutW, so a printer context prints them as its other text. Fonts:
// CreateFontIndirectW, GetCharABCWidthsW, GetTextMetricsW, GetCharWidth32W; on a printer context
// whose selected font names a face of the printer, the driver's measures (printing/printer_fonts.h),
// which have no character boxes.
#include <algorithm>
#include <climits>
#include <cmath>
#include <numbers>
#include <string>
#include <string_view>
#include <vector>

#include "fonts/font_faces.h"
#include "fonts/font_glyphs.h"
#include "fonts/font_realization.h"
#include "gdi/gdi_font.h"
#include "gdi/gdi_objects.h"
#include "platform/gdi/wingdi_printing.h"
#include "platform/windows/owner_draw.h"
#include "printing/printer_dc.h"
#include "printing/printer_fonts.h"

using namespace tavl::platform;

namespace {

// Longest text drawn or measured in one call, in characters.
constexpr size_t kMaxTextLength = 1u << 16;

constexpr RECT kNoClip = {INT_MIN / 2, INT_MIN / 2, INT_MAX / 2, INT_MAX / 2};

bool RealFaces() {
    static const bool available = fonts::Available();
    return available;
}

// The names of the dialog font ("MS Shell Dlg" stands for the system's dialog face): a memory or
// window context draws them in the dialog face, Latin with Japanese for what it lacks.
bool IsDialogFace(std::u16string_view name) {
    constexpr std::u16string_view kDialogNames[] = {u"MS Shell Dlg", u"MS Shell Dlg 2"};
    return std::any_of(std::begin(kDialogNames), std::end(kDialogNames),
                       [&](std::u16string_view dialog) { return fonts::SameFaceName(name, dialog); });
}

// Where the text is measured: a printer context measures as the engine prints.
enum class TextDevice { Screen, Printer };

// What the text calls draw with: the selected font's face at its size, and its angle; the face the
// font is realised in, unless it is the dialog font of a screen context.
struct TextFont {
    fonts::FontSpec spec = fonts::kDialogFont;
    int angle = 0;
    std::optional<fonts::RealizedFont> realized;
};

TextFont FontOfLogfont(const LOGFONTW& logfont, TextDevice device) {
    TextFont font;
    font.angle = static_cast<int>(logfont.lfEscapement % 3600);
    const fonts::FontRequest request = fonts::RequestOf(logfont);
    if (device == TextDevice::Printer || !IsDialogFace(request.faceName)) {
        font.realized = fonts::Realize(request);
        // Every context links the face as the machine does; the printer's prints each linked run in
        // the linked face (printing/printer_text.cpp).
        font.spec = fonts::SpecOf(*font.realized, fonts::MachineLinksFaces());
        return font;
    }
    if (logfont.lfHeight < 0) font.spec.pixelHeight = -std::max<LONG>(logfont.lfHeight, -1024);
    else if (logfont.lfHeight > 0 && RealFaces()) font.spec.pixelHeight = fonts::EmHeightForCell(std::min<LONG>(logfont.lfHeight, 1024));
    else if (logfont.lfHeight > 0) font.spec.pixelHeight = logfont.lfHeight;
    font.spec.bold = logfont.lfWeight >= 600;
    font.spec.italic = logfont.lfItalic != 0;
    return font;
}

// The font selected into a device context; the stock font's for a null or unknown one. Lock held.
TextFont FontOfContext(GdiTable& table, const DeviceContext* context, TextDevice device) {
    const GdiFont* font = context ? table.FindAs<GdiFont>(context->font) : nullptr;
    return FontOfLogfont(font ? font->logfont : StockFontLogfont(), device);
}

TextFont FontOfDc(HDC dc) {
    const TextDevice device = printing::IsPrinterDc(dc) ? TextDevice::Printer : TextDevice::Screen;
    GdiTable& table = GdiTable::Instance();
    auto guard = table.Lock();
    return FontOfContext(table, dc ? table.FindContext(dc) : nullptr, device);
}

int LineHeight(const TextFont& font) { return RealFaces() ? fonts::Metrics(font.spec).height : kCellHeight; }

int WidthOf(const TextFont& font, std::u16string_view line) {
    if (RealFaces()) return fonts::TextWidth(font.spec, line);
    return static_cast<int>(line.size()) * kCellWidth;
}

// The pixel under ink of this coverage (0-255) over what is there.
uint32_t Blend(uint32_t under, uint32_t ink, uint8_t coverage) {
    uint32_t blended = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const uint32_t a = under >> shift & 0xFF, b = ink >> shift & 0xFF;
        blended |= ((a * (255u - coverage) + b * coverage + 127u) / 255u) << shift;
    }
    return blended;
}

RECT Bounds(const GdiBitmap& surface, RECT clip) {
    return {std::max<LONG>(clip.left, 0), std::max<LONG>(clip.top, 0), std::min<LONG>(clip.right, surface.width),
            std::min<LONG>(clip.bottom, surface.height)};
}

// Draws a line of text with its line's top-left at (x, y), inside clip, in the dialog face.
void DrawFaceGlyphs(GdiBitmap& surface, const DeviceContext& context, const TextFont& font, int x, int y,
                    std::u16string_view text, RECT clip) {
    const uint32_t ink = PixelOf(context.textColor);
    const RECT bounds = Bounds(surface, clip);
    if (context.backMode == OPAQUE && font.angle == 0) {
        const long long right = x + static_cast<long long>(WidthOf(font, text));
        FillPixels(surface,
                   {std::max<LONG>(x, bounds.left), std::max<LONG>(y, bounds.top),
                    static_cast<LONG>(std::min<long long>(right, bounds.right)),
                    std::min<LONG>(y + LineHeight(font), bounds.bottom)},
                   PixelOf(context.backColor));
    }
    fonts::DrawTurnedLine(font.spec, text, x, y, font.angle, [&](int px, int py, uint8_t coverage) {
        if (px < bounds.left || px >= bounds.right || py < bounds.top || py >= bounds.bottom) return;
        if (IsExcluded(context, px, py)) return;
        uint32_t& pixel = surface.Row(py)[px];
        pixel = Blend(pixel, ink, coverage);
    });
}

// Draws text with its first cell's top-left at (x, y), inside clip.
void DrawGlyphs(GdiBitmap& surface, const DeviceContext& context, const TextFont& font, int x, int y,
                std::u16string_view text, RECT clip) {
    const RECT area = DrawableArea(context, surface);
    clip = {std::max(clip.left, area.left), std::max(clip.top, area.top), std::min(clip.right, area.right),
            std::min(clip.bottom, area.bottom)};
    if (RealFaces()) return DrawFaceGlyphs(surface, context, font, x, y, text, clip);
    const uint32_t ink = PixelOf(context.textColor);
    const RECT bounds = Bounds(surface, clip);
    if (context.backMode == OPAQUE) {
        const long long right = x + static_cast<long long>(text.size()) * kCellWidth;
        FillPixels(surface,
                   {std::max<LONG>(x, bounds.left), std::max<LONG>(y, bounds.top),
                    static_cast<LONG>(std::min<long long>(right, bounds.right)),
                    std::min<LONG>(y + kCellHeight, bounds.bottom)},
                   PixelOf(context.backColor));
    }
    for (char16_t character : text) {
        if (x >= bounds.right) break;
        const GlyphColumns& glyph = GlyphOf(character);
        for (int column = 0; column < kGlyphWidth; ++column) {
            const int px = x + column;
            if (px < bounds.left || px >= bounds.right) continue;
            for (int row = 0; row < kGlyphHeight; ++row) {
                const int py = y + row;
                if ((glyph[static_cast<size_t>(column)] >> row & 1) && py >= bounds.top && py < bounds.bottom &&
                    !IsExcluded(context, px, py)) {
                    surface.Row(py)[px] = ink;
                }
            }
        }
        x += kCellWidth;
    }
}

// The text a count stands for: -1 for NUL-terminated; bounded by kMaxTextLength.
std::u16string_view TextOf(LPCWSTR text, int count) {
    if (!text) return {};
    size_t length = 0;
    if (count < 0) {
        while (length < kMaxTextLength && text[length]) ++length;
    } else {
        length = std::min(static_cast<size_t>(count), kMaxTextLength);
    }
    return {text, length};
}

// The lines DrawTextW lays out: split at line breaks unless single-line, '&' prefixes taken out
// ("&&" stays one '&') unless DT_NOPREFIX. prefixed, when given, gets the places of the characters
// after a prefix, counted over the lines' characters one after the other.
std::vector<std::u16string> LinesOf(std::u16string_view text, UINT format, std::vector<size_t>* prefixed = nullptr) {
    std::vector<std::u16string> lines(1);
    size_t kept = 0;  // the lines' characters so far
    for (size_t at = 0; at < text.size(); ++at) {
        const char16_t character = text[at];
        if (character == u'\r') continue;
        if (character == u'\n') {
            if (!(format & DT_SINGLELINE)) lines.emplace_back();
            continue;
        }
        if (character == u'&' && !(format & DT_NOPREFIX)) {
            if (at + 1 < text.size() && text[at + 1] == u'&') {
                ++at;
            } else {
                const char16_t next = at + 1 < text.size() ? text[at + 1] : u'\0';
                if (prefixed && next != u'\r' && next != u'\n' && next != u'\0') prefixed->push_back(kept);
                continue;
            }
        }
        lines.back() += character;
        ++kept;
    }
    return lines;
}

// The prefixed characters of each wrapped line, as places in that line: the wrapped lines hold the
// lines' characters in order, less the spaces a break takes.
std::vector<std::vector<size_t>> PrefixesOf(const std::vector<std::u16string>& lines,
                                            const std::vector<std::u16string>& wrapped, const std::vector<size_t>& prefixed) {
    std::u16string all;
    for (const std::u16string& line : lines) all += line;
    std::vector<std::vector<size_t>> places(wrapped.size());
    size_t at = 0, next = 0;  // in all, and in prefixed
    for (size_t line = 0; line < wrapped.size(); ++line) {
        for (size_t i = 0; i < wrapped[line].size(); ++i, ++at) {
            while (at < all.size() && all[at] != wrapped[line][i]) ++at;
            while (next < prefixed.size() && prefixed[next] < at) ++next;
            if (next < prefixed.size() && prefixed[next] == at) places[line].push_back(i);
        }
    }
    return places;
}

// Japanese text has no spaces between its words: a line may break before any of its characters,
// except before the punctuation, the long-vowel mark and the small kana that may not begin a line.
bool BreaksAroundIt(char16_t c) {
    return (c >= 0x3000 && c <= 0x30FF) || (c >= 0x3400 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFF00 && c <= 0xFFEF);
}
bool StaysWithTheCharacterBefore(char16_t c) {
    return std::u16string_view(u"\u3001\u3002\uFF0C\uFF0E\u30FB\uFF1A\uFF1B\uFF1F\uFF01\u30FC\uFF09\u300D"
                               u"\u300F\u3011\u3015\u3009\u300B\u3063\u30C3\u3083\u3085\u3087\u30E3\u30E5\u30E7")
               .find(c) != std::u16string_view::npos;
}

// The pieces a line may break between, each with the spaces that stood before it.
struct LinePiece {
    std::u16string spaces;
    std::u16string text;
};
std::vector<LinePiece> PiecesOf(const std::u16string& line) {
    std::vector<LinePiece> pieces;
    std::u16string spaces;
    bool joinable = false;  // the last piece takes the next character of its word
    for (char16_t c : line) {
        if (c == u' ') {
            spaces += c;
            joinable = false;
            continue;
        }
        const bool breaks = BreaksAroundIt(c);
        const bool joins = !pieces.empty() && spaces.empty() &&
                           ((joinable && !breaks) || (breaks && StaysWithTheCharacterBefore(c)));
        if (joins) {
            pieces.back().text += c;
        } else {
            pieces.push_back({std::move(spaces), std::u16string(1, c)});
            spaces.clear();
        }
        joinable = !breaks;
    }
    if (pieces.empty() || !spaces.empty()) pieces.push_back({std::move(spaces), {}});
    return pieces;
}

// How DrawTextW measures on a context, as GetTextExtentPoint32W and GetTextMetricsW measure there: in
// the printer's driver for a face of the printer, else in the face the font is realised in. With
// DT_EXPANDTABS a tab moves to the next stop, every eight average character widths from the line's
// start.
struct TextMeasure {
    HDC dc = nullptr;
    TextFont font;
    bool deviceFace = false;
    int lineHeight = 0;
    int tabStop = 0;  // 0: tabs are characters like the others

    int Width(std::u16string_view text) const {
        SIZE size{};
        if (deviceFace && printing::DeviceTextExtent(dc, text, &size)) return size.cx;
        return WidthOf(font, text);
    }
};

TextMeasure MeasureOf(HDC dc, UINT format) {
    TextMeasure measure{dc, FontOfDc(dc)};
    SIZE line{};
    measure.deviceFace = printing::DeviceTextExtent(dc, {}, &line);
    measure.lineHeight = measure.deviceFace ? line.cy : LineHeight(measure.font);
    TEXTMETRICW metrics{};
    if ((format & DT_EXPANDTABS) && GetTextMetricsW(dc, &metrics)) {
        constexpr int kCharactersPerTab = 8;
        measure.tabStop = static_cast<int>(std::max<LONG>(kCharactersPerTab * metrics.tmAveCharWidth, 1));
    }
    return measure;
}

// A line cut at its tabs: each piece drawn by one text-out call, starting along the line where its
// tab stop (or the line's start) is.
struct LineSegment {
    std::u16string_view text;
    int offset = 0;
};
struct SegmentedLine {
    std::vector<LineSegment> segments;
    int width = 0;
};
SegmentedLine SegmentsOf(const TextMeasure& measure, std::u16string_view line) {
    SegmentedLine laid;
    if (measure.tabStop == 0) {
        laid.segments.push_back({line, 0});
        laid.width = measure.Width(line);
        return laid;
    }
    for (size_t start = 0;;) {
        const size_t tab = std::min(line.find(u'\t', start), line.size());
        const std::u16string_view text = line.substr(start, tab - start);
        laid.segments.push_back({text, laid.width});
        laid.width += measure.Width(text);
        if (tab == line.size()) break;
        laid.width = (laid.width / measure.tabStop + 1) * measure.tabStop;
        start = tab + 1;
    }
    return laid;
}

// Breaks each line between words, or between Japanese characters, so that no line is wider than
// width (a word wider than it stands on a line of its own).
std::vector<std::u16string> WrapLines(const TextMeasure& measure, const std::vector<std::u16string>& lines, int width) {
    std::vector<std::u16string> wrapped;
    for (const std::u16string& line : lines) {
        std::u16string current;
        for (const LinePiece& piece : PiecesOf(line)) {
            const std::u16string candidate = current + piece.spaces + piece.text;
            if (!current.empty() && SegmentsOf(measure, candidate).width > width) {
                wrapped.push_back(current);
                current = piece.text;
            } else {
                current = candidate;
            }
        }
        wrapped.push_back(current);
    }
    return wrapped;
}

// Where the font's underline lies below a line's top, as the engine underlines text: the face's
// metrics at the font's em (a printer's face by its driver's), below its ascent.
fonts::LineSpan UnderlineBelowTop(HDC dc, const TextFont& font) {
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    fonts::LineSpan span{static_cast<int>(metrics.tmDescent / 2), 1};
    fonts::FaceDesign design;
    XFORMOBJ* transform = nullptr;
    if (FONTOBJ* device = printing::SelectedDeviceFont(dc); device && (transform = FONTOBJ_pxoGetXform(device))) {
        const IFIMETRICS* ifi = FONTOBJ_pifi(device);
        XFORML matrix{};
        if (ifi && XFORMOBJ_iGetXform(transform, &matrix) != DDI_ERROR) {
            const int em = static_cast<int>(std::lround(std::hypot(matrix.eM21, matrix.eM22) * ifi->fwdUnitsPerEm));
            span = fonts::UnderlineSpan(ifi->fwdUnderscorePosition, ifi->fwdUnderscoreSize, ifi->fwdUnitsPerEm, em);
        }
    } else if (font.realized && fonts::DesignOf(font.realized->role, &design)) {
        span = fonts::UnderlineSpan(design.underlinePosition, design.underlineSize, design.unitsPerEm,
                                    font.realized->emPixels);
    }
    span.top += metrics.tmAscent;
    return span;
}

// Underlines the prefixed characters of a line DrawTextW wrote from its top left, in the text colour,
// inside the rectangle unless none is given: each a rectangle filled as ETO_OPAQUE fills one (so a
// printer context prints it), in the text colour for the while.
bool UnderlinePrefixed(HDC dc, const TextMeasure& measure, const SegmentedLine& laid, std::u16string_view line,
                       const std::vector<size_t>& places, POINT lineTop, const RECT* clip) {
    const fonts::LineSpan span = UnderlineBelowTop(dc, measure.font);
    const COLORREF ink = SetTextColor(dc, 0);
    SetTextColor(dc, ink);
    const COLORREF background = SetBkColor(dc, ink);
    bool drawn = true;
    for (const size_t place : places) {
        // The segment holding the character, and where the character starts in it.
        for (const LineSegment& segment : laid.segments) {
            const size_t start = static_cast<size_t>(segment.text.data() - line.data());
            if (place < start || place >= start + segment.text.size()) continue;
            const int left = lineTop.x + segment.offset + measure.Width(segment.text.substr(0, place - start));
            RECT underline{left, lineTop.y + span.top, left + measure.Width(line.substr(place, 1)),
                           lineTop.y + span.top + span.thickness};
            if (clip) {
                underline = {std::max(underline.left, clip->left), std::max(underline.top, clip->top),
                             std::min(underline.right, clip->right), std::min(underline.bottom, clip->bottom)};
            }
            if (drawn && underline.left < underline.right && underline.top < underline.bottom) {
                drawn = ExtTextOutW(dc, underline.left, underline.top, ETO_OPAQUE, &underline, nullptr, 0, nullptr) != 0;
            }
        }
    }
    SetBkColor(dc, background);
    return drawn;
}

// A path sink adding a text's outlines to a device context's path.
class PathSink : public fonts::OutlineSink {
public:
    explicit PathSink(DeviceContext& context) : context_(context) {}
    void Move(double x, double y) override { context_.path.push_back({0, {x, 0, 0}, {y, 0, 0}}); }
    void Line(double x, double y) override { context_.path.push_back({1, {x, 0, 0}, {y, 0, 0}}); }
    void Cubic(double x1, double y1, double x2, double y2, double x, double y) override {
        context_.path.push_back({2, {x1, x2, x}, {y1, y2, y}});
    }
    void Close() override { context_.path.push_back({3, {0, 0, 0}, {0, 0, 0}}); }

private:
    DeviceContext& context_;
};

// The line's top left for the reference point by the context's text alignment: the point (or the
// current position with TA_UPDATECP, which then moves to the text's right side) is the text's left,
// centre or right and its line's top, baseline or bottom, along the font's escapement.
POINT AlignedCellTop(DeviceContext& context, const TextFont& font, std::u16string_view text, POINT point) {
    const UINT align = context.textAlign;
    if (align & TA_UPDATECP) point = context.position;
    const int width = WidthOf(font, text);
    const int ascent = RealFaces() ? fonts::Metrics(font.spec).ascent : kGlyphHeight - 1;
    const double along = (align & TA_CENTER) == TA_CENTER ? -width / 2.0 : (align & TA_CENTER) == TA_RIGHT ? -width : 0.0;
    const double down = (align & TA_BASELINE) == TA_BASELINE ? -ascent
                        : (align & TA_BASELINE) == TA_BOTTOM ? -LineHeight(font)
                                                               : 0.0;
    const double radians = font.angle / 10.0 * std::numbers::pi / 180.0;
    const double cosine = std::cos(radians), sine = std::sin(radians);
    // Along the baseline is (cos, -sin) on the surface, down the line (sin, cos).
    const POINT cellTop{point.x + static_cast<LONG>(std::lround(along * cosine + down * sine)),
                        point.y + static_cast<LONG>(std::lround(-along * sine + down * cosine))};
    if (align & TA_UPDATECP) {
        const double right = along + width;
        context.position = {point.x + static_cast<LONG>(std::lround(right * cosine)),
                            point.y - static_cast<LONG>(std::lround(right * sine))};
    }
    return cellTop;
}

// Draws text at the point by the context's text alignment (moving the current position with
// TA_UPDATECP), inside clip; adds the text's outlines to the context's path instead while one is open.
BOOL DrawAlignedText(HDC dc, int x, int y, std::u16string_view text, RECT clip) {
    const TextFont font = FontOfDc(dc);
    return WithSurface(dc, [&](DeviceContext& context, GdiBitmap& surface) -> BOOL {
        const POINT cellTop = AlignedCellTop(context, font, text, {x, y});
        if (context.pathOpen) {
            if (!RealFaces()) return FALSE;
            PathSink sink(context);
            fonts::OutlineTurnedLine(font.spec, text, cellTop.x, cellTop.y, font.angle, sink);
            return TRUE;
        }
        DrawGlyphs(surface, context, font, cellTop.x, cellTop.y, text, clip);
        return TRUE;
    });
}

// Fills the rectangle with the context's background colour, as ETO_OPAQUE asks.
void FillWithBackground(HDC dc, const RECT& rect) {
    const COLORREF background = SetBkColor(dc, 0);
    SetBkColor(dc, background);
    HBRUSH brush = CreateSolidBrush(background);
    FillRect(dc, &rect, brush);
    DeleteObject(brush);
}

// TEXTMETRICW of a font realised in a TrueType face of the machine, as GDI reports one: the face's
// design at the em, TMPF_FIXED_PITCH set for a face that is not of fixed pitch (the flag's name says
// the opposite), the resolution of the context's device.
void FillRealizedMetrics(HDC dc, const fonts::RealizedFont& font, TEXTMETRICW* tm) {
    const fonts::RealizedMetrics metrics = fonts::MetricsOf(font);
    tm->tmAscent = metrics.ascent;
    tm->tmDescent = metrics.descent;
    tm->tmHeight = metrics.ascent + metrics.descent;
    tm->tmInternalLeading = metrics.internalLeading;
    tm->tmExternalLeading = metrics.externalLeading;
    tm->tmAveCharWidth = metrics.averageWidth;
    tm->tmMaxCharWidth = metrics.maxWidth;
    tm->tmWeight = font.bold ? FW_BOLD : FW_NORMAL;
    tm->tmItalic = font.italic ? 1 : 0;
    tm->tmFirstChar = metrics.firstChar;
    tm->tmLastChar = metrics.lastChar;
    tm->tmDefaultChar = metrics.defaultChar;
    tm->tmBreakChar = metrics.breakChar;
    tm->tmPitchAndFamily = static_cast<BYTE>((font.family->fixedPitch ? 0 : TMPF_FIXED_PITCH) | TMPF_VECTOR |
                                             TMPF_TRUETYPE | fonts::FamilyBitsOf(font.family->kind));
    tm->tmCharSet = font.charSet;
    const int dotsPerInch = GetDeviceCaps(dc, LOGPIXELSX);
    tm->tmDigitizedAspectX = tm->tmDigitizedAspectY = dotsPerInch > 0 ? dotsPerInch : 96;
}

LOGFONTW DialogLogfont() {
    LOGFONTW logfont{};
    logfont.lfHeight = -fonts::kDialogFont.pixelHeight;
    logfont.lfWeight = FW_NORMAL;
    logfont.lfCharSet = DEFAULT_CHARSET;
    const char16_t face[] = u"MS Shell Dlg";
    std::copy(std::begin(face), std::end(face), logfont.lfFaceName);
    return logfont;
}

}  // namespace

namespace tavl::platform {

LOGFONTW StockFontLogfont() { return DialogLogfont(); }

}  // namespace tavl::platform

extern "C" {

WINAPI_EXPORT HFONT CreateFontIndirectW(const LOGFONTW* font) {
    if (!font) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    GdiFont record{*font};
    record.logfont.lfFaceName[LF_FACESIZE - 1] = 0;
    GdiTable& table = GdiTable::Instance();
    auto guard = table.Lock();
    return reinterpret_cast<HFONT>(table.Insert(record));
}

WINAPI_EXPORT BOOL GetCharABCWidthsW(HDC dc, UINT first, UINT last, ABC* widths) {
    if (!widths || last < first || last - first > 0xFFFF) return FALSE;
    // Only a TrueType face has the boxes: a face of the printer is measured with GetCharWidth32W.
    if (printing::SelectedDeviceFont(dc)) return FALSE;
    const TextFont font = FontOfDc(dc);
    for (UINT character = first; character <= last; ++character) {
        if (RealFaces()) {
            const fonts::CharBox box = fonts::BoxOf(font.spec, static_cast<char32_t>(character));
            widths[character - first] = {box.a, static_cast<UINT>(std::max(box.b, 0)), box.c};
        } else {
            widths[character - first] = {0, static_cast<UINT>(kCellWidth), 0};
        }
    }
    return TRUE;
}

WINAPI_EXPORT BOOL GetCharWidth32W(HDC dc, UINT first, UINT last, INT* widths) {
    if (!widths || last < first || last - first > 0xFFFF) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (printing::DeviceCharWidths(dc, first, last, widths)) return TRUE;
    const TextFont font = FontOfDc(dc);
    for (UINT character = first; character <= last; ++character) {
        const char16_t unit = static_cast<char16_t>(character);
        widths[character - first] = WidthOf(font, std::u16string_view(&unit, 1));
    }
    return TRUE;
}

WINAPI_EXPORT BOOL GetTextMetricsW(HDC dc, TEXTMETRICW* metrics) {
    if (!metrics) return FALSE;
    if (printing::DeviceTextMetrics(dc, metrics)) return TRUE;
    const TextFont font = FontOfDc(dc);
    *metrics = {};
    if (RealFaces() && font.realized) {
        FillRealizedMetrics(dc, *font.realized, metrics);
        return TRUE;
    }
    if (RealFaces()) {
        const fonts::LineMetrics line = fonts::Metrics(font.spec);
        metrics->tmHeight = line.height;
        metrics->tmAscent = line.ascent;
        metrics->tmDescent = line.descent;
        // The average width of the lower-case letters, as Windows measures it for a proportional face.
        metrics->tmAveCharWidth = (fonts::TextWidth(font.spec, u"abcdefghijklmnopqrstuvwxyz") + 13) / 26;
        metrics->tmMaxCharWidth = fonts::TextWidth(font.spec, u"W");
    } else {
        metrics->tmHeight = kCellHeight;
        metrics->tmAscent = kGlyphHeight - 1;
        metrics->tmDescent = kCellHeight - kGlyphHeight + 1;
        metrics->tmAveCharWidth = metrics->tmMaxCharWidth = kCellWidth;
    }
    metrics->tmWeight = font.spec.bold ? FW_BOLD : FW_NORMAL;
    metrics->tmItalic = font.spec.italic;
    metrics->tmCharSet = DEFAULT_CHARSET;
    return TRUE;
}


WINAPI_EXPORT BOOL TextOutW(HDC dc, int x, int y, LPCWSTR text, int count) {
    if (printing::IsPrinterDc(dc)) return printing::PrinterTextOut(dc, x, y, text, count);
    if (count < 0 || (count > 0 && !text)) return FALSE;
    return DrawAlignedText(dc, x, y, TextOf(text, count), kNoClip);
}

WINAPI_EXPORT BOOL ExtTextOutW(HDC dc, int x, int y, UINT options, const RECT* rect, LPCWSTR text, UINT count,
                               const INT* advances) {
    if (printing::IsPrinterDc(dc)) return printing::PrinterExtTextOut(dc, x, y, options, rect, text, count, advances);
    if (!dc || (count > 0 && !text)) return FALSE;
    if ((options & ETO_OPAQUE) && rect) FillWithBackground(dc, *rect);
    if (count == 0) return TRUE;
    const RECT clip = (options & ETO_CLIPPED) && rect ? *rect : kNoClip;
    const std::u16string_view codes = TextOf(text, static_cast<int>(std::min<UINT>(count, kMaxTextLength)));
    const TextFont font = FontOfDc(dc);
    if (!(options & ETO_GLYPH_INDEX) || !font.realized) return DrawAlignedText(dc, x, y, codes, clip);
    // Glyph indices of the face: each drawn as the character it stands for.
    std::u16string characters;
    for (const char16_t glyph : codes) {
        const char32_t character = fonts::CharacterOfGlyph(font.realized->role, glyph);
        characters.push_back(character > 0 && character <= 0xFFFF ? static_cast<char16_t>(character) : u'\0');
    }
    return DrawAlignedText(dc, x, y, characters, clip);
}

WINAPI_EXPORT BOOL GetTextExtentPoint32W(HDC dc, LPCWSTR text, int count, SIZE* size) {
    if (count < 0 || !size || (count > 0 && !text)) return FALSE;
    if (printing::DeviceTextExtent(dc, TextOf(text, count), size)) return TRUE;
    const TextFont font = FontOfDc(dc);
    *size = {WidthOf(font, TextOf(text, count)), LineHeight(font)};
    return TRUE;
}

WINAPI_EXPORT int DrawTextW(HDC dc, LPCWSTR text, int count, RECT* rect, UINT format) {
    // No characters (a count of 0, or no text) lay out no line: nothing is measured or drawn. An empty
    // NUL-terminated text is one empty line, which DT_CALCRECT measures as an empty rectangle.
    if (!rect || !text || count == 0) return 0;
    const TextMeasure measure = MeasureOf(dc, format);
    std::vector<size_t> prefixed;
    std::vector<std::u16string> lines = LinesOf(TextOf(text, count), format, &prefixed);
    std::vector<std::vector<size_t>> prefixes = PrefixesOf(lines, lines, prefixed);
    if ((format & DT_WORDBREAK) && !(format & DT_SINGLELINE)) {
        std::vector<std::u16string> wrapped = WrapLines(measure, lines, rect->right - rect->left);
        prefixes = PrefixesOf(lines, wrapped, prefixed);
        lines = std::move(wrapped);
    }
    const int height = static_cast<int>(lines.size()) * measure.lineHeight;
    if ((format & DT_CALCRECT) && text[0] == u'\0' && count < 0) {
        rect->right = rect->left;
        rect->bottom = rect->top;
        return measure.lineHeight;
    }
    if (format & DT_CALCRECT) {
        int widest = 0;
        for (const std::u16string& line : lines) widest = std::max(widest, SegmentsOf(measure, line).width);
        rect->right = rect->left + widest;
        rect->bottom = rect->top + height;
        return height;
    }
    int top = rect->top;
    if (format & DT_SINGLELINE) {
        if (format & DT_VCENTER) top = rect->top + (rect->bottom - rect->top - measure.lineHeight) / 2;
        else if (format & DT_BOTTOM) top = rect->bottom - measure.lineHeight;
    }
    // Each piece of each line goes through the context's own text call: a printer context prints it as
    // it prints TextOutW's.
    const UINT options = (format & DT_NOCLIP) ? 0 : ETO_CLIPPED;
    int y = top;
    for (size_t at = 0; at < lines.size(); ++at) {
        const std::u16string& line = lines[at];
        const SegmentedLine laid = SegmentsOf(measure, line);
        int x = rect->left;
        if (format & DT_CENTER) x = rect->left + (rect->right - rect->left - laid.width) / 2;
        else if (format & DT_RIGHT) x = rect->right - laid.width;
        for (const LineSegment& segment : laid.segments) {
            if (!ExtTextOutW(dc, x + segment.offset, y, options, rect, reinterpret_cast<LPCWSTR>(segment.text.data()),
                             static_cast<UINT>(segment.text.size()), nullptr)) {
                return 0;
            }
        }
        if (!prefixes[at].empty() && !UnderlinePrefixed(dc, measure, laid, line, prefixes[at], {x, y},
                                                        (format & DT_NOCLIP) ? nullptr : rect)) {
            return 0;
        }
        y += measure.lineHeight;
    }
    // The text's height, or with DT_VCENTER and DT_BOTTOM where its bottom lies below the rectangle's top.
    return top + height - rect->top;
}

WINAPI_EXPORT UINT SetTextAlign(HDC dc, UINT align) {
    GdiTable& table = GdiTable::Instance();
    auto guard = table.Lock();
    DeviceContext* context = table.FindContext(dc);
    if (!context) {
        SetLastError(ERROR_INVALID_HANDLE);
        return GDI_ERROR;
    }
    const UINT previous = context->textAlign;
    context->textAlign = align & (TA_UPDATECP | TA_CENTER | TA_BASELINE);
    return previous;
}

WINAPI_EXPORT UINT GetTextAlign(HDC dc) {
    GdiTable& table = GdiTable::Instance();
    auto guard = table.Lock();
    const DeviceContext* context = table.FindContext(dc);
    if (!context) {
        SetLastError(ERROR_INVALID_HANDLE);
        return GDI_ERROR;
    }
    return context->textAlign;
}

}  // extern "C"
