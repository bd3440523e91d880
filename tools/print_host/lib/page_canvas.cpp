// The page canvas over the engine host's drawing calls.
#include "page_canvas.h"

#include "platform/engine/engine_host_control.h"

namespace tavl::printhost {
namespace {

// Draws page content on an engine surface that may show only part of the page. Callers give page
// dots, and the drawing calls subtract origin_, so the page point at the origin lands on the
// surface's corner. Font, brushes and clip are kept between calls as engine objects owned here,
// released when replaced or in the destructor. Paths, strings and translations live for a single
// call.
constexpr FIX kFix = 16;  // 28.4 fixed point
// The low byte is the foreground mix and the high byte the background mix; both simply overwrite.
constexpr MIX kCopyPen = R2_COPYPEN | (R2_COPYPEN << 8);

// An image's translation into the surface's format; null for a 24-bit image.
class Translation {
public:
    // Palette images need their indices turned into the surface's colours. The object must outlive
    // the drawing call that uses it, which a local in Image and ImageRop ensures.
    Translation(const FixtureImage& image, ULONG format)
        : object_(image.Palette().empty() ? nullptr
                                          : engine::CreateTranslation(image.Palette().data(),
                                                                      static_cast<ULONG>(image.Palette().size()), format)) {}
    ~Translation() { engine::DeleteTranslation(object_); }
    Translation(const Translation&) = delete;
    Translation& operator=(const Translation&) = delete;
    XLATEOBJ* get() const { return object_; }

private:
    XLATEOBJ* object_;
};

}  // namespace

// Brush patterns are anchored to the page, not the surface: with origin 0, 100 the brush origin is
// 0, -100, so hatches meet when a page is drawn in several pieces. The black brush gives fills a
// colour before any brush is set.
PageCanvas::PageCanvas(SURFOBJ* surface, POINTL origin)
    : surface_(surface), origin_(origin), brushOrigin_{-origin.x, -origin.y} {
    SolidBrush(0);
}

PageCanvas::~PageCanvas() {
    engine::DeleteBrush(brush_);
    engine::DeleteBrush(penBrush_);
    engine::DeleteClip(clip_);
    engine::DeleteTextFont(font_);
}

void PageCanvas::SetFont(const TextFont& font) {
    textFont_ = font;
    engine::DeleteTextFont(font_);
    // Font() makes the new font when text is next drawn. Without this reset it would return the
    // deleted one.
    font_ = nullptr;
}

FONTOBJ* PageCanvas::Font() {
    if (!font_) {
        // The angle is passed in tenths of a degree, so 45 becomes 450. If creation fails, font_
        // stays null and the next text tries again.
        font_ = engine::CreateTextFont({textFont_.face, textFont_.size, textFont_.angle * 10, textFont_.bold,
                                        textFont_.italic, textFont_.underline, textFont_.strikeOut});
    }
    return font_;
}

// Takes over the string and deletes it whether or not it was drawn. It uses font_ directly, so
// Font() must have run before, as it does in Text and GlyphText to build the string.
bool PageCanvas::DrawString(STROBJ* string) {
    if (!string) return false;
    const BOOL drawn = engine::DrawText(surface_, string, font_, clip_, nullptr, PenBrush(), nullptr, &brushOrigin_, kCopyPen);
    engine::DeleteTextString(string);
    return drawn == TRUE;
}

bool PageCanvas::Text(LONG x, LONG y, const std::u16string& text) {
    FONTOBJ* font = Font();
    return font && DrawString(engine::CreateTextString(font, text, {x - origin_.x, y - origin_.y}));
}

bool PageCanvas::GlyphText(LONG x, LONG y, const std::u16string& text) {
    FONTOBJ* font = Font();
    if (!font) return false;
    const std::u16string indices = engine::GlyphIndicesOf(font, text);
    return DrawString(engine::CreateGlyphIndexString(font, indices, {x - origin_.x, y - origin_.y}));
}

void PageCanvas::SolidBrush(ULONG colour) {
    engine::DeleteBrush(brush_);
    brush_ = engine::CreateSolidBrush(surface_, colour);
}

void PageCanvas::HatchBrush(ULONG hatch, ULONG foreground, ULONG background) {
    engine::DeleteBrush(brush_);
    brush_ = engine::CreateHatchBrush(surface_, hatch, foreground, background);
}

bool PageCanvas::PatternBrush(const FixtureImage& image) {
    if (!image.get()) return false;
    // The new brush is made before the old one is deleted, so a failure leaves the previous brush
    // in use.
    BRUSHOBJ* made = engine::CreatePatternBrush(surface_, image.get(), image.Palette().data(),
                                                static_cast<ULONG>(image.Palette().size()));
    if (!made) return false;
    engine::DeleteBrush(brush_);
    brush_ = made;
    return true;
}

void PageCanvas::Clip(const std::vector<RECTL>& rects) {
    engine::DeleteClip(clip_);
    // A null clip means unclipped drawing. The reset also keeps the deleted clip from being used
    // when rects is empty.
    clip_ = nullptr;
    if (rects.empty()) return;
    std::vector<RECTL> moved;
    for (const RECTL& r : rects) moved.push_back(ToSurface(r));
    clip_ = engine::CreateClip(moved.data(), static_cast<ULONG>(moved.size()));
}

RECTL PageCanvas::ToSurface(RECTL page) const {
    return {page.left - origin_.x, page.top - origin_.y, page.right - origin_.x, page.bottom - origin_.y};
}

BRUSHOBJ* PageCanvas::PenBrush() {
    // Rebuilt only when the colour changes; a new width or style keeps the same brush.
    if (!penBrush_ || penBrushColour_ != pen_.colour) {
        engine::DeleteBrush(penBrush_);
        penBrush_ = engine::CreateSolidBrush(surface_, pen_.colour);
        penBrushColour_ = pen_.colour;
    }
    return penBrush_;
}

bool PageCanvas::Blit(RECTL rect, uint8_t rop3) {
    RECTL target = ToSurface(rect);
    // A ROP4 holds one ROP3 for the foreground and one for the background. Both get the same one
    // here, so 0xF0 becomes 0xF0F0.
    const ROP4 rop4 = ROP4{rop3} | ROP4{rop3} << 8;
    return engine::DrawBitBlt(surface_, nullptr, nullptr, clip_, nullptr, &target, nullptr, nullptr, brush_,
                              &brushOrigin_, rop4);
}

bool PageCanvas::LineTo(LONG x1, LONG y1, LONG x2, LONG y2) {
    // Only the pen's colour reaches this call; width, caps, joins and style are not passed.
    return engine::DrawLineTo(surface_, clip_, PenBrush(), x1 - origin_.x, y1 - origin_.y, x2 - origin_.x,
                              y2 - origin_.y, R2_COPYPEN);
}

PATHOBJ* PageCanvas::PathOf(const std::vector<POINTL>& points, bool closed, bool curves) const {
    // The caller owns the returned path and must delete it. Curves need a start and three points
    // each, so 4 or 7 points fit and 5 do not.
    if (points.size() < 2 || (curves && (points.size() - 1) % 3 != 0)) return nullptr;
    PATHOBJ* path = EngCreatePath();
    if (!path) return nullptr;
    std::vector<POINTFIX> rest;
    for (size_t i = 1; i < points.size(); ++i) {
        // Page x 105 with origin 100 becomes 5 * 16 = 80. The script's coordinate limit of 1048576
        // becomes 16777216, far within a LONG.
        rest.push_back({(points[i].x - origin_.x) * kFix, (points[i].y - origin_.y) * kFix});
    }
    const POINTFIX start{(points[0].x - origin_.x) * kFix, (points[0].y - origin_.y) * kFix};
    const auto count = static_cast<ULONG>(rest.size());
    bool built = PATHOBJ_bMoveTo(path, start) &&
                 (curves ? PATHOBJ_bPolyBezierTo(path, rest.data(), count) : PATHOBJ_bPolyLineTo(path, rest.data(), count));
    if (built && closed) built = PATHOBJ_bCloseFigure(path);
    if (!built) {
        EngDeletePath(path);
        return nullptr;
    }
    return path;
}

// The result points into style, so the caller must keep that vector alive and unchanged until the
// drawing call returns. Width 0 gives a cosmetic line one unit wide, a positive width a geometric
// one.
LINEATTRS PageCanvas::LineAttributes(std::vector<FLOAT_LONG>& style) const {
    LINEATTRS line{};
    const bool geometric = pen_.width > 0;
    line.fl = geometric ? LA_GEOMETRIC : 0;
    line.iJoin = pen_.join;
    line.iEndCap = pen_.endCap;
    // The width and style unions are read as floats for geometric lines and as integers for
    // cosmetic ones, so the member written must match the flag.
    if (geometric) {
        line.elWidth.e = static_cast<FLOATL>(pen_.width);
    } else {
        line.elWidth.l = 1;
    }
    line.eMiterLimit = 10.0f;
    style.clear();
    for (LONG entry : pen_.style) {
        FLOAT_LONG value{};
        if (geometric) {
            value.e = static_cast<FLOATL>(entry);
        } else {
            value.l = entry;
        }
        style.push_back(value);
    }
    if (!style.empty()) {
        line.fl |= LA_STYLED;
        line.cstyle = static_cast<ULONG>(style.size());
        // Taken only once the vector is full, since growing it could move the entries.
        line.pstyle = style.data();
    }
    return line;
}

bool PageCanvas::Polyline(const std::vector<POINTL>& points, bool closed) {
    PATHOBJ* path = PathOf(points, closed, false);
    if (!path) return false;
    std::vector<FLOAT_LONG> style;
    LINEATTRS line = LineAttributes(style);
    const bool drawn = engine::DrawStrokePath(surface_, path, clip_, nullptr, PenBrush(), &brushOrigin_, &line, kCopyPen);
    EngDeletePath(path);
    return drawn;
}

bool PageCanvas::Polygon(const std::vector<POINTL>& points, bool winding, bool stroke) {
    // The path is closed so that a stroke also draws the edge from the last point back to the
    // first.
    PATHOBJ* path = PathOf(points, true, false);
    if (!path) return false;
    const FLONG options = winding ? FP_WINDINGMODE : FP_ALTERNATEMODE;
    bool drawn = false;
    if (stroke) {
        std::vector<FLOAT_LONG> style;
        LINEATTRS line = LineAttributes(style);
        drawn = engine::DrawStrokeAndFillPath(surface_, path, clip_, nullptr, PenBrush(), &line, brush_, &brushOrigin_,
                                              kCopyPen, options);
    } else {
        drawn = engine::DrawFillPath(surface_, path, clip_, brush_, &brushOrigin_, kCopyPen, options);
    }
    EngDeletePath(path);
    return drawn;
}

bool PageCanvas::Curves(const std::vector<POINTL>& points) {
    PATHOBJ* path = PathOf(points, false, true);
    if (!path) return false;
    std::vector<FLOAT_LONG> style;
    LINEATTRS line = LineAttributes(style);
    const bool drawn = engine::DrawStrokePath(surface_, path, clip_, nullptr, PenBrush(), &brushOrigin_, &line, kCopyPen);
    EngDeletePath(path);
    return drawn;
}

bool PageCanvas::Image(const FixtureImage& image, RECTL rect) {
    SURFOBJ* source = image.get();
    if (!source) return false;
    Translation translation(image, surface_->iBitmapFormat);
    RECTL target = ToSurface(rect);
    // The origin shift leaves the size alone, so page coordinates serve here. At equal size the
    // pixels are copied one to one; otherwise the whole image is stretched to the rectangle.
    const bool sameSize = rect.right - rect.left == source->sizlBitmap.cx && rect.bottom - rect.top == source->sizlBitmap.cy;
    if (sameSize) {
        POINTL from{0, 0};
        return engine::DrawCopyBits(surface_, source, clip_, translation.get(), &target, &from);
    }
    RECTL whole{0, 0, source->sizlBitmap.cx, source->sizlBitmap.cy};
    return engine::DrawStretchBlt(surface_, source, clip_, translation.get(), &target, &whole, COLORONCOLOR);
}

bool PageCanvas::ImageRop(const FixtureImage& image, RECTL rect, uint8_t rop3) {
    SURFOBJ* source = image.get();
    if (!source) return false;
    Translation translation(image, surface_->iBitmapFormat);
    RECTL target = ToSurface(rect);
    POINTL from{0, 0};
    // The brush goes along with the image below, since a ROP3 may combine source, brush and what
    // is already on the surface.
    const ROP4 rop4 = ROP4{rop3} | ROP4{rop3} << 8;
    const bool sameSize = rect.right - rect.left == source->sizlBitmap.cx && rect.bottom - rect.top == source->sizlBitmap.cy;
    if (!sameSize) {
        RECTL whole{0, 0, source->sizlBitmap.cx, source->sizlBitmap.cy};
        return engine::DrawStretchBltROP(surface_, source, clip_, translation.get(), &target, &whole, COLORONCOLOR, brush_,
                                         rop4);
    }
    return engine::DrawBitBlt(surface_, source, nullptr, clip_, translation.get(), &target, &from, nullptr, brush_,
                              &brushOrigin_, rop4);
}

}  // namespace tavl::printhost
