// A small 16-colour drawing surface: the pictures of the common-bitmap DLL are drawn on it and saved
// as 4-bit bitmaps.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace tavl::pictures {

// The 16 colours every picture uses, in colour-table order. Key is the colour the driver draws
// transparent (0x3300CC as a COLORREF), so every picture's background is Key.
enum Colour : uint8_t {
    Key,
    Black,
    White,
    LightGrey,
    DarkGrey,
    Red,
    Green,
    Blue,
    Cyan,
    Magenta,
    Yellow,
    Orange,
    LightBlue,
    PaleGrey,
    DarkBlue,
    Brown,
};

struct Rgb {
    uint8_t red, green, blue;
};
extern const std::array<Rgb, 16> kPalette;

struct Box {
    int x, y, width, height;
    int Right() const { return x + width; }
    int Bottom() const { return y + height; }
    int CentreX() const { return x + width / 2; }
    int CentreY() const { return y + height / 2; }
};

class Canvas {
public:
    Canvas(int width, int height);

    int Width() const { return width_; }
    int Height() const { return height_; }
    Colour At(int x, int y) const;

    // While greyed, every colour but Key and White is drawn as a grey (the disabled pictures).
    void SetGreyed(bool greyed) { greyed_ = greyed; }

    void Dot(int x, int y, Colour colour);
    void Fill(const Box& box, Colour colour);
    void Frame(const Box& box, Colour colour);
    void Line(int x0, int y0, int x1, int y1, Colour colour);
    void DashedLine(int x0, int y0, int x1, int y1, Colour colour);
    void Disc(int cx, int cy, int radius, Colour colour);
    void Ring(int cx, int cy, int radius, Colour colour);
    void Triangle(int x0, int y0, int x1, int y1, int x2, int y2, Colour colour);
    // A line with a filled head at its end.
    void Arrow(int x0, int y0, int x1, int y1, Colour colour);
    // Text in a 3 x 5 pixel font (digits, capital letters, '+', '-', '%', '?', '!'), 4 pixels a
    // character; returns the width drawn.
    int Text(int x, int y, std::string_view text, Colour colour);
    static int TextWidth(std::string_view text) { return static_cast<int>(text.size()) * 4 - 1; }

private:
    Colour Shade(Colour colour) const;

    int width_;
    int height_;
    bool greyed_ = false;
    std::vector<Colour> pixels_;
};

}  // namespace tavl::pictures
