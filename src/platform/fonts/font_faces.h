// Text in the platform's real faces through FreeType: a realised face of the machine, or the Latin
// dialog face, with the Japanese face for every character the face lacks. Measuring and drawing use the same glyphs, so a text
// measured fits where it is drawn. Safe to call from any thread; the faces load on first use and
// live until the process ends.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "fonts/font_files.h"

namespace tavl::platform::fonts {

// A face at a size: the em height in pixels (a LOGFONT's negative lfHeight) and the weight.
struct FontSpec {
    int pixelHeight = 11;
    bool bold = false;
    bool italic = false;  // slanted by a shear (an italic realised in its family's italic design is not)
    // The machine's face a font is realised in (fonts/font_realization.h), its line and advances
    // from the face's design, as the engine's glyphs advance; none: the dialog face.
    std::optional<FaceRole> face;
    bool emboldened = false;  // the face's outlines thickened as a simulated bold
    bool linked = true;       // characters the face lacks come from the Japanese face
};

// The slant of a simulated italic: x moves by this share of the height above the baseline, on every
// context and in the engine's glyphs alike.
inline constexpr double kItalicShear = 0.2;

// The dialog face of "MS Shell Dlg" at 8 points on a 96-dpi screen.
constexpr FontSpec kDialogFont{};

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

// A stretch of text drawn in one face: the realised face, or the Japanese face it links to for
// characters it lacks. start and length count UTF-16 units.
struct FaceRun {
    size_t start = 0;
    size_t length = 0;
    bool linked = false;
};
// The text cut where it passes between a realised face and the face it links to (one run for text
// wholly in one face, none for no text); a surrogate pair stays whole. Characters neither face has
// stay in the realised face (its missing glyph).
std::vector<FaceRun> FaceRunsOf(const FontSpec& spec, std::u16string_view text);

// The em height of a face whose line (ascent + descent) is cellHeight pixels: a LOGFONT's positive
// lfHeight.
int EmHeightForCell(int cellHeight);

// A character's box on a line: the space before its ink (a), the ink's width (b) and the space after
// it (c), a + b + c being its advance.
struct CharBox {
    int a = 0;
    int b = 0;
    int c = 0;
};
CharBox BoxOf(const FontSpec& spec, char32_t character);

// Draws a line turned counter-clockwise by angle (tenths of a degree) about (x, y), the top-left of
// the unturned line, as DrawLine does.
void DrawTurnedLine(const FontSpec& spec, std::u16string_view text, int x, int y, int angle,
                    const std::function<void(int px, int py, uint8_t coverage)>& plot);

// The outlines of a turned line's glyphs, in pixels (y down), as moves, lines and cubic curves.
struct OutlineSink {
    virtual ~OutlineSink() = default;
    virtual void Move(double x, double y) = 0;
    virtual void Line(double x, double y) = 0;
    virtual void Cubic(double x1, double y1, double x2, double y2, double x, double y) = 0;
    virtual void Close() = 0;
};
void OutlineTurnedLine(const FontSpec& spec, std::u16string_view text, int x, int y, int angle, OutlineSink& sink);

}  // namespace tavl::platform::fonts
