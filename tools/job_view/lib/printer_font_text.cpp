// Printer-font characters through cairo's text on an A8 surface around each glyph.
#include "printer_font_text.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>

#include "image_record.h"
#include "platform/engine/vertical_faces.h"

namespace tavl::view {
namespace {

using decoder::ReadI32;
using decoder::ReadU16;
using decoder::ReadU8;

constexpr uint8_t kInkThreshold = 128;
constexpr uint8_t kPerCharacter = 0x80;
constexpr size_t kCharacterHeader = 36;
constexpr size_t kFaceNameAt = 24;
constexpr size_t kBoxRightAt = 16;
constexpr uint16_t kItalicFlag = 0x1, kBoldFlag = 0x2, kVerticalFlag = 0x80;
constexpr uint16_t kBoldWeight = 600;
// The slant of an italic a face has no design for: a fifth of the height across, as the machine's
// engine slants one.
constexpr double kObliqueShear = 0.2;
// Dots kept around a glyph's ink box in the picture it is drawn in.
constexpr int64_t kInkMargin = 2;

std::string Utf8(char16_t c) {
    std::string out;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0xD800 || c > 0xDFFF) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
}

// The free face of the kind at the em, bold and italic as the selection asks: its italic design where
// it has one, else slanted as the engine slants an italic it makes.
void SelectFace(cairo_t* cr, FaceKind kind, bool bold, bool italic, uint32_t em) {
    const bool italicDesign = italic && FreeFaceHasItalic(kind);
    cairo_select_font_face(cr, FreeFaceOf(kind), italicDesign ? CAIRO_FONT_SLANT_ITALIC : CAIRO_FONT_SLANT_NORMAL,
                           bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_matrix_t size;
    cairo_matrix_init_scale(&size, em, em);
    // Up the glyph (towards negative y) the slant moves it right.
    if (italic && !italicDesign) size.xy = -kObliqueShear * em;
    cairo_set_font_matrix(cr, &size);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_set_font_options(cr, options);
    cairo_font_options_destroy(options);
}

// Whether the context's face has a glyph for the character.
bool HasGlyph(cairo_t* cr, const std::string& text) {
    cairo_glyph_t* glyphs = nullptr;
    int count = 0;
    const cairo_status_t status = cairo_scaled_font_text_to_glyphs(cairo_get_scaled_font(cr), 0, 0, text.c_str(),
                                                                   static_cast<int>(text.size()), &glyphs, &count,
                                                                   nullptr, nullptr, nullptr);
    const bool has = status == CAIRO_STATUS_SUCCESS && count == 1 && glyphs[0].index != 0;
    cairo_glyph_free(glyphs);
    return has;
}

}  // namespace

bool PrinterFontText::SelectFont(std::string_view record) {
    if (record.size() < kFaceNameAt + 2) return false;
    std::string_view name = record.substr(kFaceNameAt);
    name = name.substr(0, name.find('\0'));
    // The printer's vertical faces are named with a leading "@".
    verticalFace_ = name.starts_with("@");
    if (verticalFace_) name.remove_prefix(1);
    kind_ = KindOfFace(substitutions_.PrinterFace(name), ReadU8(record, 2), ReadU8(record, 3));
    const uint16_t flags = ReadU16(record, 4);
    bold_ = ReadU16(record, 6) >= kBoldWeight || (flags & kBoldFlag);
    italic_ = (flags & kItalicFlag) != 0;
    vertical_ = (flags & kVerticalFlag) != 0;
    angle_ = static_cast<int>(ReadU16(record, 8) % 360);
    em_ = ReadU16(record, 12);
    selected_ = em_ > 0 && em_ <= kMaxEmPixels;
    return selected_;
}

cairo_font_extents_t PrinterFontText::Extents() const {
    std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> surface(
        cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1), cairo_surface_destroy);
    std::unique_ptr<cairo_t, decltype(&cairo_destroy)> cr(cairo_create(surface.get()), cairo_destroy);
    SelectFace(cr.get(), kind_, bold_, italic_, em_);
    cairo_font_extents_t extents{};
    cairo_font_extents(cr.get(), &extents);
    return extents;
}

double PrinterFontText::Ascent() const { return Extents().ascent; }

void PrinterFontText::SetGlyph(cairo_t* cr, char16_t code, const std::string& text, double advance) const {
    SelectFace(cr, kind_, bold_, italic_, em_);
    // A character the face lacks takes the free face of the kind that has it.
    const bool lacking = !HasGlyph(cr, text);
    if (lacking) SelectFace(cr, LackingCharactersKind(kind_), bold_, italic_, em_);
    cairo_rotate(cr, -angle_ * std::numbers::pi / 180.0);
    const engine::VerticalSetting setting = verticalFace_ && !vertical_ ? engine::VerticalSettingOf(code)
                                                                         : engine::VerticalSetting{};
    if (setting.turned) {
        // A vertical face sets its characters as the machine's vertical faces do: its double-byte
        // characters turned a quarter counter-clockwise about the middle of their cells, so that a
        // line turned to run down the page shows them upright. A run the printer writes vertically
        // itself (the selection's vertical flag) steps down with upright characters.
        const cairo_font_extents_t extents = Extents();
        const double middleX = em_ / 2.0, middleY = (extents.descent - extents.ascent) / 2.0;
        cairo_translate(cr, middleX, middleY);
        cairo_rotate(cr, -std::numbers::pi / 2);
        cairo_translate(cr, -middleX, -middleY);
        cairo_translate(cr, setting.shiftRight * em_, -setting.shiftUp * em_);
    } else if (lacking && advance > 0) {
        // The other face's glyph may be wider than the room the printer's face gives the
        // character: narrowed to it, it keeps off its neighbours.
        cairo_text_extents_t extents{};
        cairo_text_extents(cr, text.c_str(), &extents);
        if (extents.x_advance > advance) cairo_scale(cr, advance / extents.x_advance, 1);
    }
}

void PrinterFontText::DrawGlyph(char16_t code, double x, double y, double advance, PageCanvas& page,
                                const DrawState& state, uint64_t& work) const {
    const std::string text = Utf8(code);
    if (text.empty() || code == u' ') return;
    // The glyph's ink, set about the origin and turned, slanted or narrowed as it is drawn, bounds the
    // picture it is drawn in, in any direction.
    double inkLeft = 0, inkTop = 0, inkRight = 0, inkBottom = 0;
    {
        std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> surface(
            cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1), cairo_surface_destroy);
        std::unique_ptr<cairo_t, decltype(&cairo_destroy)> cr(cairo_create(surface.get()), cairo_destroy);
        SetGlyph(cr.get(), code, text, advance);
        cairo_text_extents_t ink{};
        cairo_text_extents(cr.get(), text.c_str(), &ink);
        if (ink.width <= 0 || ink.height <= 0) return;
        bool first = true;
        for (const double cornerX : {ink.x_bearing, ink.x_bearing + ink.width}) {
            for (const double cornerY : {ink.y_bearing, ink.y_bearing + ink.height}) {
                double deviceX = cornerX, deviceY = cornerY;
                cairo_user_to_device(cr.get(), &deviceX, &deviceY);
                inkLeft = first ? deviceX : std::min(inkLeft, deviceX);
                inkRight = first ? deviceX : std::max(inkRight, deviceX);
                inkTop = first ? deviceY : std::min(inkTop, deviceY);
                inkBottom = first ? deviceY : std::max(inkBottom, deviceY);
                first = false;
            }
        }
    }
    const auto left = static_cast<int64_t>(std::floor(x + inkLeft)) - kInkMargin;
    const auto top = static_cast<int64_t>(std::floor(y + inkTop)) - kInkMargin;
    const auto right = static_cast<int64_t>(std::ceil(x + inkRight)) + kInkMargin;
    const auto bottom = static_cast<int64_t>(std::ceil(y + inkBottom)) + kInkMargin;
    const PixelBox box = page.DrawableBox().Intersect({left, top, right, bottom});
    if (box.Empty()) return;
    const auto width = static_cast<int>(right - left), height = static_cast<int>(bottom - top);
    std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> surface(
        cairo_image_surface_create(CAIRO_FORMAT_A8, width, height), cairo_surface_destroy);
    std::unique_ptr<cairo_t, decltype(&cairo_destroy)> cr(cairo_create(surface.get()), cairo_destroy);
    cairo_translate(cr.get(), x - static_cast<double>(left), y - static_cast<double>(top));
    SetGlyph(cr.get(), code, text, advance);
    cairo_move_to(cr.get(), 0, 0);
    cairo_show_text(cr.get(), text.c_str());
    cairo_surface_flush(surface.get());
    const unsigned char* data = cairo_image_surface_get_data(surface.get());
    const int stride = cairo_image_surface_get_stride(surface.get());
    for (int64_t py = box.top; py < box.bottom; ++py) {
        const unsigned char* row = data + (py - top) * stride;
        for (int64_t px = box.left; px < box.right; ++px) {
            if (row[px - left] >= kInkThreshold && page.InsideClip(px, py)) {
                page.Paint(static_cast<uint32_t>(px), static_cast<uint32_t>(py), state.rop, state.colour, state.colour);
            }
        }
    }
    work += static_cast<uint64_t>(width) * static_cast<uint64_t>(height);
}

bool PrinterFontText::DrawCharacter(std::string_view record, PageCanvas& page, const DrawState& state, uint64_t& work) {
    if (!selected_ || record.size() < kCharacterHeader) return false;
    // The origin is the rotated cell's top-left: the baseline lies one ascent further along the down
    // vector of the text.
    const double ascent = Ascent();
    const double t = angle_ * std::numbers::pi / 180.0;
    const double x = ReadI32(record, 24) + ascent * std::sin(t);
    const double y = ReadI32(record, 28) + ascent * std::cos(t);
    DrawGlyph(static_cast<char16_t>(ReadU16(record, 32)), x, y, 0, page, state, work);
    return true;
}

bool PrinterFontText::DrawRun(std::string_view record, PageCanvas& page, const DrawState& state, uint64_t& work) {
    if (!selected_ || record.size() < kCharacterHeader) return false;
    const size_t count = ReadU16(record, 32);
    const bool perCharacter = ReadU8(record, 2) & kPerCharacter;
    const size_t advances = perCharacter ? count : 1;
    if (kCharacterHeader + 2 * (advances + count) > record.size()) return false;
    const bool vertical = vertical_;
    double x = ReadI32(record, 24);
    double y = ReadI32(record, 28) + Ascent();
    // The run's box ends where its last character's room ends (its own advance is not sent).
    const double runEnd = ReadI32(record, kBoxRightAt);
    for (size_t i = 0; i < count; ++i) {
        const char16_t code = static_cast<char16_t>(ReadU16(record, kCharacterHeader + 2 * (advances + i)));
        const auto step = static_cast<int16_t>(ReadU16(record, kCharacterHeader + 2 * (advances == 1 ? 0 : i)));
        const double room = vertical || angle_ != 0 ? 0 : perCharacter && i + 1 == count ? runEnd - x : step;
        DrawGlyph(code, x, y, room, page, state, work);
        (vertical ? y : x) += step;
    }
    return true;
}

}  // namespace tavl::view
