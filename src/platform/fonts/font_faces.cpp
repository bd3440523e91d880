// The faces through FreeType: one library and its faces for the whole process, and a cache of the
// glyphs rendered (bounded: it starts afresh when full).
#include "fonts/font_faces.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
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
constexpr int kMaxPixelHeight = 256;
constexpr size_t kMaxCachedGlyphs = 8192;
constexpr char32_t kReplacement = 0xFFFD;

struct Glyph {
    int advance = 0;  // pixels
    int left = 0;     // bitmap's left edge from the pen position
    int top = 0;      // bitmap's top row above the baseline
    int width = 0;
    int rows = 0;
    std::vector<uint8_t> coverage;  // width * rows, row by row
};

using GlyphKey = std::tuple<int, bool, char32_t>;

class FaceSet {
public:
    static FaceSet& Instance() {
        static FaceSet* faces = new FaceSet;  // outlives every static destructor
        return *faces;
    }

    std::mutex lock;

    bool Ready() const { return latin_ != nullptr; }

    LineMetrics MetricsOf(const FontSpec& spec) {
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
        const GlyphKey key{spec.pixelHeight, spec.bold, character};
        if (auto found = glyphs_.find(key); found != glyphs_.end()) return found->second;
        if (glyphs_.size() >= kMaxCachedGlyphs) glyphs_.clear();
        return glyphs_.emplace(key, Render(spec, character)).first->second;
    }

private:
    FaceSet() {
        if (FT_Init_FreeType(&library_) != 0) {
            library_ = nullptr;
            return;
        }
        latin_ = Open(FaceRole::LatinRegular);
        latinBold_ = Open(FaceRole::LatinBold);
        japanese_ = Open(FaceRole::Japanese);
    }

    FT_Face Open(FaceRole role) {
        const std::string path = FindFaceFile(role);
        FT_Face face = nullptr;
        if (path.empty() || FT_New_Face(library_, path.c_str(), 0, &face) != 0) return nullptr;
        return face;
    }

    FT_Face LatinFace(bool bold) const { return bold && latinBold_ ? latinBold_ : latin_; }

public:
    FT_Face FaceOf(FaceRole role) const {
        switch (role) {
            case FaceRole::LatinRegular: return latin_;
            case FaceRole::LatinBold: return LatinFace(true);
            case FaceRole::Japanese: return japanese_;
        }
        return nullptr;
    }

private:

    static FT_Face Sized(FT_Face face, const FontSpec& spec) {
        if (!face) return nullptr;
        const int pixels = std::clamp(spec.pixelHeight, kMinPixelHeight, kMaxPixelHeight);
        return FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixels)) == 0 ? face : nullptr;
    }

    // The face that has the character: the Latin one, else the Japanese one, else the Latin one's
    // missing-glyph box.
    FT_Face FaceFor(const FontSpec& spec, char32_t character, FT_UInt* index) {
        for (FT_Face face : {LatinFace(spec.bold), japanese_}) {
            if (!face) continue;
            *index = FT_Get_Char_Index(face, character);
            if (*index != 0) return face;
        }
        *index = 0;
        return LatinFace(spec.bold);
    }

    Glyph Render(const FontSpec& spec, char32_t character) {
        Glyph glyph;
        FT_UInt index = 0;
        FT_Face face = Sized(FaceFor(spec, character, &index), spec);
        if (!face || FT_Load_Glyph(face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_NORMAL) != 0) return glyph;
        const FT_GlyphSlot slot = face->glyph;
        glyph.advance = static_cast<int>((slot->advance.x + 32) >> 6);
        glyph.left = slot->bitmap_left;
        glyph.top = slot->bitmap_top;
        const FT_Bitmap& bitmap = slot->bitmap;
        if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY || !bitmap.buffer) return glyph;
        glyph.width = static_cast<int>(bitmap.width);
        glyph.rows = static_cast<int>(bitmap.rows);
        glyph.coverage.resize(static_cast<size_t>(glyph.width) * static_cast<size_t>(glyph.rows));
        for (int row = 0; row < glyph.rows; ++row) {
            const uint8_t* source = bitmap.buffer + static_cast<ptrdiff_t>(row) * bitmap.pitch;
            std::copy(source, source + glyph.width, glyph.coverage.begin() + static_cast<ptrdiff_t>(row) * glyph.width);
        }
        return glyph;
    }

    FT_Library library_ = nullptr;
    FT_Face latin_ = nullptr;
    FT_Face latinBold_ = nullptr;
    FT_Face japanese_ = nullptr;
    std::map<GlyphKey, Glyph> glyphs_;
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

}  // namespace

std::mutex& FaceLock() { return FaceSet::Instance().lock; }

FT_Face OpenedFace(FaceRole role) { return FaceSet::Instance().FaceOf(role); }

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
    ForEachCodePoint(text, [&](char32_t character) { width += faces.GlyphOf(spec, character).advance; });
    return static_cast<int>(std::min<long long>(width, 1 << 28));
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
