// The 16-colour drawing surface.
#include "picture_canvas.h"

#include <algorithm>
#include <cstdlib>

namespace tavl::pictures {

// Stores a picture as one Colour index per pixel, in rows from the top, and draws shapes into it
// with integer arithmetic. Every shape ends in Dot, which drops points outside the canvas and
// applies the greying, so shapes may run over the edges without checks of their own. There is no
// blending: the last write to a pixel wins. The palette turns the indices into real colours when a
// file is written, so its entries must stay in the order of the Colour enum.
const std::array<Rgb, 16> kPalette = {{
    {0xCC, 0x00, 0x33},  // Key
    {0x00, 0x00, 0x00},  // Black
    {0xFF, 0xFF, 0xFF},  // White
    {0xC0, 0xC0, 0xC0},  // LightGrey
    {0x80, 0x80, 0x80},  // DarkGrey
    {0xE0, 0x20, 0x20},  // Red
    {0x20, 0xA0, 0x30},  // Green
    {0x20, 0x50, 0xE0},  // Blue
    {0x00, 0xB0, 0xE0},  // Cyan
    {0xE0, 0x30, 0xB0},  // Magenta
    {0xF0, 0xD0, 0x00},  // Yellow
    {0xF0, 0x80, 0x10},  // Orange
    {0xB0, 0xD0, 0xF0},  // LightBlue
    {0xE8, 0xE8, 0xE8},  // PaleGrey
    {0x10, 0x20, 0x70},  // DarkBlue
    {0x80, 0x50, 0x20},  // Brown
}};

namespace {

// The 3 x 5 font: five rows of three bits (bit 2 the left column) per character.
struct Glyph {
    char character;
    uint8_t rows[5];
};
constexpr Glyph kFont[] = {
    {'0', {7, 5, 5, 5, 7}}, {'1', {2, 6, 2, 2, 7}}, {'2', {7, 1, 7, 4, 7}}, {'3', {7, 1, 3, 1, 7}},
    {'4', {5, 5, 7, 1, 1}}, {'5', {7, 4, 7, 1, 7}}, {'6', {7, 4, 7, 5, 7}}, {'7', {7, 1, 2, 2, 2}},
    {'8', {7, 5, 7, 5, 7}}, {'9', {7, 5, 7, 1, 7}}, {'A', {2, 5, 7, 5, 5}}, {'B', {6, 5, 6, 5, 6}},
    {'C', {3, 4, 4, 4, 3}}, {'D', {6, 5, 5, 5, 6}}, {'E', {7, 4, 6, 4, 7}}, {'F', {7, 4, 6, 4, 4}},
    {'G', {3, 4, 5, 5, 3}}, {'H', {5, 5, 7, 5, 5}}, {'I', {7, 2, 2, 2, 7}}, {'J', {1, 1, 1, 5, 2}},
    {'K', {5, 5, 6, 5, 5}}, {'L', {4, 4, 4, 4, 7}}, {'M', {5, 7, 7, 5, 5}}, {'N', {6, 5, 5, 5, 5}},
    {'O', {2, 5, 5, 5, 2}}, {'P', {6, 5, 6, 4, 4}}, {'Q', {2, 5, 5, 6, 3}}, {'R', {6, 5, 6, 5, 5}},
    {'S', {3, 4, 2, 1, 6}}, {'T', {7, 2, 2, 2, 2}}, {'U', {5, 5, 5, 5, 7}}, {'V', {5, 5, 5, 5, 2}},
    {'W', {5, 5, 7, 7, 5}}, {'X', {5, 5, 2, 5, 5}}, {'Y', {5, 5, 2, 2, 2}}, {'Z', {7, 1, 2, 4, 7}},
    {'+', {0, 2, 7, 2, 0}}, {'-', {0, 0, 7, 0, 0}}, {'%', {5, 1, 2, 4, 5}}, {'?', {7, 1, 3, 0, 2}},
    {'!', {2, 2, 2, 0, 2}}, {'.', {0, 0, 0, 0, 2}},
};

// Returns null for a character without a glyph, such as a space or a small letter; Text then
// leaves a blank of normal width.
const Glyph* FindGlyph(char character) {
    for (const Glyph& glyph : kFont) {
        if (glyph.character == character) return &glyph;
    }
    return nullptr;
}

}  // namespace

// The cast comes before the product so that it is computed in size_t. Every pixel starts as Key,
// the background.
Canvas::Canvas(int width, int height)
    : width_(width), height_(height), pixels_(static_cast<size_t>(width) * height, Key) {}

// Points outside the canvas read as background, matching Dot, which ignores writes there.
Colour Canvas::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return Key;
    return pixels_[static_cast<size_t>(y) * width_ + x];
}

Colour Canvas::Shade(Colour colour) const {
    // Key must pass unchanged or the greyed background would stop being transparent; White keeps
    // the paper white.
    if (!greyed_ || colour == Key || colour == White) return colour;
    // Two greys keep some contrast between light and dark colours: a LightBlue margin band turns
    // LightGrey while its Blue line turns DarkGrey.
    switch (colour) {
        case LightGrey: case Cyan: case Yellow: case Orange: case LightBlue: case PaleGrey:
            return LightGrey;
        default:
            return DarkGrey;
    }
}

void Canvas::Dot(int x, int y, Colour colour) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    // The shade is applied on writing, so SetGreyed affects later drawing and leaves existing
    // pixels as they are.
    pixels_[static_cast<size_t>(y) * width_ + x] = Shade(colour);
}

void Canvas::Fill(const Box& box, Colour colour) {
    for (int y = box.y; y < box.Bottom(); ++y) {
        for (int x = box.x; x < box.Right(); ++x) Dot(x, y, colour);
    }
}

void Canvas::Frame(const Box& box, Colour colour) {
    // Without this test an empty box would still leave marks, as Right() - 1 would lie before x.
    if (box.width <= 0 || box.height <= 0) return;
    Line(box.x, box.y, box.Right() - 1, box.y, colour);
    Line(box.x, box.Bottom() - 1, box.Right() - 1, box.Bottom() - 1, colour);
    Line(box.x, box.y, box.x, box.Bottom() - 1, colour);
    Line(box.Right() - 1, box.y, box.Right() - 1, box.Bottom() - 1, colour);
}

void Canvas::Line(int x0, int y0, int x1, int y1, Colour colour) {
    // This is Bresenham's line with dy held negative, so one error term serves all slopes and
    // directions. Both end points are drawn. From (0,0) to (4,2) it visits (1,1), (2,1) and (3,2)
    // in between.
    const int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
    const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
    for (int error = dx + dy;;) {
        Dot(x0, y0, colour);
        if (x0 == x1 && y0 == y1) break;
        // The doubled error is taken once for both tests, so one pass can step in x and y together
        // and make a diagonal move.
        const int twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            x0 += sx;
        }
        if (twice <= dx) {
            error += dx;
            y0 += sy;
        }
    }
}

void Canvas::DashedLine(int x0, int y0, int x1, int y1, Colour colour) {
    const int steps = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
    for (int i = 0; i <= steps; ++i) {
        // Two pixels are drawn and two skipped, counted from the start point: 0, 1, 4, 5, 8 and so
        // on.
        if (i % 4 >= 2) continue;
        // Equal end points give zero steps; the test avoids dividing by zero and leaves a single
        // dot.
        const int x = steps ? x0 + (x1 - x0) * i / steps : x0;
        const int y = steps ? y0 + (y1 - y0) * i / steps : y0;
        Dot(x, y, colour);
    }
}

void Canvas::Disc(int cx, int cy, int radius, Colour colour) {
    for (int y = -radius; y <= radius; ++y) {
        for (int x = -radius; x <= radius; ++x) {
            // The extra radius approximates (radius + 1/2) squared and rounds the outline. With
            // radius 3 the limit is 12, so (3,1) at 10 is included; a limit of 9 would leave lone
            // pixels at the four extremes.
            if (x * x + y * y <= radius * radius + radius) Dot(cx + x, cy + y, colour);
        }
    }
}

void Canvas::Ring(int cx, int cy, int radius, Colour colour) {
    for (int y = -radius; y <= radius; ++y) {
        for (int x = -radius; x <= radius; ++x) {
            const int d = x * x + y * y;
            // Keeps what a disc of this radius has beyond a disc one smaller, using the same
            // rounding. For radius 7 that is squared distances from 43 to 56.
            if (d <= radius * radius + radius && d > (radius - 1) * (radius - 1) + radius - 1) {
                Dot(cx + x, cy + y, colour);
            }
        }
    }
}

void Canvas::Triangle(int x0, int y0, int x1, int y1, int x2, int y2, Colour colour) {
    const int left = std::min({x0, x1, x2}), right = std::max({x0, x1, x2});
    const int top = std::min({y0, y1, y2}), bottom = std::max({y0, y1, y2});
    // The sign tells on which side of the edge from a to b the point p lies; zero means on its
    // line.
    auto side = [](int ax, int ay, int bx, int by, int px, int py) {
        return (bx - ax) * (py - ay) - (by - ay) * (px - ax);
    };
    for (int y = top; y <= bottom; ++y) {
        for (int x = left; x <= right; ++x) {
            const int a = side(x0, y0, x1, y1, x, y), b = side(x1, y1, x2, y2, x, y), c = side(x2, y2, x0, y0, x, y);
            // Accepting all signs alike, positive or negative, lets callers give the corners in
            // either turning direction, and the zeros include the edges.
            if ((a >= 0 && b >= 0 && c >= 0) || (a <= 0 && b <= 0 && c <= 0)) Dot(x, y, colour);
        }
    }
}

void Canvas::Arrow(int x0, int y0, int x1, int y1, Colour colour) {
    Line(x0, y0, x1, y1, colour);
    // Only the signs of the direction are kept, so the head points in one of eight directions
    // whatever the slope. A zero-length arrow shrinks to one dot.
    const int dx = (x1 > x0) - (x1 < x0), dy = (y1 > y0) - (y1 < y0);
    constexpr int kHead = 4;
    // The head: a triangle back from the tip, across the direction of the line.
    const int bx = x1 - dx * kHead, by = y1 - dy * kHead;
    // The base corners lie at right angles to the direction. An arrow from (0,10) to (20,10) has
    // its head at (20,10), (16,14) and (16,6).
    Triangle(x1, y1, bx - dy * kHead, by + dx * kHead, bx + dy * kHead, by - dx * kHead, colour);
}

int Canvas::Text(int x, int y, std::string_view text, Colour colour) {
    int at = x;
    for (char character : text) {
        if (const Glyph* glyph = FindGlyph(character)) {
            for (int row = 0; row < 5; ++row) {
                for (int column = 0; column < 3; ++column) {
                    // The mask starts at bit 2 for the left column, so a row value of 5 sets the
                    // two outer pixels.
                    if (glyph->rows[row] & (4 >> column)) Dot(at + column, y + row, colour);
                }
            }
        }
        at += 4;
    }
    // The gap after the last character is not counted, as in TextWidth: two characters give 7, and
    // empty text gives -1.
    return at - x - 1;
}

}  // namespace tavl::pictures
