// The faces through FreeType: one library and its faces for the whole process, and a cache of the
// glyphs rendered (bounded: it starts afresh when full).
#include "fonts/font_faces.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <cmath>

#include <algorithm>
#include <array>
#include <map>
#include <mutex>
#include <string>
#include <tuple>
#include <vector>

#include "fonts/font_files.h"
#include "fonts/font_library.h"

namespace tavl::platform::fonts {
namespace {

constexpr int kMinPixelHeight = 1;
constexpr int kMaxPixelHeight = 1024;  // the largest em the GDI realises
constexpr size_t kMaxCachedGlyphs = 8192;
// The coverage bytes the glyph cache holds (a glyph of an em of 1,024 pixels takes up to 1 MiB).
constexpr size_t kMaxCachedBytes = size_t{64} << 20;
constexpr char32_t kReplacement = 0xFFFD;

struct Glyph {
    int advance = 0;  // pixels
    int left = 0;     // bitmap's left edge from the pen position
    int top = 0;      // bitmap's top row above the baseline
    int width = 0;
    int rows = 0;
    std::vector<uint8_t> coverage;  // width * rows, row by row
};

// The face (-1: the dialog face), size, weight, slant, simulated bold, linking and character.
using GlyphKey = std::tuple<int, int, bool, bool, bool, bool, char32_t>;

class FaceSet {
public:
    static FaceSet& Instance() {
        static FaceSet* faces = new FaceSet;  // outlives every static destructor
        return *faces;
    }

    std::mutex lock;

    bool Ready() { return Opened(FaceRole::LatinRegular) != nullptr; }

    LineMetrics MetricsOf(const FontSpec& spec) {
        if (spec.face) return DesignMetricsOf(spec);
        FT_Face face = Sized(LatinFace(spec.bold), spec);
        if (!face) return {};
        LineMetrics metrics;
        // The hinted ascender and descender, as a screen font's line: 26.6 fixed point.
        metrics.ascent = static_cast<int>((face->size->metrics.ascender + 63) >> 6);
        metrics.descent = static_cast<int>((-face->size->metrics.descender + 63) >> 6);
        metrics.height = metrics.ascent + metrics.descent;
        return metrics;
    }

    const Glyph& GlyphOf(const FontSpec& spec, char32_t character) {
        const GlyphKey key{spec.face ? static_cast<int>(*spec.face) : -1, spec.pixelHeight, spec.bold, spec.italic,
                           spec.emboldened, spec.linked, character};
        if (auto found = glyphs_.find(key); found != glyphs_.end()) return found->second;
        Glyph glyph = Render(spec, character);
        if (glyphs_.size() >= kMaxCachedGlyphs || cachedBytes_ + glyph.coverage.size() > kMaxCachedBytes) {
            glyphs_.clear();
            cachedBytes_ = 0;
        }
        cachedBytes_ += glyph.coverage.size();
        return glyphs_.emplace(key, std::move(glyph)).first->second;
    }

    // The advance of a character on a line, in pixels: a realised face's line advance (what the
    // engine places its glyph by), without drawing it; the dialog face's from its drawn glyph.
    int AdvanceOf(const FontSpec& spec, char32_t character) {
        if (!spec.face) return GlyphOf(spec, character).advance;
        FT_UInt index = 0;
        FaceRole role = *spec.face;
        if (!FaceFor(spec, character, &index, &role)) return 0;
        return static_cast<int>((LineAdvance(role, index, Clamped(spec.pixelHeight)) + 32) >> 6);
    }

private:
    FaceSet() {
        if (FT_Init_FreeType(&library_) != 0) library_ = nullptr;
    }

    // The role's face, its file opened on first use; null when it is not installed.
    FT_Face Opened(FaceRole role) {
        const auto at = static_cast<size_t>(role);
        if (!tried_[at] && library_) {
            tried_[at] = true;
            const std::string path = FindFaceFile(role);
            if (!path.empty() && FT_New_Face(library_, path.c_str(), 0, &faces_[at]) != 0) faces_[at] = nullptr;
        }
        return faces_[at];
    }

    FT_Face LatinFace(bool bold) {
        FT_Face boldFace = bold ? Opened(FaceRole::LatinBold) : nullptr;
        return boldFace ? boldFace : Opened(FaceRole::LatinRegular);
    }

public:
    // A style of a family whose file is missing falls back to the family's regular face, and a Latin
    // family's regular face to Arial's.
    FT_Face FaceOf(FaceRole role) {
        if (FT_Face face = Opened(role)) return face;
        const auto at = static_cast<int>(role);
        if (role >= FaceRole::Japanese) return nullptr;
        const auto regular = static_cast<FaceRole>(at - at % kStylesPerLatinFamily);
        if (FT_Face face = Opened(regular)) return face;
        return Opened(FaceRole::LatinRegular);
    }

private:

    static int Clamped(int pixelHeight) { return std::clamp(pixelHeight, kMinPixelHeight, kMaxPixelHeight); }

    static FT_Face Sized(FT_Face face, const FontSpec& spec) {
        if (!face) return nullptr;
        return FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(Clamped(spec.pixelHeight))) == 0 ? face : nullptr;
    }

    // A realised face's line, from its design scaled to the em.
    LineMetrics DesignMetricsOf(const FontSpec& spec) {
        DesignLine line;
        if (!DesignLineOf(FaceOf(*spec.face), &line)) return {};
        const double scale = static_cast<double>(Clamped(spec.pixelHeight)) / line.unitsPerEm;
        LineMetrics metrics;
        metrics.ascent = static_cast<int>(std::lround(line.ascender * scale));
        metrics.descent = static_cast<int>(std::lround(line.descender * scale));
        metrics.height = metrics.ascent + metrics.descent;
        return metrics;
    }

    // The face that has the character and its role: a realised face (unless it lacks the character
    // and the font asks for linking to the Japanese face), or the dialog face: the Latin one, else
    // the Japanese one; else the first one's missing-glyph box.
    FT_Face FaceFor(const FontSpec& spec, char32_t character, FT_UInt* index, FaceRole* role) {
        const FaceRole first = spec.face ? *spec.face : (spec.bold && Opened(FaceRole::LatinBold) ? FaceRole::LatinBold
                                                                                              : FaceRole::LatinRegular);
        const bool linked = !spec.face || spec.linked;
        for (FaceRole candidate : {first, FaceRole::Japanese}) {
            FT_Face face = spec.face && candidate == first ? FaceOf(candidate) : Opened(candidate);
            if (!face) continue;
            *index = FT_Get_Char_Index(face, character);
            *role = candidate;
            if (*index != 0 || !linked) return face;
        }
        *index = 0;
        *role = first;
        return spec.face ? FaceOf(first) : LatinFace(spec.bold);
    }

    // The face sized for the character, its glyph loaded untransformed or under the font's slant and
    // the angle (tenths of a degree, counter-clockwise); null when it cannot be loaded.
    FT_Face Load(const FontSpec& spec, char32_t character, int angle, FT_Int32 flags, FaceRole* role = nullptr,
                 FT_UInt* glyph = nullptr) {
        FT_UInt index = 0;
        FaceRole used = FaceRole::LatinRegular;
        FT_Face face = Sized(FaceFor(spec, character, &index, &used), spec);
        if (!face) return nullptr;
        if (role) *role = used;
        if (glyph) *glyph = index;
        const double radians = angle * M_PI / 1800.0, cosine = std::cos(radians), sine = std::sin(radians);
        const double shear = spec.italic ? kItalicShear : 0.0;
        // Rotation after the shear: [cos -sin; sin cos] x [1 shear; 0 1].
        FT_Matrix matrix{static_cast<FT_Fixed>(cosine * 65536), static_cast<FT_Fixed>((cosine * shear - sine) * 65536),
                         static_cast<FT_Fixed>(sine * 65536), static_cast<FT_Fixed>((sine * shear + cosine) * 65536)};
        FT_Set_Transform(face, &matrix, nullptr);
        bool loaded = FT_Load_Glyph(face, index, flags) == 0;
        FT_Set_Transform(face, nullptr, nullptr);
        // A simulated bold: the outline thickened by a 24th of the em, as the engine's glyphs are.
        if (loaded && spec.emboldened && face->glyph->format == FT_GLYPH_FORMAT_OUTLINE) {
            const FT_Pos strength = static_cast<FT_Pos>(Clamped(spec.pixelHeight)) * 64 / 24;
            loaded = FT_Outline_Embolden(&face->glyph->outline, strength) == 0;
        }
        return loaded ? face : nullptr;
    }

public:
    Glyph Render(const FontSpec& spec, char32_t character, int angle = 0) {
        Glyph glyph;
        FaceRole role = FaceRole::LatinRegular;
        FT_UInt index = 0;
        FT_Face face = Load(spec, character, angle, FT_LOAD_TARGET_NORMAL, &role, &index);
        if (!face || FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0) return glyph;
        const FT_GlyphSlot slot = face->glyph;
        glyph.advance = static_cast<int>((slot->advance.x + 32) >> 6);
        glyph.left = slot->bitmap_left;
        glyph.top = slot->bitmap_top;
        const FT_Bitmap& bitmap = slot->bitmap;
        if (bitmap.pixel_mode == FT_PIXEL_MODE_GRAY && bitmap.buffer) {
            glyph.width = static_cast<int>(bitmap.width);
            glyph.rows = static_cast<int>(bitmap.rows);
            glyph.coverage.resize(static_cast<size_t>(glyph.width) * static_cast<size_t>(glyph.rows));
            for (int row = 0; row < glyph.rows; ++row) {
                const uint8_t* source = bitmap.buffer + static_cast<ptrdiff_t>(row) * bitmap.pitch;
                std::copy(source, source + glyph.width, glyph.coverage.begin() + static_cast<ptrdiff_t>(row) * glyph.width);
            }
        }
        // A realised face advances by its line advance, as the engine places its glyphs.
        if (spec.face) glyph.advance = static_cast<int>((LineAdvance(role, index, Clamped(spec.pixelHeight)) + 32) >> 6);
        return glyph;
    }

    // Whether the character is drawn from the linked face: a realised face that links lacks it and
    // the Japanese face has it.
    bool FromLinkedFace(const FontSpec& spec, char32_t character) {
        if (!spec.face || !spec.linked) return false;
        FT_UInt index = 0;
        FaceRole role = *spec.face;
        return FaceFor(spec, character, &index, &role) && role != *spec.face;
    }

    // The glyph's outline under the angle, in 26.6 pixels (y up) from its pen position.
    const FT_Outline* Outline(const FontSpec& spec, char32_t character, int angle) {
        FT_Face face = Load(spec, character, angle, FT_LOAD_NO_BITMAP);
        if (!face || face->glyph->format != FT_GLYPH_FORMAT_OUTLINE) return nullptr;
        return &face->glyph->outline;
    }

    int EmForCell(int cellHeight) {
        FT_Face face = LatinFace(false);
        if (!face || face->height <= 0) return cellHeight;
        const long line = face->ascender - face->descender;
        return std::max(1, static_cast<int>((static_cast<long long>(cellHeight) * face->units_per_EM + line / 2) / line));
    }

private:
    FT_Library library_ = nullptr;
    std::array<FT_Face, kFaceRoleCount> faces_{};
    std::array<bool, kFaceRoleCount> tried_{};
    std::map<GlyphKey, Glyph> glyphs_;
    size_t cachedBytes_ = 0;
};

// The code points of UTF-16 text; an unpaired surrogate stands for the replacement character.
template <typename F>
void ForEachCodePoint(std::u16string_view text, F&& f) {
    for (size_t at = 0; at < text.size(); ++at) {
        const char16_t unit = text[at];
        if (unit >= 0xD800 && unit <= 0xDBFF && at + 1 < text.size() && text[at + 1] >= 0xDC00 &&
            text[at + 1] <= 0xDFFF) {
            f(0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) + (text[at + 1] - 0xDC00));
            ++at;
        } else if (unit >= 0xD800 && unit <= 0xDFFF) {
            f(kReplacement);
        } else {
            f(static_cast<char32_t>(unit));
        }
    }
}

// The screen position of a point (u along the line, v down from its top) of a line turned by angle
// about (x, y).
struct Turn {
    double x, y, cosine, sine;
    Turn(int originX, int originY, int angle)
        : x(originX), y(originY), cosine(std::cos(angle * M_PI / 1800.0)), sine(std::sin(angle * M_PI / 1800.0)) {}
    double X(double u, double v) const { return x + u * cosine + v * sine; }
    double Y(double u, double v) const { return y - u * sine + v * cosine; }
};

class SinkAdapter {
public:
    SinkAdapter(OutlineSink& sink, double originX, double originY) : sink_(sink), x_(originX), y_(originY) {}
    static int MoveTo(const FT_Vector* to, void* user) {
        auto* self = static_cast<SinkAdapter*>(user);
        if (self->open_) self->sink_.Close();
        self->open_ = true;
        self->last_ = *to;
        self->sink_.Move(self->X(to), self->Y(to));
        return 0;
    }
    static int LineTo(const FT_Vector* to, void* user) {
        auto* self = static_cast<SinkAdapter*>(user);
        self->last_ = *to;
        self->sink_.Line(self->X(to), self->Y(to));
        return 0;
    }
    static int ConicTo(const FT_Vector* control, const FT_Vector* to, void* user) {
        auto* self = static_cast<SinkAdapter*>(user);
        // The quadratic curve as a cubic one: control points two thirds toward the conic's.
        const double x0 = self->X(&self->last_), y0 = self->Y(&self->last_);
        const double cx = self->X(control), cy = self->Y(control), x = self->X(to), y = self->Y(to);
        self->sink_.Cubic(x0 + 2.0 / 3 * (cx - x0), y0 + 2.0 / 3 * (cy - y0), x + 2.0 / 3 * (cx - x), y + 2.0 / 3 * (cy - y),
                          x, y);
        self->last_ = *to;
        return 0;
    }
    static int CubicTo(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user) {
        auto* self = static_cast<SinkAdapter*>(user);
        self->sink_.Cubic(self->X(c1), self->Y(c1), self->X(c2), self->Y(c2), self->X(to), self->Y(to));
        self->last_ = *to;
        return 0;
    }
    void Finish() {
        if (open_) sink_.Close();
        open_ = false;
    }

private:
    double X(const FT_Vector* v) const { return x_ + v->x / 64.0; }
    double Y(const FT_Vector* v) const { return y_ - v->y / 64.0; }
    OutlineSink& sink_;
    double x_, y_;
    FT_Vector last_{};
    bool open_ = false;
};

}  // namespace

int EmHeightForCell(int cellHeight) {
    FaceSet& faces = FaceSet::Instance();
    std::lock_guard<std::mutex> guard(faces.lock);
    return faces.EmForCell(cellHeight);
}

CharBox BoxOf(const FontSpec& spec, char32_t character) {
    FaceSet& faces = FaceSet::Instance();
    std::lock_guard<std::mutex> guard(faces.lock);
    const Glyph& glyph = faces.GlyphOf(spec, character);
    if (glyph.width == 0) return {0, 0, glyph.advance};
    return {glyph.left, glyph.width, glyph.advance - glyph.left - glyph.width};
}

void DrawTurnedLine(const FontSpec& spec, std::u16string_view text, int x, int y, int angle,
                    const std::function<void(int px, int py, uint8_t coverage)>& plot) {
    if (angle % 3600 == 0) return DrawLine(spec, text, x, y, plot);
    FaceSet& faces = FaceSet::Instance();
    std::lock_guard<std::mutex> guard(faces.lock);
    const int ascent = faces.MetricsOf(spec).ascent;
    const Turn turn(x, y, angle);
    double pen = 0;
    ForEachCodePoint(text, [&](char32_t character) {
        const Glyph glyph = faces.Render(spec, character, angle);
        const int advance = faces.AdvanceOf(spec, character);
        const long long left = std::llround(turn.X(pen, ascent)) + glyph.left;
        const long long top = std::llround(turn.Y(pen, ascent)) - glyph.top;
        for (int row = 0; row < glyph.rows; ++row) {
            for (int column = 0; column < glyph.width; ++column) {
                const uint8_t coverage = glyph.coverage[static_cast<size_t>(row * glyph.width + column)];
                if (coverage != 0 && std::llabs(left + column) < (1LL << 30) && std::llabs(top + row) < (1LL << 30)) {
                    plot(static_cast<int>(left + column), static_cast<int>(top + row), coverage);
                }
            }
        }
        pen += advance;
    });
}

void OutlineTurnedLine(const FontSpec& spec, std::u16string_view text, int x, int y, int angle, OutlineSink& sink) {
    FaceSet& faces = FaceSet::Instance();
    std::lock_guard<std::mutex> guard(faces.lock);
    const int ascent = faces.MetricsOf(spec).ascent;
    const Turn turn(x, y, angle);
    double pen = 0;
    ForEachCodePoint(text, [&](char32_t character) {
        const int advance = faces.AdvanceOf(spec, character);
        if (const FT_Outline* outline = faces.Outline(spec, character, angle)) {
            DecomposeOutline(*outline, turn.X(pen, ascent), turn.Y(pen, ascent), sink);
        }
        pen += advance;
    });
}
std::mutex& FaceLock() { return FaceSet::Instance().lock; }

FT_Face OpenedFace(FaceRole role) { return FaceSet::Instance().FaceOf(role); }

void DecomposeOutline(const FT_Outline& outline, double originX, double originY, OutlineSink& sink) {
    SinkAdapter adapter(sink, originX, originY);
    const FT_Outline_Funcs funcs{&SinkAdapter::MoveTo, &SinkAdapter::LineTo, &SinkAdapter::ConicTo, &SinkAdapter::CubicTo,
                                 0, 0};
    FT_Outline_Decompose(const_cast<FT_Outline*>(&outline), &funcs, &adapter);
    adapter.Finish();
}

bool Available() {
    FaceSet& faces = FaceSet::Instance();
    std::lock_guard<std::mutex> guard(faces.lock);
    return faces.Ready();
}

LineMetrics Metrics(const FontSpec& spec) {
    FaceSet& faces = FaceSet::Instance();
    std::lock_guard<std::mutex> guard(faces.lock);
    return faces.MetricsOf(spec);
}

int TextWidth(const FontSpec& spec, std::u16string_view text) {
    FaceSet& faces = FaceSet::Instance();
    std::lock_guard<std::mutex> guard(faces.lock);
    long long width = 0;
    ForEachCodePoint(text, [&](char32_t character) { width += faces.AdvanceOf(spec, character); });
    return static_cast<int>(std::min<long long>(width, 1 << 28));
}

std::vector<FaceRun> FaceRunsOf(const FontSpec& spec, std::u16string_view text) {
    FaceSet& faces = FaceSet::Instance();
    std::lock_guard<std::mutex> guard(faces.lock);
    std::vector<FaceRun> runs;
    size_t at = 0;
    ForEachCodePoint(text, [&](char32_t character) {
        // The code point's units: two for a whole surrogate pair.
        const size_t units = character >= 0x10000 ? 2 : 1;
        const bool linked = faces.FromLinkedFace(spec, character);
        if (runs.empty() || runs.back().linked != linked) runs.push_back({at, 0, linked});
        runs.back().length += units;
        at += units;
    });
    return runs;
}

void DrawLine(const FontSpec& spec, std::u16string_view text, int x, int y,
              const std::function<void(int px, int py, uint8_t coverage)>& plot) {
    FaceSet& faces = FaceSet::Instance();
    std::lock_guard<std::mutex> guard(faces.lock);
    const int baseline = y + faces.MetricsOf(spec).ascent;
    long long pen = x;
    ForEachCodePoint(text, [&](char32_t character) {
        const Glyph& glyph = faces.GlyphOf(spec, character);
        const long long left = pen + glyph.left;
        const int top = baseline - glyph.top;
        for (int row = 0; row < glyph.rows; ++row) {
            for (int column = 0; column < glyph.width; ++column) {
                const uint8_t coverage = glyph.coverage[static_cast<size_t>(row * glyph.width + column)];
                if (coverage != 0 && left + column > -(1LL << 30) && left + column < (1LL << 30)) {
                    plot(static_cast<int>(left + column), top + row, coverage);
                }
            }
        }
        pen += glyph.advance;
    });
}

}  // namespace tavl::platform::fonts
