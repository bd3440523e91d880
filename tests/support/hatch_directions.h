// The directions of a hatch's lines in a box of a drawing, read from its inked dots: a hatch is told
// from another by the way its lines run, which its share of ink does not show (a "\" and a "/" ink
// alike).
#pragma once

#include <string>

namespace tavl::test {

// The six standard hatches (in the order of their HS_ numbers) as the directions their lines run:
// "-" across, "|" down, "\" down to the right, "/" up to the right.
inline const char* const kHatchLineDirections[] = {"-", "|", "\\", "/", "-|", "\\/"};

// The directions in which the inked dots of the box (left, top, size a side) run on: a direction is
// found when most inked dots have ink again `step` dots along it (step: two of the hatch's cells, so
// that a step across a line of one cell lands beside it). inked(x, y) says whether a dot is inked.
template <typename Inked>
std::string HatchLineDirections(Inked inked, int left, int top, int size, int step) {
    struct Direction {
        const char* name;
        int dx, dy;
    };
    const Direction directions[] = {{"-", step, 0}, {"|", 0, step}, {"\\", step, step}, {"/", step, -step}};
    std::string found;
    for (const Direction& direction : directions) {
        int dots = 0, onward = 0;
        for (int y = top + step; y < top + size - step; ++y) {
            for (int x = left; x < left + size - step; ++x) {
                if (!inked(x, y)) continue;
                ++dots;
                onward += inked(x + direction.dx, y + direction.dy);
            }
        }
        // One line's dots all run on along it; in a cross a line's crossing dots run on too.
        if (dots > 0 && onward * 5 >= dots * 2) found += direction.name;
    }
    return found;
}

}  // namespace tavl::test
