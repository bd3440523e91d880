// The Bézier curves of an elliptical arc: Arc draws them, or adds them to a path, on every device
// context alike.
#pragma once

#include <vector>

#include "gdi/gdi_objects.h"

namespace tavl::platform {

struct CurvePoint {
    double x;
    double y;
};

// The arc of Arc's box (its sides in either order; right and bottom excluded, so that the ellipse
// runs through the box's last dots inside, as Ellipse's does), counter-clockwise on the page (y
// down) from where the radial from the centre through start meets the ellipse to where the radial
// through end meets it; the whole ellipse when start and end are the same point or lie on the same
// radial. Its first point and three points for each curve (a quarter of the ellipse at most, four at
// most). Empty for a box without width or height. Coordinates are held to +-2^20 first.
std::vector<CurvePoint> ArcCurve(int left, int top, int right, int bottom, POINT start, POINT end);

}  // namespace tavl::platform
