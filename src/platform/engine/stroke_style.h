// The pen of a stroke in device units (width, ends, joins, miter limit, dashes), read from a driver
// call's line attributes in one place for every road on which the engine strokes.
#pragma once

#include <optional>
#include <vector>

#include "platform/engine/winddi.h"
#include "platform/engine/winddi_path.h"

namespace tavl::platform {

enum class LineCap { Flat, Square, Round };
enum class LineJoin { Miter, Bevel, Round };

struct StrokeStyle {
    double width = 1;  // device units, at least 1
    LineCap cap = LineCap::Flat;
    LineJoin join = LineJoin::Miter;
    double miterLimit = 10;  // the most miter length (inner to outer corner) per width; a longer miter is bevelled
    // Dash and gap lengths in device units, an even count starting with a dash; empty: solid.
    std::vector<double> dashes;
    double dashOffset = 0;  // how far into the pattern the line starts
};

// The length of the path's lines and control polygons in device units (at least the length of its
// curves).
double PathLength(PATHOBJ* path);

// The stroke the line attributes ask for through the transform's scale, on a device whose cosmetic
// style unit is styleUnit dots, along a path of pathLength; nullopt for style entries the engine
// refuses (more than 64, negative or not finite). A pattern shorter than a dot, or one that would
// repeat more than a million times along the path, is drawn solid.
std::optional<StrokeStyle> ReadStrokeStyle(const LINEATTRS& line, XFORMOBJ* transform, double styleUnit,
                                           double pathLength);

}  // namespace tavl::platform
