// Drawing on a printer context: each call takes the pen, brush, position and clip as they are when
// it is made and is recorded for the page; played back, its record draws through the engine's
// calls, which reach the driver's hooks.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <type_traits>
#include <variant>

#include "gdi/gdi_objects.h"
#include "gdi/gdi_pens.h"
#include "platform/base/kernel32.h"
#include "printing/page_paint.h"
#include "printing/printer_dc.h"

namespace tavl::platform::printing {
namespace {

// Turns shape, bitmap, path and clip calls on a printer context into page records, and replays a
// record on an engine surface. Shape calls go through RecordShape, which offers the figure to an
// open path first and otherwise snapshots the drawing state; RecordPageCall then appends the
// record if a page is open. Steps gathered between PrinterBeginPath and PrinterEndPath wait in the
// device context until RecordPath uses them up as one shape. On playback PlayPageRecord picks the
// function for the record's type, which shifts its coordinates by the surface origin and builds
// temporary engine objects for the call.
constexpr FIX kFix = 16;  // 28.4 fixed point
// Upper limit of 65536 points for a polygon, a Bézier call or a converted path. RecordPath counts
// the points after its lines have become curves, so a path of lines reaches the limit with about a
// third as many steps.
constexpr size_t kMaxPoints = 1 << 16;

// A shape with the pen and brush selected into a printer context when the call is made, and the
// context's clip; false for another HDC.
bool ShapeOf(HDC dc, ShapeRecord& shape, POINT& position) {
    PrinterDc* printer = FindPrinterDc(dc);
    GdiTable& table = GdiTable::Instance();
    auto guard = table.Lock();
    DeviceContext* context = table.FindContext(dc);
    if (!context || !printer) return false;
    // A missing pen and a PS_NULL pen both leave stroke false, which callers take as no outline
    // rather than as an error.
    if (const GdiPen* pen = table.FindAs<GdiPen>(context->pen); pen && pen->style != PS_NULL) {
        shape.stroke = true;
        shape.penWidth = pen->width;
        shape.penBrush = RecordedPenBrush(*pen, *context);
        // Kind and style share one word here; MakeLine separates them again with the PS_ masks, so
        // the two must not overlap in their bits.
        shape.penStyle = pen->kind | static_cast<uint32_t>(pen->style);
        shape.penDashes = pen->dashes;
    }
    shape.rop2 = static_cast<uint32_t>(context->rop2);
    shape.winding = context->polyFillMode == WINDING;
    if (const GdiBrush* brush = table.FindAs<GdiBrush>(context->brush)) {
        // A brush that yields no recorded form leaves fill false, so the shape keeps its outline
        // and simply has no interior.
        if (std::optional<PageBrush> recorded = RecordedBrush(*brush, *context)) {
            shape.fill = true;
            shape.brush = std::move(*recorded);
        }
    }
    shape.colours = ColourManagementOf(*printer);
    position = context->position;
    // The clip is copied into the record, so later clip changes on the context affect only the
    // calls made after them.
    shape.clip = {printer->clipped, printer->clip};
    return true;
}

// Whether the figure of a shape is closed: each by its own entry where they differ, else all alike.
bool FigureClosed(const ShapeRecord& shape, size_t figure) {
    // An empty figuresClosed means the single closed flag speaks for the whole shape. When the
    // list is filled, closed is false in the shapes RecordPath makes, and an index beyond the list
    // counts as open.
    if (shape.figuresClosed.empty()) return shape.closed;
    return figure < shape.figuresClosed.size() && shape.figuresClosed[figure] != 0;
}

void MoveTo(HDC dc, int x, int y) {
    GdiTable& table = GdiTable::Instance();
    auto guard = table.Lock();
    if (DeviceContext* context = table.FindContext(dc)) context->position = {x, y};
}

// Engine objects of one playback, freed when it ends.
struct Objects {
    BRUSHOBJ* pen = nullptr;
    BRUSHOBJ* brush = nullptr;
    CLIPOBJ* clip = nullptr;
    PATHOBJ* path = nullptr;
    // Runs on every return from a Play function, so those can leave early at any step without
    // freeing anything themselves. The objects must therefore not be used after the playback call
    // that made them.
    ~Objects() {
        engine::DeleteBrush(pen);
        engine::DeleteBrush(brush);
        engine::DeleteClip(clip);
        if (path) EngDeletePath(path);
    }
};

// A path of the shape's points moved to the surface, figure by figure: lines, or Bézier curves of
// three points each.
PATHOBJ* PathOf(const ShapeRecord& shape, POINTL origin) {
    const std::vector<POINTL>& points = shape.points;
    if (points.size() < 2) return nullptr;
    PATHOBJ* path = EngCreatePath();
    if (!path) return nullptr;
    // Moves a point to the surface and scales it to sixteenths: x 100 with origin 20 becomes 80 *
    // 16 = 1280.
    auto fix = [&](POINTL p) { return POINTFIX{(p.x - origin.x) * kFix, (p.y - origin.y) * kFix}; };
    bool built = true;
    size_t start = 0;
    for (size_t figure = 0; figure <= shape.figureStarts.size() && built; ++figure) {
        const size_t end = figure < shape.figureStarts.size() ? shape.figureStarts[figure] : points.size();
        // Each figure needs at least one point and must end inside the array. Starts that repeat,
        // run backwards or pass the end are refused here, before they are used as indexes.
        if (end <= start || end > points.size()) {
            built = false;
            break;
        }
        std::vector<POINTFIX> rest;
        for (size_t i = start + 1; i < end; ++i) rest.push_back(fix(points[i]));
        const auto count = static_cast<ULONG>(rest.size());
        // The first point of a figure is its start, and only the rest goes to the line or curve
        // call. For curves that rest must be a multiple of three, which the recording functions
        // arrange.
        built = PATHOBJ_bMoveTo(path, fix(points[start])) &&
                (count == 0 || (shape.curves ? PATHOBJ_bPolyBezierTo(path, rest.data(), count)
                                             : PATHOBJ_bPolyLineTo(path, rest.data(), count)));
        if (built && FigureClosed(shape, figure)) built = PATHOBJ_bCloseFigure(path);
        start = end;
    }
    // A half-built path is never handed on: it is deleted here, and the caller sees only null.
    if (!built) {
        EngDeletePath(path);
        return nullptr;
    }
    return path;
}

// The line attributes of a shape's pen as the engine hands them to the driver, with the style array
// they point to.
struct ShapeLine {
    LINEATTRS line{};
    std::vector<FLOAT_LONG> style;
};
// Rebuilds a GdiPen from the recorded fields so that IsGeometricPen and PenDashes can judge it
// without the original pen, which may no longer exist at playback.
void MakeLine(const ShapeRecord& shape, ShapeLine& out) {
    GdiPen pen;
    pen.style = static_cast<int>(shape.penStyle & PS_STYLE_MASK);
    pen.width = shape.penWidth;
    pen.kind = shape.penStyle & (PS_TYPE_MASK | PS_ENDCAP_MASK | PS_JOIN_MASK);
    pen.dashes = shape.penDashes;
    LINEATTRS& line = out.line;
    const bool geometric = IsGeometricPen(pen);
    for (const uint32_t dash : PenDashes(pen)) {
        FLOAT_LONG entry{};
        // The entry is a union: geometric lines use its float member and cosmetic lines its
        // integer member, so the choice must agree with the line type set below. The integer is
        // capped at INT32_MAX because the recorded dash is unsigned.
        if (geometric) entry.e = static_cast<FLOATL>(dash);
        else entry.l = static_cast<LONG>(std::min<uint32_t>(dash, INT32_MAX));
        out.style.push_back(entry);
    }
    if (geometric) {
        line.fl = LA_GEOMETRIC;
        line.elWidth.e = static_cast<FLOATL>(shape.penWidth);
        const DWORD join = pen.kind & PS_JOIN_MASK, cap = pen.kind & PS_ENDCAP_MASK;
        // Bevel and miter are matched by name and any other join becomes round; the end caps below
        // fall back to round in the same way.
        line.iJoin = join == PS_JOIN_BEVEL ? JOIN_BEVEL : join == PS_JOIN_MITER ? JOIN_MITER : JOIN_ROUND;
        line.iEndCap = cap == PS_ENDCAP_SQUARE ? ENDCAP_SQUARE : cap == PS_ENDCAP_FLAT ? ENDCAP_BUTT : ENDCAP_ROUND;
    } else {
        // A cosmetic line is always one unit wide here, whatever width the pen recorded.
        line.elWidth.l = 1;
        // Alternate dots are the driver's own style; any other cosmetic style is styled by its array.
        if (pen.style == PS_ALTERNATE) {
            line.fl = LA_ALTERNATE;
            out.style.clear();
        } else if (!out.style.empty()) {
            line.fl = LA_STYLED;
        }
    }
    // Taken only after the style array has its final contents: growing the vector later could move
    // its storage, and the alternate style has just emptied it. A solid line ends up with a count
    // of 0 and a null pointer.
    line.cstyle = static_cast<ULONG>(out.style.size());
    line.pstyle = out.style.empty() ? nullptr : out.style.data();
    line.eMiterLimit = 10.0f;
}

FLONG FillModeOf(const ShapeRecord& shape) { return shape.winding ? FP_WINDINGMODE : FP_ALTERNATEMODE; }

// What adding a figure to a context's path came to: no path was open (the shape draws), the figure
// was added, or the path had no room for it (ERROR_NOT_ENOUGH_MEMORY; the call fails).
enum class PathAddition { NotOpen, Added, Full };

// Between BeginPath and EndPath a shape adds its figure to the context's path instead of drawing.
PathAddition AddToOpenPath(HDC dc, const std::vector<POINTL>& points, bool curves, bool closed) {
    GdiTable& table = GdiTable::Instance();
    auto guard = table.Lock();
    DeviceContext* context = table.FindContext(dc);
    if (!context || !context->pathOpen || points.empty()) return PathAddition::NotOpen;
    // Counts the steps before any is added, so that a figure goes in whole or not at all. The 13
    // points of a closed ellipse need 1 start, 12 / 3 = 4 curves and 1 close, 6 steps in all; a
    // closed rectangle needs 4 + 1 = 5.
    const size_t steps = (curves ? 1 + (points.size() - 1) / 3 : points.size()) + (closed ? 1 : 0);
    if (!context->PathHasRoom(steps)) return PathAddition::Full;
    context->path.push_back({0, {double(points[0].x), 0, 0}, {double(points[0].y), 0, 0}});
    if (curves) {
        for (size_t i = 1; i + 2 < points.size(); i += 3) {
            context->path.push_back({2,
                                     {double(points[i].x), double(points[i + 1].x), double(points[i + 2].x)},
                                     {double(points[i].y), double(points[i + 1].y), double(points[i + 2].y)}});
        }
    } else {
        for (size_t i = 1; i < points.size(); ++i) {
            context->path.push_back({1, {double(points[i].x), 0, 0}, {double(points[i].y), 0, 0}});
        }
    }
    if (closed) context->path.push_back({3, {}, {}});
    return PathAddition::Added;
}

// A line from the current position added to an open path, continuing the figure that ends there.
PathAddition AddLineToOpenPath(HDC dc, POINT from, int x, int y) {
    GdiTable& table = GdiTable::Instance();
    auto guard = table.Lock();
    DeviceContext* context = table.FindContext(dc);
    if (!context || !context->pathOpen) return PathAddition::NotOpen;
    // Asks for the worst case, a new start plus the line, even when the line turns out to continue
    // the last figure.
    if (!context->PathHasRoom(2)) return PathAddition::Full;
    const std::vector<DeviceContext::PathStep>& path = context->path;
    // The line continues the last figure if that is not closed and ends exactly at the current
    // position. A curve step keeps its end point at index 2, other steps at index 0. Comparing
    // exactly is sound for whole coordinates, since a double holds every int. After a close a new
    // start is needed, or the line would join the closed figure.
    const bool continues = !path.empty() && path.back().kind != 3 &&
                           path.back().x[path.back().kind == 2 ? 2 : 0] == from.x &&
                           path.back().y[path.back().kind == 2 ? 2 : 0] == from.y;
    if (!continues) context->path.push_back({0, {double(from.x), 0, 0}, {double(from.y), 0, 0}});
    context->path.push_back({1, {double(x), 0, 0}, {double(y), 0, 0}});
    return PathAddition::Added;
}

// Common end of the shape calls. With no figureStarts it tries the open path first, and a path
// that took the figure ends the call with nothing recorded on the page. A list of figureStarts
// skips that step, because PrinterPolyPolygon has already offered its polygons one by one.
BOOL RecordShape(HDC dc, std::vector<POINTL> points, bool curves, bool closed, bool fill = true,
                 std::vector<uint32_t> figureStarts = {}) {
    if (figureStarts.empty()) {
        const PathAddition added = AddToOpenPath(dc, points, curves, closed);
        if (added != PathAddition::NotOpen) return added == PathAddition::Added;
    }
    ShapeRecord shape;
    POINT position{};
    if (!ShapeOf(dc, shape, position)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    shape.points = std::move(points);
    shape.figureStarts = std::move(figureStarts);
    shape.curves = curves;
    shape.closed = closed;
    // The call can only take the brush away: open figures such as polylines pass false, while true
    // still leaves the interior empty if the context has no usable brush.
    shape.fill = shape.fill && fill;
    return RecordPageCall(dc, std::move(shape));
}

// The four Bézier curves of an ellipse in the rectangle.
std::vector<POINTL> EllipsePoints(int left, int top, int right, int bottom) {
    const double cx = (left + right) / 2.0, cy = (top + bottom) / 2.0;
    const double rx = (right - left) / 2.0, ry = (bottom - top) / 2.0;
    // The distance of a control point from the end of its quarter, as a share of the radius, which
    // makes a Bézier curve follow a quarter ellipse closely.
    constexpr double k = 0.5522847498;
    auto p = [](double x, double y) { return POINTL{static_cast<LONG>(std::lround(x)), static_cast<LONG>(std::lround(y))}; };
    return {p(cx + rx, cy),          p(cx + rx, cy + k * ry), p(cx + k * rx, cy + ry), p(cx, cy + ry),
            p(cx - k * rx, cy + ry), p(cx - rx, cy + k * ry), p(cx - rx, cy),          p(cx - rx, cy - k * ry),
            p(cx - k * rx, cy - ry), p(cx, cy - ry),          p(cx + k * rx, cy - ry), p(cx + rx, cy - k * ry),
            p(cx + rx, cy)};
}

// A 24-bit engine bitmap of the pixels (0x00RRGGBB rows, top-down), freed with the call.
struct EngineImage {
    HSURF handle = nullptr;
    SURFOBJ* object = nullptr;
    EngineImage(const std::vector<uint32_t>& pixels, LONG width, LONG height) {
        // Rows are padded to a multiple of four bytes: a width of 5 takes 15 bytes, and (15 + 3) &
        // ~3 gives 16.
        handle = reinterpret_cast<HSURF>(EngCreateBitmap(SIZEL{width, height}, (width * 3 + 3) & ~3, BMF_24BPP, BMF_TOPDOWN, nullptr));
        object = handle ? EngLockSurface(handle) : nullptr;
        if (!object) return;
        for (LONG y = 0; y < height; ++y) {
            // Steps by the surface's own lDelta rather than the width computed above, so the rows
            // land where the engine placed them.
            auto* row = static_cast<uint8_t*>(object->pvScan0) + y * object->lDelta;
            for (LONG x = 0; x < width; ++x) {
                const uint32_t pixel = pixels[static_cast<size_t>(y) * width + x];
                // The low byte of the pixel is blue, and a 24-bit bitmap stores blue, green, red
                // in that order.
                row[3 * x] = static_cast<uint8_t>(pixel);
                row[3 * x + 1] = static_cast<uint8_t>(pixel >> 8);
                row[3 * x + 2] = static_cast<uint8_t>(pixel >> 16);
            }
        }
    }
    // The lock is given back before the surface is deleted; the handle may exist without a lock if
    // locking failed.
    ~EngineImage() {
        if (object) EngUnlockSurface(object);
        if (handle) EngDeleteSurface(handle);
    }
};

constexpr DWORD kPatCopy = 0x00F00021u;
constexpr DWORD kBlackness = 0x00000042u;
constexpr DWORD kWhiteness = 0x00FF0062u;

// Both sides must be positive and within the side limit, and the product is formed in 64 bits so
// that it cannot overflow before it is compared. Callers rely on this before they size pixel
// buffers.
bool ValidSize(LONG width, LONG height) {
    return width > 0 && height > 0 && width <= kMaxBitmapSide && height <= kMaxBitmapSide &&
           int64_t{width} * height <= kMaxBitmapPixels;
}

}  // namespace

// Without a clip it succeeds and leaves made null, which means unclipped drawing. A clip with no
// rectangles is a different thing: nothing can show, so it returns false, and the Play functions
// then count the record as played without drawing.
bool MakeClip(const PageClip& clip, POINTL origin, CLIPOBJ*& made) {
    if (!clip.clipped) return true;
    if (clip.rects.empty()) return false;
    std::vector<RECTL> moved;
    for (const RECTL& r : clip.rects) moved.push_back(MovedToSurface(r, origin));
    made = engine::CreateClip(moved.data(), static_cast<ULONG>(moved.size()));
    return made != nullptr;
}

bool PlayShape(const ShapeRecord& shape, SURFOBJ* surface, POINTL origin) {
    Objects objects;
    if (!MakeClip(shape.clip, origin, objects.clip)) return true;
    objects.path = PathOf(shape, origin);
    if (!objects.path) return false;
    // The brush origin is shifted like the points, so a pattern stays aligned with the page even
    // when the surface shows only a part of it.
    POINTL brushOrigin{-origin.x, -origin.y};
    // An open shape is not filled, even if it carries a brush, unless it came from a combined
    // stroke and fill.
    const bool fills = shape.fill && (shape.closed || shape.strokeAndFill);
    if (fills) objects.brush = MakeEngineBrush(shape.brush, surface, shape.colours);
    if (shape.stroke) objects.pen = MakeEngineBrush(shape.penBrush, surface, shape.colours);
    if ((fills && !objects.brush) || (shape.stroke && !objects.pen)) return false;
    const MIX fillMix = ShapeMix(shape.rop2, shape.brush), strokeMix = ShapeMix(shape.rop2, shape.penBrush);
    // The single engine call is used only if both pen and brush are present. With a null pen or no
    // brush, a combined record falls through to the separate fill or stroke below.
    if (shape.strokeAndFill && shape.stroke && shape.fill) {
        ShapeLine line;
        MakeLine(shape, line);
        return engine::DrawStrokeAndFillPath(surface, objects.path, objects.clip, nullptr, objects.pen, &line.line,
                                             objects.brush, &brushOrigin, fillMix, FillModeOf(shape)) != FALSE;
    }
    bool drawn = true;
    // The fill comes before the stroke, so that the outline lies on top of the interior.
    if (fills) {
        drawn = engine::DrawFillPath(surface, objects.path, objects.clip, objects.brush, &brushOrigin, fillMix,
                                     FillModeOf(shape));
    }
    if (shape.stroke) {
        ShapeLine line;
        MakeLine(shape, line);
        // The engine call stands left of the && so that the outline is still drawn when the fill
        // has failed; the result is true only if both worked.
        drawn = engine::DrawStrokePath(surface, objects.path, objects.clip, nullptr, objects.pen, &brushOrigin,
                                       &line.line, strokeMix) && drawn;
    }
    return drawn;
}

bool PlayImage(const ImageRecord& image, SURFOBJ* surface, POINTL origin) {
    Objects objects;
    if (!MakeClip(image.clip, origin, objects.clip)) return true;
    // The pixel count must match the size exactly, because EngineImage indexes the pixels by width
    // and height without a check of its own.
    if (!ValidSize(image.width, image.height) ||
        image.pixels.size() != static_cast<size_t>(image.width) * static_cast<size_t>(image.height)) {
        return false;
    }
    EngineImage bitmap(image.pixels, image.width, image.height);
    if (!bitmap.object) return false;
    RECTL moved = MovedToSurface(image.target, origin);
    RECTL whole{0, 0, image.width, image.height};
    const bool unstretched =
        moved.right - moved.left == image.width && moved.bottom - moved.top == image.height;
    // A Copy record whose target differs in size from the image cannot use a plain copy and falls
    // through to the stretching call at the end.
    if (image.operation == ImageOperation::Copy && unstretched) {
        POINTL from{0, 0};
        return engine::DrawCopyBits(surface, bitmap.object, objects.clip, nullptr, &moved, &from) != FALSE;
    }
    if (image.operation == ImageOperation::StretchRop) {
        objects.brush = engine::CreateSolidBrush(surface, image.brushColour);
        // The engine takes two operations, one in each byte. Both get the same one, as no mask is
        // passed: 0x88 becomes 0x8888.
        const ROP4 rop4 = (image.rop3 & 0xFF) | ((image.rop3 & 0xFF) << 8);
        return engine::DrawStretchBltROP(surface, bitmap.object, objects.clip, nullptr, &moved, &whole, COLORONCOLOR,
                                         objects.brush, rop4) != FALSE;
    }
    return engine::DrawStretchBlt(surface, bitmap.object, objects.clip, nullptr, &moved, &whole, COLORONCOLOR) != FALSE;
}

bool PlayFill(const FillRecord& fill, SURFOBJ* surface, POINTL origin) {
    Objects objects;
    if (!MakeClip(fill.clip, origin, objects.clip)) return true;
    objects.brush = engine::CreateSolidBrush(surface, fill.colour);
    RECTL moved = MovedToSurface(fill.rect, origin);
    POINTL brushOrigin{-origin.x, -origin.y};
    // 0xF0 is the pattern copy, given in both bytes, so the call needs neither a source nor a mask
    // and simply lays down the brush.
    return engine::DrawBitBlt(surface, nullptr, nullptr, objects.clip, nullptr, &moved, nullptr, nullptr, objects.brush,
                              &brushOrigin, 0xF0F0) != FALSE;
}

bool PlayPageRecord(const PageRecord& record, SURFOBJ* surface, POINTL origin) {
    // The last branch takes whatever type was not named before it, so a new kind of record needs
    // its own branch ahead of it, or it would be passed to PlayText.
    return std::visit(
        [&](const auto& call) {
            using Call = std::decay_t<decltype(call)>;
            if constexpr (std::is_same_v<Call, ShapeRecord>) return PlayShape(call, surface, origin);
            else if constexpr (std::is_same_v<Call, ImageRecord>) return PlayImage(call, surface, origin);
            else if constexpr (std::is_same_v<Call, FillRecord>) return PlayFill(call, surface, origin);
            else if constexpr (std::is_same_v<Call, BlitRecord>) return PlayBlit(call, surface, origin);
            else return PlayText(call, surface, origin);
        },
        record);
}

// The operation byte is a truth table in which bit 1 of the index is the source. Shifting by 2
// sets each result with the source beside the one without it; any difference means the source
// matters. 0xCC gives 0x33 after the mask, so it reads the source, while 0xF0 gives 0 and does
// not.
bool RopReadsSource(uint32_t rop3) { return (((rop3 >> 2) ^ rop3) & 0x33) != 0; }

namespace {

// The same test for the pattern, which is bit 2 of the index and so needs a shift of 4: 0xF0 gives
// 0x0F and reads the pattern, 0xCC gives 0 and does not.
bool RopReadsPattern(uint32_t rop3) { return (((rop3 >> 4) ^ rop3) & 0x0F) != 0; }

}  // namespace

BlitOperation BlitOperationOf(uint32_t rop3, bool stretched) {
    // 0xCC is the plain source copy. Every other operation needs the call that carries a raster
    // operation, whether or not the size changes.
    if ((rop3 & 0xFF) != 0xCC) return BlitOperation::StretchBltRop;
    return stretched ? BlitOperation::StretchBlt : BlitOperation::CopyBits;
}

ImageOperation ImageOperationOf(uint32_t rop3, bool stretched) {
    if ((rop3 & 0xFF) != 0xCC) return ImageOperation::StretchRop;
    return stretched ? ImageOperation::Stretch : ImageOperation::Copy;
}

// Takes over the pixels and records them with the current clip. The brush matters only if the
// operation reads the pattern: a solid one is kept as a colour in the image record, any other
// sends the picture through RecordPageBitmap instead.
BOOL RecordPageImage(HDC dc, std::vector<uint32_t> pixels, LONG width, LONG height, RECTL target,
                     ImageOperation operation, uint32_t rop3) {
    PrinterDc* context = FindPrinterDc(dc);
    if (!context) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    ImageRecord image{width, height, std::move(pixels), target, {context->clipped, context->clip}};
    image.operation = operation;
    image.rop3 = rop3 & 0xFF;
    if (operation == ImageOperation::StretchRop && RopReadsPattern(image.rop3)) {
        // A hatch or pattern reaches the driver whole, as the brush of a block transfer.
        const std::optional<PageBrush> brush = SelectedBrush(dc);
        if (brush && brush->kind != PageBrush::Kind::Solid) {
            return RecordPageBitmap(dc, PackPixels(image.pixels.data(), width, height), {0, 0, width, height}, target,
                                    BlitOperation::StretchBltRop, image.rop3);
        }
        // Without a brush the pattern part of the operation counts as white.
        image.brushColour = brush ? brush->colour : 0xFFFFFF;
    }
    return RecordPageCall(dc, std::move(image));
}

// Gives the two failures different errors: an HDC that is no printer context is an invalid handle,
// a printer context between pages an invalid parameter.
BOOL PageIsOpen(HDC dc) {
    PrinterDc* context = FindPrinterDc(dc);
    if (!context) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (!context->pageOpen) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return TRUE;
}

BOOL RecordPageCall(HDC dc, PageRecord call) {
    if (!PageIsOpen(dc)) return FALSE;
    // The lookup is used without a test because PageIsOpen has just found the same context.
    FindPrinterDc(dc)->page.push_back(std::move(call));
    return TRUE;
}

// The position is read before anything moves, then the line is offered to an open path. The
// position moves on unless the path was full, and it does so with a null pen too, when nothing is
// recorded.
BOOL PrinterLineTo(HDC dc, int x, int y) {
    ShapeRecord shape;
    POINT position{};
    if (!ShapeOf(dc, shape, position)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    const PathAddition added = AddLineToOpenPath(dc, position, x, y);
    if (added == PathAddition::Full) return FALSE;
    MoveTo(dc, x, y);
    if (added == PathAddition::Added) return TRUE;
    if (!shape.stroke) return TRUE;
    return RecordShape(dc, {POINTL{position.x, position.y}, POINTL{x, y}}, false, false, false);
}

BOOL PrinterRectangle(HDC dc, int left, int top, int right, int bottom) {
    // Corners may come in any order. Given 10, 20, 5, 8, the rectangle becomes 5 to 10 by 8 to 20,
    // and the outline runs from 5 to 9 and from 8 to 19.
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
    // Right and bottom are excluded: the outline runs on the last dots inside.
    return RecordShape(dc, {{left, top}, {right - 1, top}, {right - 1, bottom - 1}, {left, bottom - 1}}, false, true);
}

BOOL PrinterBitBlt(HDC target, int x, int y, int width, int height, HDC source, int sourceX, int sourceY,
                   DWORD operation) {
    PrinterDc* context = FindPrinterDc(target);
    if (!context) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // A zero side is a successful call that draws nothing; a negative or too large side fails.
    if (!ValidSize(width, height)) return width == 0 || height == 0 ? TRUE : FALSE;
    const RECTL rect{x, y, x + width, y + height};
    // The operation byte sits in bits 16 to 23 of the code: 0x00F00021 gives 0xF0.
    const uint32_t rop3 = (operation >> 16) & 0xFF;
    // A fill in the solid brush, black or white is a fill record; any other operation without the
    // source a pattern fill with its own operation and brush. One that mixes the source, or any
    // while colours are managed, keeps the source and its operation for the driver's blit.
    const std::optional<PageBrush> brush = SelectedBrush(target);
    if ((operation == kPatCopy || operation == kBlackness || operation == kWhiteness) && !context->icmOn &&
        (!brush || brush->kind == PageBrush::Kind::Solid)) {
        // A pattern copy without a brush has nothing to paint and succeeds. This must come before
        // the colour is chosen, since brush is read there for a pattern copy; black and white do
        // not need it.
        if (operation == kPatCopy && !brush) return TRUE;
        const ULONG colour = operation == kBlackness ? 0 : operation == kWhiteness ? 0xFFFFFF : brush->colour;
        return RecordPageCall(target, FillRecord{rect, colour, {context->clipped, context->clip}});
    }
    if (!RopReadsSource(rop3)) return PrinterPatBlt(target, x, y, width, height, operation, nullptr);
    if (rop3 != 0xCC || context->icmOn) {
        return PrinterSourceBlt(target, x, y, width, height, source, sourceX, sourceY, operation);
    }
    // The source is a memory context: its pixels are taken now, clipped to its bitmap (white outside).
    std::vector<uint32_t> pixels(static_cast<size_t>(width) * height, 0xFFFFFF);
    const BOOL read = WithSurface(source, [&](DeviceContext&, GdiBitmap& bitmap) -> BOOL {
        for (int row = 0; row < height; ++row) {
            for (int column = 0; column < width; ++column) {
                const int sx = sourceX + column, sy = sourceY + row;
                if (bitmap.Contains(sx, sy)) pixels[static_cast<size_t>(row) * width + column] = bitmap.Row(sy)[sx];
            }
        }
        return TRUE;
    });
    if (!read) return FALSE;
    return RecordPageImage(target, std::move(pixels), width, height, rect, ImageOperation::Copy);
}

BOOL PrinterStretchBlt(HDC target, int x, int y, int width, int height, HDC source, int sourceX, int sourceY,
                       int sourceWidth, int sourceHeight, DWORD operation) {
    if (!FindPrinterDc(target)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    const uint32_t rop3 = (operation >> 16) & 0xFF;
    // Without the source there is nothing to stretch, so the source arguments are dropped and the
    // call becomes a plain fill of the target rectangle.
    if (!RopReadsSource(rop3)) return PrinterBitBlt(target, x, y, width, height, nullptr, 0, 0, operation);
    // Negative sizes are refused here rather than taken as a mirrored picture.
    if (width < 0 || height < 0 || sourceWidth < 0 || sourceHeight < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (!ValidSize(width, height) || !ValidSize(sourceWidth, sourceHeight)) {
        return width == 0 || height == 0 || sourceWidth == 0 || sourceHeight == 0 ? TRUE : FALSE;
    }
    // The far edges are added in 64 bits and checked before they are narrowed: x 2147483640 with
    // width 10 gives 2147483650, beyond INT32_MAX, and is refused.
    const int64_t right = int64_t{x} + width, bottom = int64_t{y} + height;
    if (right > INT32_MAX || bottom > INT32_MAX) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // Holds the source at its own size. The stretching is left to playback, where the engine call
    // gets both rectangles.
    std::vector<uint32_t> pixels(static_cast<size_t>(sourceWidth) * sourceHeight, 0xFFFFFF);
    const BOOL read = WithSurface(source, [&](DeviceContext&, GdiBitmap& bitmap) -> BOOL {
        for (int row = 0; row < sourceHeight; ++row) {
            for (int column = 0; column < sourceWidth; ++column) {
                const int sx = sourceX + column, sy = sourceY + row;
                if (bitmap.Contains(sx, sy)) pixels[static_cast<size_t>(row) * sourceWidth + column] = bitmap.Row(sy)[sx];
            }
        }
        return TRUE;
    });
    if (!read) return FALSE;
    const RECTL rect{x, y, static_cast<LONG>(right), static_cast<LONG>(bottom)};
    const bool stretched = sourceWidth != width || sourceHeight != height;
    // With colour management the picture is recorded as a bitmap blit that keeps its operation;
    // otherwise it becomes an image record. Both choose copy, stretch or raster operation by the
    // same rule.
    if (ManagesColours(target)) {
        return RecordPageBitmap(target, PackPixels(pixels.data(), sourceWidth, sourceHeight),
                                {0, 0, sourceWidth, sourceHeight}, rect, BlitOperationOf(rop3, stretched), rop3);
    }
    return RecordPageImage(target, std::move(pixels), sourceWidth, sourceHeight, rect,
                           ImageOperationOf(rop3, stretched), rop3);
}

BOOL PrinterBeginPath(HDC dc) {
    if (!FindPrinterDc(dc)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    GdiTable& table = GdiTable::Instance();
    auto guard = table.Lock();
    DeviceContext* context = table.FindContext(dc);
    if (!context) return FALSE;
    // Beginning again throws away any path gathered so far, whether still open or already ended.
    context->path.clear();
    context->pathOpen = true;
    return TRUE;
}

BOOL PrinterEndPath(HDC dc) {
    GdiTable& table = GdiTable::Instance();
    auto guard = table.Lock();
    DeviceContext* context = FindPrinterDc(dc) ? table.FindContext(dc) : nullptr;
    if (!context || !context->pathOpen) return FALSE;
    // Only closes the path to new figures. Its steps stay in the context until a stroke or fill
    // call takes them or a new path begins.
    context->pathOpen = false;
    return TRUE;
}

namespace {

// What a path call draws of the path: its stroke and fill in one call, its stroke or its fill.
enum class PathUse { StrokeAndFill, Stroke, Fill };

// Records the context's path as one shape drawn by the use: its figures' lines as straight Bézier
// curves, so that one shape holds them all, a figure of its start point alone left out; every
// figure closed for a fill, each as the path left it for a stroke alone. The path is used up.
BOOL RecordPath(HDC dc, PathUse use) {
    ShapeRecord shape;
    POINT position{};
    if (!ShapeOf(dc, shape, position)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    std::vector<DeviceContext::PathStep> steps;
    {
        GdiTable& table = GdiTable::Instance();
        auto guard = table.Lock();
        DeviceContext* context = table.FindContext(dc);
        if (!context || context->pathOpen || context->path.empty()) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
        // The steps leave the context under the lock, so the path is gone from here on, even if a
        // later check fails or there is nothing to draw.
        steps.swap(context->path);
    }
    auto point = [](double x, double y) { return POINTL{static_cast<LONG>(std::lround(x)), static_cast<LONG>(std::lround(y))}; };
    std::vector<uint8_t> closedFigures;
    for (const DeviceContext::PathStep& step : steps) {
        if (step.kind == 0) {
            // The first figure adds no entry, as its start is always 0, while closedFigures gets
            // one entry for every figure. It is therefore one longer than figureStarts and can be
            // indexed by figure in the second pass.
            if (!shape.points.empty()) shape.figureStarts.push_back(static_cast<uint32_t>(shape.points.size()));
            shape.points.push_back(point(step.x[0], step.y[0]));
            closedFigures.push_back(0);
        } else if (step.kind == 1 && !shape.points.empty()) {
            // The last point is copied before the insert, which may move the vector's storage. A
            // line becomes a curve with its control points on its ends: from (0, 0) to (10, 0)
            // adds (0, 0), (10, 0), (10, 0).
            const POINTL from = shape.points.back(), to = point(step.x[0], step.y[0]);
            shape.points.insert(shape.points.end(), {from, to, to});
        } else if (step.kind == 2 && !shape.points.empty()) {
            for (int i = 0; i < 3; ++i) shape.points.push_back(point(step.x[i], step.y[i]));
        } else if (step.kind == 3 && !closedFigures.empty()) {
            closedFigures.back() = 1;
        }
        if (shape.points.size() > kMaxPoints) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
    }
    // A figure of its start point alone draws nothing.
    std::vector<POINTL> kept;
    std::vector<uint32_t> starts;
    std::vector<uint8_t> keptClosed;
    size_t start = 0;
    for (size_t figure = 0; figure <= shape.figureStarts.size(); ++figure) {
        const size_t end = figure < shape.figureStarts.size() ? shape.figureStarts[figure] : shape.points.size();
        // A start is one point and each line or curve adds three, so a figure that draws something
        // has at least 4.
        if (end - start >= 4) {
            // The starts are counted in the kept points, as figures left out shift those after
            // them. The first kept figure again adds no entry.
            if (!kept.empty()) starts.push_back(static_cast<uint32_t>(kept.size()));
            kept.insert(kept.end(), shape.points.begin() + static_cast<ptrdiff_t>(start),
                        shape.points.begin() + static_cast<ptrdiff_t>(end));
            keptClosed.push_back(use == PathUse::Stroke ? closedFigures[figure] : 1);
        }
        start = end;
    }
    if (kept.empty()) return TRUE;
    shape.points = std::move(kept);
    shape.figureStarts = std::move(starts);
    shape.curves = true;
    // All figures closed sets the common flag and none closed leaves it false; neither needs a
    // list. Only a mixture stores figuresClosed, which FigureClosed then reads figure by figure.
    shape.closed = std::all_of(keptClosed.begin(), keptClosed.end(), [](uint8_t closed) { return closed != 0; });
    const bool mixed = std::any_of(keptClosed.begin(), keptClosed.end(), [](uint8_t closed) { return closed != 0; });
    if (!shape.closed && mixed) shape.figuresClosed = std::move(keptClosed);
    shape.strokeAndFill = use == PathUse::StrokeAndFill;
    // The part that was not asked for is switched off, even though the context has a pen or brush
    // for it.
    if (use == PathUse::Stroke) shape.fill = false;
    if (use == PathUse::Fill) shape.stroke = false;
    if (!shape.stroke && !shape.fill) return TRUE;  // a null pen or brush draws nothing
    return RecordPageCall(dc, std::move(shape));
}

}  // namespace

BOOL PrinterStrokeAndFillPath(HDC dc) { return RecordPath(dc, PathUse::StrokeAndFill); }

BOOL PrinterPathCall(HDC dc, PathCall call) {
    return RecordPath(dc, call == PathCall::Stroke ? PathUse::Stroke : PathUse::Fill);
}

BOOL PrinterPolyPolygon(HDC dc, const POINT* points, const std::vector<int>& counts) {
    std::vector<POINTL> path;
    std::vector<uint32_t> starts;
    for (const int count : counts) {
        // Notes where each polygon after the first begins, before its points are added. Polygons
        // of 3 and 4 points give starts {3} and a path of 7 points.
        if (!path.empty()) starts.push_back(static_cast<uint32_t>(path.size()));
        std::vector<POINTL> polygon;
        // The points pointer runs on through all polygons, so the array must hold as many points
        // as the counts add up to.
        for (int i = 0; i < count; ++i, ++points) polygon.push_back({points->x, points->y});
        // Between BeginPath and EndPath each polygon adds a closed figure.
        const PathAddition added = AddToOpenPath(dc, polygon, false, true);
        if (added == PathAddition::Full) return FALSE;
        if (added == PathAddition::Added) continue;
        path.insert(path.end(), polygon.begin(), polygon.end());
    }
    // Empty when an open path took every polygon, or when there were no points at all; either way
    // nothing is left to record.
    if (path.empty()) return TRUE;
    return RecordShape(dc, std::move(path), false, true, true, std::move(starts));
}

BOOL PrinterPolyline(HDC dc, const POINT* points, int count) {
    std::vector<POINTL> path;
    for (int i = 0; i < count; ++i) path.push_back({points[i].x, points[i].y});
    // The figure is neither closed nor filled, so only the pen draws it. This call neither reads
    // nor moves the current position.
    return RecordShape(dc, std::move(path), false, false, false);
}

// The curve points must be a start followed by three for each Bézier curve, since they are
// recorded as curves after rounding to whole units.
BOOL PrinterArc(HDC dc, const std::vector<CurvePoint>& curve) {
    std::vector<POINTL> points;
    for (const CurvePoint& p : curve) points.push_back({static_cast<LONG>(std::lround(p.x)), static_cast<LONG>(std::lround(p.y))});
    return RecordShape(dc, std::move(points), true, false, false);
}

BOOL PrinterPolygon(HDC dc, const POINT* points, int count) {
    // The size is compared only after counts below 2 are refused, so a negative count never
    // reaches the unsigned cast.
    if (!points || count < 2 || static_cast<size_t>(count) > kMaxPoints) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::vector<POINTL> path;
    for (int i = 0; i < count; ++i) path.push_back({points[i].x, points[i].y});
    return RecordShape(dc, std::move(path), false, true);
}

int PrinterIntersectClipRect(HDC dc, int left, int top, int right, int bottom) {
    PrinterDc* context = FindPrinterDc(dc);
    if (!context) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    const RECTL rect{left, top, right, bottom};
    // Without a clip the rectangle itself becomes the clip; the loop below then cuts it to itself,
    // which still drops it if it is empty.
    if (!context->clipped) context->clip = {rect};
    // Each of the clip's rectangles is cut to the rectangle; those left empty go.
    std::vector<RECTL> narrowed;
    for (const RECTL& r : context->clip) {
        // The overlap takes the larger left and top and the smaller right and bottom: 0, 0, 100,
        // 100 cut to 50, 50, 200, 200 leaves 50, 50, 100, 100.
        const RECTL cut{std::max(r.left, rect.left), std::max(r.top, rect.top), std::min(r.right, rect.right),
                        std::min(r.bottom, rect.bottom)};
        if (cut.left < cut.right && cut.top < cut.bottom) narrowed.push_back(cut);
    }
    context->clip = std::move(narrowed);
    // Stays set even when no rectangle is left: a clip that is set but empty hides everything,
    // while an unset one hides nothing.
    context->clipped = true;
    return context->clip.empty() ? NULLREGION : context->clip.size() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

int PrinterExtSelectClipRgn(HDC dc, HANDLE region, int mode) {
    PrinterDc* context = FindPrinterDc(dc);
    if (!context) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    // The modes are consecutive numbers from RGN_AND to RGN_COPY, so a range check is enough. A
    // null region has a meaning only for RGN_COPY.
    if (mode < RGN_AND || mode > RGN_COPY || (!region && mode != RGN_COPY)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    if (!region) {  // the null region removes the clip
        context->clip.clear();
        context->clipped = false;
        return SIMPLEREGION;
    }
    // A copy of the region's rectangles makes the clip: the region may change or go afterwards.
    std::vector<RECT> rects;
    if (!RegionRects(region, rects)) return 0;
    if (mode != RGN_COPY) {
        // The current clip, or the whole printable area when there is none.
        std::vector<RECT> current;
        if (context->clipped) {
            for (const RECTL& r : context->clip) current.push_back({r.left, r.top, r.right, r.bottom});
        } else {
            // Combining needs a starting area, and an unclipped context has no rectangles to give,
            // so the device's printable size stands in for them.
            const GDIINFO& info = context->host->GdiInfo();
            current.push_back({0, 0, static_cast<LONG>(info.ulHorzRes), static_cast<LONG>(info.ulVertRes)});
        }
        std::vector<RECT> combined;
        if (!CombineRegionRects(current, rects, mode, combined)) {
            SetLastError(ERROR_NOT_ENOUGH_MEMORY);
            return 0;
        }
        rects.swap(combined);
    }
    // The old clip is replaced only here, after the region was read and combined, so a failed call
    // leaves it unchanged.
    context->clip.clear();
    for (const RECT& r : rects) context->clip.push_back({r.left, r.top, r.right, r.bottom});
    context->clipped = true;
    return RegionKind(rects);
}

}  // namespace tavl::platform::printing

using namespace tavl::platform::printing;

extern "C" {

WINAPI_EXPORT BOOL Ellipse(HDC dc, int left, int top, int right, int bottom) {
    // Right and bottom are excluded as for a rectangle, so the curve is fitted to the last dots
    // inside.
    return RecordShape(dc, EllipsePoints(left, top, right - 1, bottom - 1), true, true);
}

WINAPI_EXPORT BOOL PolyBezier(HDC dc, const POINT* points, DWORD count) {
    // One start point plus three for each curve: 4, 7 or 10 points pass, 5 or 6 do not. Testing
    // for fewer than 4 first also keeps count - 1 from wrapping around at zero.
    if (!points || count < 4 || (count - 1) % 3 != 0 || count > kMaxPoints) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::vector<POINTL> path;
    for (DWORD i = 0; i < count; ++i) path.push_back({points[i].x, points[i].y});
    return RecordShape(dc, std::move(path), true, false, false);
}

}  // extern "C"
