// Reading and drawing document scripts.
#include "document_script.h"

#include <charconv>
#include <cstdint>
#include <memory>

namespace tavl::printhost {
namespace {

// Turns the text of a script into checked pages of lines and later draws one page at a time.
// ReadDocumentScript splits the text into lines and tokens and hands drawing lines to RunLine
// without a canvas, which only checks them. DrawScriptPage hands the kept lines to RunLine again
// with a canvas, so a single set of rules serves both passes. Brush, pen, clip and font live on
// the canvas, not in the script, so the order of lines within a page matters.
constexpr LONG kMaxCoordinate = 1 << 20;
constexpr LONG kMaxPenWidth = 1000;
constexpr LONG kMaxTextSize = 2000;
constexpr size_t kMaxFaceUnits = 64;
constexpr size_t kMaxTextUnits = 256;
constexpr char16_t kVerticalFacePrefix = u'@';

// UTF-8 as UTF-16; false for bytes that are not UTF-8 or a character beyond the basic plane.
bool Utf16(const std::string& bytes, std::u16string& out) {
    out.clear();
    for (size_t at = 0; at < bytes.size();) {
        const auto lead = static_cast<unsigned char>(bytes[at]);
        // The lead byte gives the length: 0xxxxxxx is one byte, 110xxxxx two and 1110xxxx three.
        // Stray continuation bytes and four-byte leads get 0 and are refused, so each character
        // becomes exactly one UTF-16 unit.
        const size_t length = lead < 0x80 ? 1 : (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : 0;
        if (length == 0 || at + length > bytes.size()) return false;
        char32_t c = length == 1 ? lead : length == 2 ? (lead & 0x1F) : (lead & 0x0F);
        for (size_t i = 1; i < length; ++i) {
            const auto next = static_cast<unsigned char>(bytes[at + i]);
            if ((next >> 6) != 2) return false;
            // Each continuation byte adds six bits: E3 81 82 gives 3, then 0xC1, then 0x3042.
            c = (c << 6) | (next & 0x3F);
        }
        // Refuses overlong forms, such as C0 80 for zero, and surrogate values, which would
        // otherwise enter the text as half a pair.
        if ((length == 2 && c < 0x80) || (length == 3 && c < 0x800) || (c >= 0xD800 && c <= 0xDFFF)) return false;
        out.push_back(static_cast<char16_t>(c));
        at += length;
    }
    return true;
}

// The whole token must be a decimal number: from_chars stops at the x of 12x, leaving last short
// of end, and reports a value too big for a LONG as a fault. The range is checked after value is
// written, so callers must ignore value when this returns false.
bool Number(const std::string& token, LONG& value, LONG low, LONG high) {
    const char* end = token.data() + token.size();
    const auto [last, fault] = std::from_chars(token.data(), end, value);
    return fault == std::errc() && last == end && value >= low && value <= high;
}

// The exact digit count bounds the value, six digits for a colour and two for a ROP3. A sign or a
// 0x prefix fails, since from_chars takes neither for an unsigned type.
bool Hex(const std::string& token, size_t digits, ULONG& value) {
    if (token.size() != digits) return false;
    const char* end = token.data() + token.size();
    const auto [last, fault] = std::from_chars(token.data(), end, value, 16);
    return fault == std::errc() && last == end;
}

// The values of a line after its first `skip` tokens as coordinates.
bool Coordinates(const ScriptLine& line, size_t skip, std::vector<LONG>& values) {
    values.clear();
    for (size_t i = skip; i < line.tokens.size(); ++i) {
        LONG value = 0;
        if (!Number(line.tokens[i], value, -kMaxCoordinate, kMaxCoordinate)) return false;
        values.push_back(value);
    }
    return true;
}

// Pairs the values up as x, y. An odd last value would be dropped, so callers check the count
// first.
std::vector<POINTL> Points(const std::vector<LONG>& values) {
    std::vector<POINTL> points;
    for (size_t i = 0; i + 1 < values.size(); i += 2) points.push_back({values[i], values[i + 1]});
    return points;
}

RECTL Rect(const std::vector<LONG>& v, size_t at) { return {v[at], v[at + 1], v[at + 2], v[at + 3]}; }

// One line checked, and drawn when a canvas is given. Null when sound, else the reason.
const char* RunLine(const ScriptLine& line, PageCanvas* canvas) {
    // The line must have at least one token; ReadDocumentScript drops blank lines before they get
    // here. The reasons returned are string literals, so nobody frees them.
    const std::vector<std::string>& t = line.tokens;
    const std::string& verb = t[0];
    std::vector<LONG> v;
    ULONG colour = 0, other = 0, rop = 0;
    if (verb == "brush") {
        if (t.size() == 3 && t[1] == "solid") {
            if (!Hex(t[2], 6, colour)) return "a colour is six hexadecimal digits";
            if (canvas) canvas->SolidBrush(colour);
            return nullptr;
        }
        LONG hatch = 0;
        if (t.size() == 5 && t[1] == "hatch") {
            if (!Number(t[2], hatch, 0, HS_DDI_MAX - 1) || !Hex(t[3], 6, colour) || !Hex(t[4], 6, other)) {
                return "brush hatch takes a hatch 0-5 and two colours";
            }
            if (canvas) canvas->HatchBrush(static_cast<ULONG>(hatch), colour, other);
            return nullptr;
        }
        if (t.size() == 3 && t[1] == "pattern") {
            if (!FixtureImage::IsKnown(t[2])) return "no such image";
            // The image is built only when drawing; the check pass looks at the name alone.
            if (canvas) {
                FixtureImage image(t[2]);
                if (!canvas->PatternBrush(image)) return "the pattern brush could not be made";
            }
            return nullptr;
        }
        return "brush is solid, hatch or pattern";
    }
    if (verb == "pen") {
        LONG width = 0;
        if (t.size() < 3 || !Number(t[1], width, 0, kMaxPenWidth) || !Hex(t[2], 6, colour)) {
            return "pen takes a width and a colour";
        }
        Pen pen;
        pen.width = width;
        pen.colour = colour;
        // cap and join may come in either order, and a repeated one overrides the earlier. Either
        // word at the end of the line has no value, so it falls through to the last branch and is
        // refused.
        for (size_t i = 3; i < t.size(); ++i) {
            if (t[i] == "cap" && i + 1 < t.size()) {
                const std::string& cap = t[++i];
                if (cap != "round" && cap != "square" && cap != "butt") return "cap is round, square or butt";
                pen.endCap = cap == "round" ? ENDCAP_ROUND : cap == "square" ? ENDCAP_SQUARE : ENDCAP_BUTT;
            } else if (t[i] == "join" && i + 1 < t.size()) {
                const std::string& join = t[++i];
                if (join != "round" && join != "bevel" && join != "miter") return "join is round, bevel or miter";
                pen.join = join == "round" ? JOIN_ROUND : join == "bevel" ? JOIN_BEVEL : JOIN_MITER;
            } else if (t[i] == "style") {
                // style takes the rest of the line, so cap and join must come before it: in "style
                // 10 5 cap round" the word cap fails as a length. With no lengths the pen stays
                // solid.
                for (++i; i < t.size(); ++i) {
                    LONG entry = 0;
                    if (!Number(t[i], entry, 0, kMaxCoordinate)) return "style lengths are whole numbers";
                    pen.style.push_back(entry);
                }
                if (pen.style.size() > 16) return "a style has at most 16 lengths";
            } else {
                return "pen options are cap, join and style";
            }
        }
        if (canvas) canvas->SetPen(pen);
        return nullptr;
    }
    if (verb == "clip") {
        if (t.size() == 2 && t[1] == "none") {
            if (canvas) canvas->Clip({});
            return nullptr;
        }
        if (!Coordinates(line, 1, v) || v.empty() || v.size() % 4 != 0 || v.size() > 64) {
            return "clip takes none or up to 16 rectangles";
        }
        std::vector<RECTL> rects;
        for (size_t i = 0; i < v.size(); i += 4) rects.push_back(Rect(v, i));
        if (canvas) canvas->Clip(rects);
        return nullptr;
    }
    if (verb == "rect") {
        if (t.size() == 6 && !Hex(t[5], 2, rop)) return "a ROP3 is two hexadecimal digits";
        // Only the first five tokens are read as coordinates, which keeps the ROP3 out of them.
        // The size test must come first, because t.begin() + 5 needs five tokens.
        if ((t.size() != 5 && t.size() != 6) || !Coordinates(ScriptLine{0, {t.begin(), t.begin() + 5}}, 1, v)) {
            return "rect takes a rectangle and a ROP3";
        }
        // 0xF0 is PATCOPY, which fills the rectangle with the current brush.
        if (t.size() == 5) rop = 0xF0;
        return canvas && !canvas->Blit(Rect(v, 0), static_cast<uint8_t>(rop)) ? "the rectangle was not drawn" : nullptr;
    }
    if (verb == "line") {
        if (t.size() != 5 || !Coordinates(line, 1, v)) return "line takes two points";
        return canvas && !canvas->Polyline(Points(v), false) ? "the line was not drawn" : nullptr;
    }
    if (verb == "polyline" || verb == "polygon" || verb == "fill" || verb == "windfill") {
        if (!Coordinates(line, 1, v) || v.size() < 4 || v.size() % 2 != 0) return "a shape takes two or more points";
        if (!canvas) return nullptr;
        const std::vector<POINTL> points = Points(v);
        const bool drawn = verb == "polyline" ? canvas->Polyline(points, false)
                           : verb == "polygon" ? canvas->Polygon(points, false, true)
                                               : canvas->Polygon(points, verb == "windfill", false);
        return drawn ? nullptr : "the shape was not drawn";
    }
    if (verb == "curve") {
        // Two values for the start and six for each curve: 8 values make one curve, 14 make two,
        // and 10 are refused.
        if (!Coordinates(line, 1, v) || v.size() < 8 || (v.size() - 2) % 6 != 0) {
            return "curve takes a start point and three points a curve";
        }
        return canvas && !canvas->Curves(Points(v)) ? "the curve was not drawn" : nullptr;
    }
    if (verb == "image" || verb == "imagerop") {
        const bool withRop = verb == "imagerop";
        if (t.size() < 4 || !FixtureImage::IsKnown(t[1])) return "no such image";
        const size_t places = withRop ? t.size() - 1 : t.size();  // the tokens before the ROP3
        // Four tokens are the verb, the name and a point; six hold a full rectangle. "imagerop
        // tiles4 10 20 CC" has five tokens, so places is 4 and CC is read as the ROP3.
        if ((places != 4 && places != 6) || (withRop && !Hex(t.back(), 2, rop))) {
            return "image takes a point or a rectangle, imagerop also a ROP3";
        }
        if (!Coordinates(ScriptLine{0, {t.begin(), t.begin() + static_cast<std::ptrdiff_t>(places)}}, 2, v)) {
            return "image coordinates are whole numbers";
        }
        if (!canvas) return nullptr;
        FixtureImage image(t[1]);
        if (!image.get()) return "the image could not be made";
        // With only a point the image keeps its own size: palette8 at 100 50 covers 100, 50 to
        // 124, 62.
        RECTL rect{v[0], v[1], v[0] + image.get()->sizlBitmap.cx, v[1] + image.get()->sizlBitmap.cy};
        if (v.size() == 4) rect = Rect(v, 0);
        const bool drawn = withRop ? canvas->ImageRop(image, rect, static_cast<uint8_t>(rop)) : canvas->Image(image, rect);
        return drawn ? nullptr : "the image was not drawn";
    }
    if (verb == "font") {
        LONG size = 0;
        if (t.size() < 3 || !Number(t[2], size, 1, kMaxTextSize)) return "font takes a face and a size of 1-2000 dots";
        TextFont font;
        font.size = size;
        if (!Utf16(t[1], font.face) || font.face.size() > kMaxFaceUnits || font.face == u"@") {
            return "a face name is UTF-8 of at most 64 units";
        }
        for (size_t i = 3; i < t.size(); ++i) {
            if (t[i] == "bold") {
                font.bold = true;
            } else if (t[i] == "italic") {
                font.italic = true;
            } else if (t[i] == "underline") {
                font.underline = true;
            } else if (t[i] == "strikeout") {
                font.strikeOut = true;
            } else if (!Number(t[i], font.angle, 0, 359)) {
                return "font options are an angle of 0-359 degrees, bold, italic, underline and strikeout";
            }
        }
        // Tested after the loop because the options come in any order: "underline 90" and "90
        // underline" must both be refused.
        if ((font.underline || font.strikeOut) && (font.angle != 0 || font.face.front() == kVerticalFacePrefix)) {
            return "underline and strikeout are for horizontal text";
        }
        if (canvas) canvas->SetFont(font);
        return nullptr;
    }
    if (verb == "text" || verb == "glyphs") {
        if (t.size() < 4 || !Coordinates(ScriptLine{0, {t.begin(), t.begin() + 3}}, 1, v)) {
            return "text takes a point and its text";
        }
        // The tokens are joined again with single spaces, so a run of blanks in the script shrinks
        // to one.
        std::string joined = t[3];
        for (size_t i = 4; i < t.size(); ++i) joined += " " + t[i];
        std::u16string text;
        if (!Utf16(joined, text) || text.size() > kMaxTextUnits) return "a text is UTF-8 of at most 256 units";
        if (!canvas) return nullptr;
        const bool drawn = verb == "text" ? canvas->Text(v[0], v[1], text) : canvas->GlyphText(v[0], v[1], text);
        return drawn ? nullptr : "the text was not drawn";
    }
    return "unknown drawing call";
}

// A "textmode" line: sound only before the first drawing line and page.
const char* ReadTextMode(const ScriptLine& line, bool drawn, DocumentScript& script) {
    const std::vector<std::string>& t = line.tokens;
    if (t.size() != 2 || (t[1] != "bitmap" && t[1] != "font")) return "textmode is bitmap or font";
    // A page line also sets drawn, so textmode after an empty first page is refused too. Before
    // that point it may be repeated, and the last one counts.
    if (drawn) return "textmode comes before the first drawing line";
    script.textAsBitmap = t[1] == "bitmap";
    return nullptr;
}

}  // namespace

bool ReadDocumentScript(std::string_view text, DocumentScript& script, std::string& error) {
    // Clears whatever the caller passed in. On failure script holds just the lines read so far,
    // and error is written only then.
    script = DocumentScript{};
    std::vector<ScriptPage>& pages = script.pages;
    // The first page exists from the start, so pages.back() is valid and an empty script still has
    // one page.
    pages.assign(1, ScriptPage{});
    if (text.size() > kMaxScriptBytes) {
        error = "the script is larger than 1 MiB";
        return false;
    }
    size_t number = 0;
    bool drawn = false;  // a drawing line or page was read
    while (!text.empty()) {
        const size_t end = text.find('\n');
        std::string_view raw = text.substr(0, end);
        // The last line may lack a newline; text then becomes empty and the loop ends. A newline
        // at the very end adds no extra line.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        ++number;
        ScriptLine line{number, {}};
        size_t at = 0;
        // A # starts a comment even inside a word: "text 10 20 a#b" keeps only a. Carriage returns
        // count as blanks, so CRLF line ends read the same as plain newlines.
        while (at < raw.size() && raw[at] != '#') {
            while (at < raw.size() && (raw[at] == ' ' || raw[at] == '\t' || raw[at] == '\r')) ++at;
            if (at >= raw.size() || raw[at] == '#') break;
            const size_t start = at;
            while (at < raw.size() && raw[at] != ' ' && raw[at] != '\t' && raw[at] != '\r' && raw[at] != '#') ++at;
            if (line.tokens.size() >= kMaxLineTokens) {
                error = "line " + std::to_string(number) + ": too many values";
                return false;
            }
            line.tokens.emplace_back(raw.substr(start, at - start));
        }
        if (line.tokens.empty()) continue;
        const char* fault = nullptr;
        if (line.tokens[0] == "textmode") {
            fault = ReadTextMode(line, drawn, script);
        } else if (line.tokens[0] == "page" && line.tokens.size() == 1) {
            // The first page counts towards the limit, so 499 page lines are accepted and the next
            // is refused. Two page lines in a row leave an empty page between them.
            if (pages.size() >= kMaxPages) {
                error = "line " + std::to_string(number) + ": more than 500 pages";
                return false;
            }
            pages.emplace_back();
            drawn = true;
            continue;
        } else {
            // The null canvas makes this a check only. Lines that just set a brush or pen also set
            // drawn, so textmode cannot follow them.
            fault = RunLine(line, nullptr);
            drawn = true;
            if (!fault) pages.back().push_back(std::move(line));
        }
        if (fault) {
            error = "line " + std::to_string(number) + ": " + fault;
            return false;
        }
    }
    return true;
}

bool DrawScriptPage(const ScriptPage& page, PageCanvas& canvas, std::string& error) {
    // Stops at the first line that fails; what earlier lines drew stays on the canvas.
    for (const ScriptLine& line : page) {
        if (const char* fault = RunLine(line, &canvas)) {
            error = "line " + std::to_string(line.number) + ": " + fault;
            return false;
        }
    }
    return true;
}

}  // namespace tavl::printhost
