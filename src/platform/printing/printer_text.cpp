// Text on a printer context: the selected font (underline and strike-out too), text colour and
// background as they are when the call is made, and the characters (or glyph indices) within the
// caller's count, recorded for the page; played back, the string goes through the engine's text call,
// which reaches the driver's DrvTextOut, once for each run of the faces that draw its characters (the
// face selected, and the face it links to).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fonts/font_faces.h"
#include "fonts/font_realization.h"
#include "gdi/gdi_objects.h"
#include "platform/base/kernel32.h"
#include "platform/windows/owner_draw.h"
#include "printing/page_paint.h"
#include "printing/printer_dc.h"
#include "printing/printer_fonts.h"

namespace tavl::platform::printing {
namespace {

constexpr MIX kTextMix = R2_COPYPEN | (R2_COPYPEN << 8);
// The engine's longest string, and the memory GDI's largest em (measuring and printing agree).
constexpr UINT kMaxTextUnits = 4096;
// The longest text one call prints (in pieces of the engine's longest string), as the memory GDI draws.
constexpr UINT kMaxCallUnits = 1u << 16;
constexpr int kMaxEmPixels = 1024;

// The font, colours and background of a text call.
struct TextStyle {
    engine::TextFontRequest font;
    std::optional<fonts::RealizedFont> realized;  // none: a face of the printer
    FONTOBJ* device = nullptr;                    // a face of the printer: its font, which the device keeps
    int ascent = 0;  // pixels from the cell's top to the baseline
    ULONG textColour = 0;
    ULONG backColour = 0xFFFFFF;
    bool opaqueBackground = true;
};

// The selected font as the context measures it (GetTextMetricsW and GetTextExtentPoint32W on the
// same context give the sizes the text is printed in): realised in a face of the machine, whose name
// the engine's font gives the driver, or a face of the printer, which its driver sizes and measures.
bool StyleOf(HDC dc, TextStyle& style) {
    GdiTable& table = GdiTable::Instance();
    auto guard = table.Lock();
    DeviceContext* context = table.FindContext(dc);
    if (!context) return false;
    const GdiFont* font = table.FindAs<GdiFont>(context->font);
    const LOGFONTW logfont = font ? font->logfont : StockFontLogfont();
    const fonts::RealizedFont realized = fonts::Realize(fonts::RequestOf(logfont), kMaxEmPixels);
    style.font = {realized.faceName,
                  realized.emPixels,
                  static_cast<int>(logfont.lfEscapement % 3600),
                  realized.bold,
                  realized.italic,
                  logfont.lfUnderline != 0,
                  logfont.lfStrikeOut != 0};
    style.realized = realized;
    style.ascent = fonts::Available() ? fonts::MetricsOf(realized).ascent : realized.emPixels * 4 / 5;
    style.textColour = PixelOf(context->textColor);
    style.backColour = PixelOf(context->backColor);
    style.opaqueBackground = context->backMode == OPAQUE;
    guard.unlock();
    // A device face keeps its name: the driver realises it again when the page is played.
    engine::DeviceFontLine line;
    if (FONTOBJ* device = SelectedDeviceFont(dc); device && engine::DeviceFontLineOf(device, &line)) {
        style.font.faceName = FaceNameOf(logfont);
        style.font.emPixels = DeviceFontEm(logfont, *FONTOBJ_pifi(device));
        style.realized.reset();
        style.device = device;
        style.ascent = line.ascent;
    }
    return true;
}

// The rectangle of ETO_OPAQUE and ETO_CLIPPED, its sides in order.
RECTL Ordered(const RECT& r) {
    return {std::min(r.left, r.right), std::min(r.top, r.bottom), std::max(r.left, r.right), std::max(r.top, r.bottom)};
}

std::vector<RECTL> Intersected(const std::vector<RECTL>& clip, bool clipped, RECTL rect) {
    std::vector<RECTL> result;
    if (!clipped) {
        result.push_back(rect);
    } else {
        for (const RECTL& r : clip) {
            const RECTL cut{std::max(r.left, rect.left), std::max(r.top, rect.top), std::min(r.right, rect.right),
                            std::min(r.bottom, rect.bottom)};
            if (cut.left < cut.right && cut.top < cut.bottom) result.push_back(cut);
        }
    }
    if (!result.empty() && (result.front().left >= result.front().right || result.front().top >= result.front().bottom)) {
        result.clear();
    }
    return result;
}

// The width along the baseline of a string of the font's glyph indices, as the engine places them.
LONG GlyphIndexWidth(const engine::TextFontRequest& font, const std::u16string& indices) {
    FONTOBJ* engineFont = engine::CreateTextFont(font);
    STROBJ* string = engineFont ? engine::CreateGlyphIndexString(engineFont, indices, {0, 0}) : nullptr;
    LONG width = 0;
    if (string && string->cGlyphs > 0) {
        // The last glyph's place plus its advance.
        const GLYPHPOS& last = string->pgp[string->cGlyphs - 1];
        GLYPHDATA* data = nullptr;
        HGLYPH glyph = last.hg;
        const LONG advance = FONTOBJ_cGetGlyphs(engineFont, FO_GLYPHBITS, 1, &glyph, reinterpret_cast<LPVOID*>(&data)) == 1
                                 ? static_cast<LONG>((data->fxD + 8) >> 4)
                                 : 0;
        width = static_cast<LONG>(std::lround(std::hypot(last.ptl.x, last.ptl.y))) + advance;
    }
    engine::DeleteTextString(string);
    engine::DeleteTextFont(engineFont);
    return width;
}

// The string's width along its baseline (the caller's advances, or the font's) and its cell's height.
SIZE Extent(HDC dc, const TextStyle& style, const std::u16string& text, const std::vector<INT>& advances,
            bool glyphIndices) {
    SIZE size{};
    GetTextExtentPoint32W(dc, reinterpret_cast<LPCWSTR>(text.c_str()), static_cast<int>(text.size()), &size);
    if (glyphIndices) size.cx = GlyphIndexWidth(style.font, text);
    if (!advances.empty()) {
        long long along = 0;
        for (const INT advance : advances) along += advance;
        size.cx = static_cast<LONG>(std::clamp<long long>(along, INT32_MIN, INT32_MAX));
    }
    return size;
}

// The cell's top left for the reference point by the context's text alignment: the point (or the
// current position with TA_UPDATECP) is the text's left, centre or right, and its cell's top,
// baseline or bottom, along the text's escapement. With TA_UPDATECP the current position moves to
// the text's right side.
POINTL Placed(HDC dc, const TextStyle& style, POINT point, const std::u16string& text,
              const std::vector<INT>& advances, bool glyphIndices) {
    const UINT align = GetTextAlign(dc);
    const bool leftAligned = (align & TA_CENTER) == TA_LEFT, topAligned = (align & TA_BASELINE) == TA_TOP;
    const bool updates = (align & TA_UPDATECP) != 0;
    if (leftAligned && topAligned && !updates) return {point.x, point.y};
    if (updates) MoveToEx(dc, 0, 0, &point);  // the reference point is the current position
    const SIZE extent = Extent(dc, style, text, advances, glyphIndices);
    const double along = (align & TA_CENTER) == TA_CENTER ? -extent.cx / 2.0 : (align & TA_CENTER) == TA_RIGHT ? -extent.cx : 0.0;
    const double down = (align & TA_BASELINE) == TA_BASELINE ? -style.ascent : (align & TA_BASELINE) == TA_BOTTOM ? -extent.cy : 0.0;
    const double radians = style.font.escapementTenths / 10.0 * std::numbers::pi / 180.0;
    const double cosine = std::cos(radians), sine = std::sin(radians);
    // Along the baseline is (cos, -sin) on the page, down the cell (sin, cos).
    const POINTL cellTop{point.x + static_cast<LONG>(std::lround(along * cosine + down * sine)),
                         point.y + static_cast<LONG>(std::lround(-along * sine + down * cosine))};
    if (updates) {
        const double right = along + extent.cx;
        MoveToEx(dc, point.x + static_cast<int>(std::lround(right * cosine)), point.y - static_cast<int>(std::lround(right * sine)),
                 nullptr);
    }
    return cellTop;
}

bool IsLeadSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsTrailSurrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }
// Whether a character beyond the basic plane (a surrogate pair) starts at the unit.
bool PairAt(std::u16string_view text, size_t at) {
    return at + 1 < text.size() && IsLeadSurrogate(text[at]) && IsTrailSurrogate(text[at + 1]);
}

bool HoldsPair(std::u16string_view text) {
    for (size_t at = 0; at < text.size(); ++at) {
        if (PairAt(text, at)) return true;
    }
    return false;
}

// A piece of a call's text that one record prints: its units, and whether the face linked to draws it.
struct TextPiece {
    size_t start = 0;
    size_t length = 0;
    bool linked = false;
};

// The text cut where it passes between the realised face and the face it links to, each character
// beyond the basic plane a piece of its own (played as its glyph: the printer takes no code for it),
// and the rest in pieces of at most the engine's longest string. Glyph indices are the selected
// face's own: they link to nothing, and no two of them make a pair.
std::vector<TextPiece> PiecesOf(std::u16string_view text, const TextStyle& style, bool glyphIndices) {
    std::vector<TextPiece> pieces;
    if (glyphIndices) {
        for (size_t at = 0; at < text.size(); at += kMaxTextUnits) {
            pieces.push_back({at, std::min<size_t>(kMaxTextUnits, text.size() - at), false});
        }
        return pieces;
    }
    std::vector<TextPiece> runs;
    if (style.realized && fonts::MachineLinksFaces()) {
        for (const fonts::FaceRun& run : fonts::FaceRunsOf(fonts::SpecOf(*style.realized, true), text)) {
            runs.push_back({run.start, run.length, run.linked});
        }
    } else {
        runs.push_back({0, text.size(), false});
    }
    for (const TextPiece& run : runs) {
        const size_t end = run.start + run.length;
        for (size_t at = run.start; at < end;) {
            size_t stop = at + 1;
            if (PairAt(text, at)) {
                stop = at + 2;
            } else {
                while (stop < end && stop - at < kMaxTextUnits && !PairAt(text, stop)) ++stop;
            }
            pieces.push_back({at, stop - at, run.linked});
            at = stop;
        }
    }
    return pieces;
}

// The call cut into the records of its pieces (PiecesOf), as Windows' font linking gives a driver one
// string per face: the characters the realised face lacks in the face it links to (its own name, the
// same em, weight, slant and baseline), each piece starting along the baseline where the pieces before
// it end by the caller's advances or as the context measures them. Only the first piece fills the
// caller's opaque rectangle, which the others do not fill over. Text in one piece stays one call.
std::vector<TextRecord> TextPieces(HDC dc, TextRecord whole, const TextStyle& style) {
    std::vector<TextRecord> records;
    const std::vector<TextPiece> pieces = PiecesOf(whole.text, style, whole.glyphIndices);
    if (pieces.size() <= 1 && (pieces.empty() || !pieces.front().linked)) {
        records.push_back(std::move(whole));
        return records;
    }
    const std::u16string linkedName = style.realized ? fonts::LinkedFontOf(*style.realized).faceName : u"";
    const double radians = whole.font.escapementTenths / 10.0 * std::numbers::pi / 180.0;
    const double cosine = std::cos(radians), sine = std::sin(radians);
    const std::u16string_view text(whole.text);
    long long along = 0;  // from the line's start to the piece's
    for (const TextPiece& piece : pieces) {
        TextRecord record = whole;
        if (piece.linked) record.font.faceName = linkedName;
        record.text.assign(text.substr(piece.start, piece.length));
        record.cellTop = {whole.cellTop.x + static_cast<LONG>(std::llround(static_cast<double>(along) * cosine)),
                          whole.cellTop.y - static_cast<LONG>(std::llround(static_cast<double>(along) * sine))};
        if (!whole.advances.empty()) {
            const auto first = whole.advances.begin() + static_cast<ptrdiff_t>(piece.start);
            record.advances.assign(first, first + static_cast<ptrdiff_t>(piece.length));
            for (const INT advance : record.advances) along += advance;
        } else if (whole.glyphIndices) {
            along += GlyphIndexWidth(record.font, record.text);
        } else {
            SIZE size{};
            GetTextExtentPoint32W(dc, reinterpret_cast<LPCWSTR>(record.text.c_str()), static_cast<int>(record.text.size()),
                                  &size);
            along += size.cx;
        }
        if (!records.empty() && whole.hasOpaqueRect) {
            record.hasOpaqueRect = false;
            record.opaqueBackground = false;
        }
        records.push_back(std::move(record));
    }
    return records;
}

// The advances of the text's characters, a surrogate pair's two units' together: the advances of the
// glyphs a string of its code points places.
std::vector<INT> CharacterAdvances(std::u16string_view text, const std::vector<INT>& advances) {
    std::vector<INT> joined;
    for (size_t at = 0; at < advances.size(); ++at) {
        const bool pair = PairAt(text, at);
        joined.push_back(pair ? advances[at] + advances[at + 1] : advances[at]);
        if (pair) ++at;
    }
    return joined;
}

}  // namespace

bool PlayText(const TextRecord& call, SURFOBJ* surface, POINTL origin) {
    CLIPOBJ* clipObject = nullptr;
    if (call.clip.clipped) {
        if (call.clip.rects.empty()) return true;
        std::vector<RECTL> moved;
        for (const RECTL& r : call.clip.rects) moved.push_back(MovedToSurface(r, origin));
        clipObject = engine::CreateClip(moved.data(), static_cast<ULONG>(moved.size()));
        if (!clipObject) return false;
    }
    // A face of the device is the driver's font, which the device keeps; any other is the engine's.
    const ULONG face = DeviceFaceNamed(surface->hdev, call.font.faceName);
    FONTOBJ* deviceFont = face ? engine::RealizeDeviceFont(surface->hdev, face, call.font) : nullptr;
    FONTOBJ* font = deviceFont ? deviceFont : engine::CreateTextFont(call.font);
    const double radians = call.font.escapementTenths / 10.0 * std::numbers::pi / 180.0;
    const double cosine = std::cos(radians), sine = std::sin(radians);
    // The cell's top lies an ascent above the baseline, along the text's up direction.
    const POINTL baseline{call.cellTop.x - origin.x + static_cast<LONG>(std::lround(call.ascent * sine)),
                          call.cellTop.y - origin.y + static_cast<LONG>(std::lround(call.ascent * cosine))};
    // Glyph indices go to the driver marked as such; a device face has none (taken as characters).
    // A character beyond the basic plane reaches the driver as its glyph too, which a string of glyph
    // indices carries, as GDI hands a driver what no code of the printer's stands for; the engine's
    // fonts only (a device face's text is its driver's).
    const bool indices = font && !deviceFont && call.glyphIndices;
    const bool asGlyphs = font && !deviceFont && !call.glyphIndices && HoldsPair(call.text);
    STROBJ* string = !font      ? nullptr
                     : indices  ? engine::CreateGlyphIndexString(font, call.text, baseline)
                     : asGlyphs ? engine::CreateGlyphIndexString(font, engine::GlyphIndicesOf(font, call.text), baseline)
                                : engine::CreateTextString(font, call.text, baseline);
    BRUSHOBJ* foreground = string ? MakeEngineBrush(SolidPageBrush(call.textColour), surface, call.colours) : nullptr;
    bool drawn = foreground != nullptr;
    if (drawn) {
        // Each glyph placed by the caller's advance after the one before, turned with the text; a
        // pair's two advances are its one glyph's.
        if (!call.advances.empty()) {
            const std::vector<INT> advances = asGlyphs ? CharacterAdvances(call.text, call.advances) : call.advances;
            engine::PlaceTextString(font, string, baseline, advances.data());
        }
        RECTL opaque{};
        bool fill = false;
        if (call.hasOpaqueRect) {
            opaque = MovedToSurface(call.opaqueRect, origin);
            fill = opaque.left < opaque.right && opaque.top < opaque.bottom;
        } else if (call.opaqueBackground) {
            opaque = string->rclBkGround;
            fill = true;
        }
        BRUSHOBJ* background = fill ? MakeEngineBrush(SolidPageBrush(call.backColour), surface, call.colours) : nullptr;
        POINTL brushOrigin{-origin.x, -origin.y};
        drawn = engine::DrawText(surface, string, font, clipObject, background ? &opaque : nullptr, foreground,
                                 background, &brushOrigin, kTextMix) == TRUE;
        engine::DeleteBrush(background);
    }
    engine::DeleteBrush(foreground);
    engine::DeleteTextString(string);
    engine::DeleteTextFont(font);
    engine::DeleteClip(clipObject);
    return drawn;
}

BOOL PrinterExtTextOut(HDC dc, int x, int y, UINT options, const RECT* rect, LPCWSTR text, UINT count,
                       const INT* advances) {
    PrinterDc* context = FindPrinterDc(dc);
    TextStyle style;
    if (!context || !StyleOf(dc, style)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if ((count > 0 && !text) || count > kMaxCallUnits) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    TextRecord call;
    call.font = style.font;
    call.ascent = style.ascent;
    call.textColour = style.textColour;
    call.backColour = style.backColour;
    call.opaqueBackground = style.opaqueBackground;
    // Only the caller's count of characters is read: the text needs no terminator.
    if (count > 0) call.text.assign(reinterpret_cast<const char16_t*>(text), count);
    if (advances && count > 0) call.advances.assign(advances, advances + count);
    // Only a face of the machine has glyph indices; a printer's face takes the string as characters.
    call.glyphIndices = (options & ETO_GLYPH_INDEX) && style.realized;
    if (style.device) {
        // The printer's face takes a character beyond the basic plane as its default character.
        if (!call.advances.empty()) call.advances = CharacterAdvances(call.text, call.advances);
        call.text = DeviceCharacters(style.device, call.text);
    }
    call.cellTop = Placed(dc, style, {x, y}, call.text, call.advances, call.glyphIndices);
    call.clip = {context->clipped, context->clip};
    call.colours = ColourManagementOf(*context);
    if (rect && (options & ETO_CLIPPED)) call.clip = {true, Intersected(context->clip, context->clipped, Ordered(*rect))};
    if (rect && (options & ETO_OPAQUE)) {
        call.hasOpaqueRect = true;
        call.opaqueRect = Ordered(*rect);
    }
    if (call.text.empty()) {
        if (!call.hasOpaqueRect) return PageIsOpen(dc);
        // Only the opaque rectangle: a fill in the background colour.
        return RecordPageCall(dc, FillRecord{call.opaqueRect, call.backColour, std::move(call.clip)});
    }
    BOOL recorded = TRUE;
    for (TextRecord& run : TextPieces(dc, std::move(call), style)) {
        if (!RecordPageCall(dc, std::move(run))) recorded = FALSE;
    }
    return recorded;
}

BOOL PrinterTextOut(HDC dc, int x, int y, LPCWSTR text, int count) {
    if (count < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return PrinterExtTextOut(dc, x, y, 0, nullptr, text, static_cast<UINT>(count), nullptr);
}

}  // namespace tavl::platform::printing
