// Text in the platform's real faces through FreeType: the Latin dialog face, with the Japanese face
// for every character the Latin one lacks. Measuring and drawing use the same glyphs, so a text
// measured fits where it is drawn. Safe to call from any thread; the faces load on first use and
// live until the process ends.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

namespace tavl::platform::fonts {

// A face at a size: the em height in pixels (a LOGFONT's negative lfHeight) and the weight.
struct FontSpec {
    int pixelHeight = 11;
    bool bold = false;
};

// The dialog face of "MS Shell Dlg" at 8 points on a 96-dpi screen.
constexpr FontSpec kDialogFont{11, false};

struct LineMetrics {
    int ascent = 0;   // pixels above the baseline
    int descent = 0;  // pixels below it
    int height = 0;   // ascent + descent: a line's height
};

// False when the faces are not installed (the callers then keep their built-in glyphs).
bool Available();
LineMetrics Metrics(const FontSpec& spec);
// The advance of each character summed: the width a text takes on a line.
int TextWidth(const FontSpec& spec, std::u16string_view text);
// Draws a line of text with the top of its line at y and its first pen position at x: plot receives
// each covered pixel with its coverage (1-255).
void DrawLine(const FontSpec& spec, std::u16string_view text, int x, int y,
              const std::function<void(int px, int py, uint8_t coverage)>& plot);

}  // namespace tavl::platform::fonts
