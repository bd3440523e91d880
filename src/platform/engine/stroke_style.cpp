// The pen of a stroke in device units, read from a driver call's line attributes.
#include "engine/stroke_style.h"

#include <algorithm>
#include <cmath>

#include "engine/gdi_engine_common.h"

namespace tavl::platform {
namespace {

// The most entries of a style array the engine follows, and the most repeats of a pattern.
constexpr ULONG kMaxStyleEntries = 64;
constexpr double kMaxDashes = 1 << 20;
// The widest line: far beyond any page, so that the outline's coordinates stay finite.
constexpr double kMaxWidth = 1.0e7;

// The transform's scale of a geometric line's lengths (1 without a transform).
double ScaleOf(XFORMOBJ* transform) {
    XFORML m{};
    if (!transform || XFORMOBJ_iGetXform(transform, &m) == DDI_ERROR) return 1;
    const double scale = (std::fabs(double{m.eM11}) + std::fabs(double{m.eM22})) / 2;
    return std::isfinite(scale) ? scale : 1;
}

}  // namespace

double PathLength(PATHOBJ* path) {
    double length = 0;
    POINTFIX last{};
    PATHOBJ_vEnumStart(path);
    PATHDATA data{};
    bool more = true;
    while (more) {
        more = PATHOBJ_bEnum(path, &data) != FALSE;
        for (ULONG i = 0; i < data.count; ++i) {
            if (i > 0 || !(data.flags & PD_BEGINSUBPATH)) {
                length += std::hypot(double(data.pptfx[i].x) - last.x, double(data.pptfx[i].y) - last.y) / kFixUnit;
            }
            last = data.pptfx[i];
        }
    }
    return length;
}

std::optional<StrokeStyle> ReadStrokeStyle(const LINEATTRS& line, XFORMOBJ* transform, double styleUnit,
                                           double pathLength) {
    StrokeStyle style;
    const bool geometric = line.fl & LA_GEOMETRIC;
    const double scale = geometric ? ScaleOf(transform) : 1;
    if (geometric) {
        const double width = double{line.elWidth.e} * scale;
        style.width = std::isfinite(width) && width >= 1 ? std::min(width, kMaxWidth) : 1;
        style.cap = line.iEndCap == ENDCAP_SQUARE ? LineCap::Square
                    : line.iEndCap == ENDCAP_BUTT ? LineCap::Flat
                                                  : LineCap::Round;
        style.join = line.iJoin == JOIN_BEVEL ? LineJoin::Bevel
                     : line.iJoin == JOIN_MITER ? LineJoin::Miter
                                                : LineJoin::Round;
    }
    if (std::isfinite(line.eMiterLimit) && line.eMiterLimit >= 1) style.miterLimit = line.eMiterLimit;
    if (!(line.fl & (LA_STYLED | LA_GEOMETRIC)) || line.cstyle == 0 || !line.pstyle) return style;
    if (line.cstyle > kMaxStyleEntries) return std::nullopt;
    std::vector<double> entries;
    double period = 0;
    for (ULONG i = 0; i < line.cstyle; ++i) {
        const double entry = geometric ? double{line.pstyle[i].e} * scale : double(line.pstyle[i].l) * styleUnit;
        if (!std::isfinite(entry) || entry < 0) return std::nullopt;
        entries.push_back(entry);
        period += entry;
    }
    // A pattern shorter than a dot cannot be seen (and would cost a dash per fraction of a dot).
    if (!(period >= 1) || pathLength / period > kMaxDashes) return style;
    // An odd count swaps dashes and gaps on every repeat: the pattern is the entries twice.
    if (entries.size() % 2) entries.insert(entries.end(), entries.begin(), entries.end());
    if (line.fl & LA_STARTGAP) {
        // The first entry is a gap: the pattern starts at its second entry, and the line at that gap.
        style.dashes.assign(entries.begin() + 1, entries.end());
        style.dashes.push_back(entries.front());
        double whole = 0;
        for (const double entry : entries) whole += entry;
        style.dashOffset = whole - entries.front();
    } else {
        style.dashes = std::move(entries);
    }
    return style;
}

}  // namespace tavl::platform
