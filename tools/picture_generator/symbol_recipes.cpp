// Quality and colour pictures, symbols, utility buttons, slider tracks, markers and check boxes.
#include <string_view>

#include "picture_recipes.h"

namespace tavl::pictures {
namespace {

// A two-colour ramp from `from` at the left to `to` at the right, by ordered dithering.
void Ramp(Canvas& canvas, const Box& box, Colour from, Colour to) {
    static constexpr int kBayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    for (int y = box.y; y < box.Bottom(); ++y) {
        for (int x = box.x; x < box.Right(); ++x) {
            const int level = (x - box.x) * 17 / box.width;
            canvas.Dot(x, y, kBayer[y % 4][x % 4] < level ? to : from);
        }
    }
}

// A picture that fills its whole area keeps its bottom-left pixel in the key colour: the driver takes
// a 4-bit picture's key colour from that pixel, which would otherwise make the frame transparent.
void KeyCorner(Canvas& canvas) { canvas.Dot(0, canvas.Height() - 1, Key); }

// The tone of a quality picture: colours, greys, or colour on the left half and greys on the right.
Colour Tone(int tone, int index, bool rightHalf) {
    static constexpr Colour kColours[] = {Red, Green, Blue, Orange};
    static constexpr Colour kGreys[] = {Black, DarkGrey, Black, DarkGrey};
    const bool grey = tone == TONE_B || (tone == TONE_E && rightHalf);
    return grey ? kGreys[index % 4] : kColours[index % 4];
}

void Gear(Canvas& canvas, int cx, int cy, int radius, Colour colour) {
    for (int i = 0; i < 8; ++i) {
        static constexpr int kDx[] = {0, 1, 1, 1, 0, -1, -1, -1}, kDy[] = {-1, -1, 0, 1, 1, 1, 0, -1};
        canvas.Disc(cx + kDx[i] * radius * 7 / 10, cy + kDy[i] * radius * 7 / 10, radius / 4, colour);
    }
    canvas.Disc(cx, cy, radius * 3 / 4, colour);
    canvas.Disc(cx, cy, radius / 4, White);
}

void Clock(Canvas& canvas, int cx, int cy, int radius) {
    canvas.Disc(cx, cy, radius, White);
    canvas.Ring(cx, cy, radius, Black);
    canvas.Line(cx, cy, cx, cy - radius * 3 / 4, Black);
    canvas.Line(cx, cy, cx + radius / 2, cy, Red);
}

// A percent sign 7 pixels wide and 9 high from (x, y): two small rings and the stroke between them,
// readable where the 3 x 5 font's '%' is a smudge.
void PercentSign(Canvas& canvas, int x, int y, Colour colour) {
    canvas.Frame({x, y, 3, 3}, colour);
    canvas.Frame({x + 4, y + 6, 3, 3}, colour);
    canvas.Line(x + 6, y, x, y + 8, colour);
}

void SmallPrinter(Canvas& canvas, const Box& box) {
    Canvas printer(box.width, box.height);
    PrinterSymbol(printer, {1, 0, 0, 0});
    for (int y = 0; y < box.height; ++y) {
        for (int x = 0; x < box.width; ++x) {
            if (printer.At(x, y) != Key) canvas.Dot(box.x + x, box.y + y, printer.At(x, y));
        }
    }
}

}  // namespace

// The quality and colour pictures hold no words: every language's pages share them, and the radio
// buttons beside them name each option in the page's language.
void Quality(Canvas& canvas, const RecipeArgs& args) {
    const Box swatch{4, 4, 40, 40};
    canvas.Fill(swatch, White);
    canvas.Frame(swatch, DarkGrey);
    const int step = args.a == QUALITY_FINE ? 2 : args.a == QUALITY_SPEED ? 5 : 3;
    int index = 0;
    for (int y = swatch.y + 2; y < swatch.Bottom() - 2; y += step) {
        for (int x = swatch.x + 2; x < swatch.Right() - 2; x += step, ++index) {
            canvas.Dot(x, y, Tone(args.b, (x + y) / 10, x >= swatch.CentreX()));
        }
    }
    if (args.a == QUALITY_STD_S) canvas.Disc(swatch.CentreX(), swatch.CentreY(), 8, Tone(args.b, 2, false));
    if (args.a == QUALITY_SPEED) {
        for (int i = 0; i < 3; ++i) canvas.Line(50, 12 + i * 6, 60 + i * 4, 12 + i * 6, DarkGrey);
    }
    if (args.a == QUALITY_USER) {
        canvas.Disc(swatch.CentreX(), swatch.y + 13, 6, Tone(args.b, 2, false));
        canvas.Disc(swatch.CentreX(), swatch.Bottom() - 4, 12, Tone(args.b, 2, false));
        canvas.Fill({swatch.x + 1, swatch.Bottom() - 1, swatch.width - 2, 6}, Key);
        canvas.Frame(swatch, DarkGrey);
    }
}

void ColourMode(Canvas& canvas, const RecipeArgs& args) {
    const bool grey = args.a == TONE_B;
    canvas.Disc(24, 18, 11, grey ? LightGrey : Cyan);
    canvas.Disc(38, 18, 11, grey ? DarkGrey : Magenta);
    canvas.Disc(31, 29, 11, args.a == TONE_C ? Yellow : Black);
}

void Symbol(Canvas& canvas, const RecipeArgs& args) {
    canvas.SetGreyed(args.b == GREY);
    const int w = canvas.Width(), h = canvas.Height();
    const Box centre = CentredBox(canvas, w, h);
    switch (args.a) {
        case SYMBOL_ORIENT:
            DrawSheet(canvas, {8, 8, 20, 28});
            DrawSheet(canvas, {34, 14, 26, 20});
            canvas.Arrow(18, 40, 44, 40, Red);
            break;
        case SYMBOL_SIZE_ORI:
        case SYMBOL_SIZE_PRI: {
            const Box sheet{20, 8, 24, 32};
            DrawSheet(canvas, sheet);
            DrawTextLines(canvas, sheet, args.a == SYMBOL_SIZE_ORI ? DarkGrey : Blue);
            const Colour arrow = args.a == SYMBOL_SIZE_ORI ? Black : Red;
            canvas.Arrow(sheet.CentreX(), 4, sheet.x, 4, arrow);
            canvas.Arrow(sheet.CentreX(), 4, sheet.Right() - 1, 4, arrow);
            canvas.Arrow(14, sheet.CentreY(), 14, sheet.y, arrow);
            canvas.Arrow(14, sheet.CentreY(), 14, sheet.Bottom() - 1, arrow);
            break;
        }
        case SYMBOL_GUIDE:  // a page with a question mark, small enough for a push button beside its caption
            DrawSheet(canvas, {2, 1, 10, 12});
            canvas.Text(6, 4, "?", Blue);
            break;
        case SYMBOL_ARR_BASE:
        case SYMBOL_SCALE:
            DrawSheet(canvas, {8, 16, 14, 18});
            DrawSheet(canvas, {60, 6, 24, 34});
            canvas.Arrow(26, 25, 54, 25, Red);
            if (args.a == SYMBOL_SCALE) PercentSign(canvas, 37, 29, Black);
            break;
        case SYMBOL_A4FIT:
            DrawSheet(canvas, {30, 4, 32, 40});
            canvas.Fill({33, 8, 26, 32}, LightBlue);
            canvas.Text(40, 20, "A4", DarkBlue);
            break;
        case SYMBOL_PRE_DEL:
            DrawSheet(canvas, {5, 3, 13, 17});
            canvas.Line(4, 5, 18, 19, Red);
            canvas.Line(18, 5, 4, 19, Red);
            break;
        case SYMBOL_PRE_MOV_U:
            canvas.Triangle(centre.CentreX(), 4, 4, 18, w - 5, 18, Blue);
            break;
        case SYMBOL_PRE_MOV_D:
            canvas.Triangle(centre.CentreX(), h - 5, 4, 5, w - 5, 5, Blue);
            break;
        case SYMBOL_Q_UFS:
            for (int y = 6; y < h - 10; y += 2) {
                for (int x = 6; x < w - 6; x += 2) canvas.Dot(x, y, (x / 12) % 2 ? Blue : Black);
            }
            break;
        case SYMBOL_Q_UC:
        case SYMBOL_Q_COLOR: {  // the colour sample: drawn whole and stretched over its control, so it fills its area
            static constexpr Colour kBars[] = {Red, Yellow, Green, Cyan, Blue, Magenta};
            const int bar = w / 6;
            for (int i = 0; i < 6; ++i) canvas.Fill({i * bar, 0, i == 5 ? w - 5 * bar : bar, h * 2 / 3}, kBars[i]);
            Ramp(canvas, {0, h * 2 / 3, w, h - h * 2 / 3}, Black, White);
            // The quality page draws its sample keyed; the colour-adjustment sample is drawn opaque at
            // its natural size, where a key corner would show in the key colour.
            if (args.a == SYMBOL_Q_UC) KeyCorner(canvas);
            break;
        }
        case SYMBOL_Q_UD:
            Ramp(canvas, {4, 4, 88, 18}, Black, White);
            Ramp(canvas, {4, 26, 88, 18}, Blue, White);
            break;
        case SYMBOL_TIMER:
            Clock(canvas, w / 2, h / 2, 20);
            break;
        default:  // SYMBOL_VER_D: the version dialog's printer and name
            SmallPrinter(canvas, {4, 4, 40, 40});
            canvas.Text(50, 20, "TAVL", DarkBlue);
            break;
    }
}

void Utility(Canvas& canvas, const RecipeArgs& args) {
    const int cx = canvas.Width() / 2, cy = canvas.Height() / 2;
    switch (args.a) {
        case UTILITY_STATUS:
        case UTILITY_STATUS_SETUP:
            SmallPrinter(canvas, {2, 8, 36, 36});
            if (args.a == UTILITY_STATUS) {
                canvas.Disc(36, 12, 8, Blue);
                canvas.Fill({35, 11, 3, 7}, White);
                canvas.Fill({35, 7, 3, 2}, White);
            } else {
                Gear(canvas, 36, 12, 10, DarkGrey);
            }
            break;
        case UTILITY_CLEANING:
            canvas.Fill({10, 8, 28, 12}, DarkGrey);
            for (int i = 0; i < 4; ++i) canvas.Disc(14 + i * 7, 28 + (i % 2) * 6, 2, Cyan);
            break;
        case UTILITY_REFRESHING:
            canvas.Ring(cx, cy, 14, Green);
            canvas.Fill({cx - 16, cy - 2, 8, 5}, Key);
            canvas.Triangle(cx - 18, cy - 2, cx - 10, cy - 2, cx - 14, cy + 4, Green);
            break;
        case UTILITY_SCAN:
            DrawSheet(canvas, {10, 6, 26, 34});
            for (int y = 10; y < 38; y += 4) canvas.Line(8, y, 40, y, y == 22 ? Red : LightGrey);
            break;
        case UTILITY_NOZZLE:
            for (int column = 0; column < 4; ++column) {
                static constexpr Colour kInks[] = {Cyan, Magenta, Yellow, Black};
                for (int step = 0; step < 5; ++step) {
                    canvas.Line(8 + column * 9 + step, 8 + step * 7, 8 + column * 9 + step, 12 + step * 7, kInks[column]);
                }
            }
            break;
        case UTILITY_HEAD:
            for (int i = 0; i < 5; ++i) {
                canvas.Line(8 + i * 8, 6, 8 + i * 8, 22, Black);
                canvas.Line(8 + i * 8 + (i - 2), 26, 8 + i * 8 + (i - 2), 42, Blue);
            }
            break;
        case UTILITY_REGIST:
            canvas.Ring(cx, cy, 12, Black);
            canvas.Line(cx - 18, cy, cx + 18, cy, Black);
            canvas.Line(cx, cy - 18, cx, cy + 18, Black);
            canvas.Ring(cx + 2, cy + 2, 12, Magenta);
            break;
        default:  // UTILITY_SETTING
            Gear(canvas, cx, cy, 18, DarkGrey);
            break;
    }
}

void SliderTrack(Canvas& canvas, const RecipeArgs& args) {
    struct Track {
        int word;
        Colour from, to;
    };
    static constexpr Track kTracks[] = {
        {TRACK_GAMMA_CYAN, White, Cyan},     {TRACK_GAMMA_MAGENTA, White, Magenta},
        {TRACK_GAMMA_YELLOW, White, Yellow}, {TRACK_GAMMA_BLACK, White, Black},
        {TRACK_BRIGHTNESS, Black, White},    {TRACK_CONTRAST, DarkGrey, White},
        {TRACK_SATURATION, LightGrey, Red},  {TRACK_RED, Cyan, Red},
        {TRACK_GREEN, Magenta, Green},       {TRACK_BLUE, Yellow, Blue},
    };
    const Box track{0, 0, canvas.Width(), canvas.Height()};
    for (const Track& row : kTracks) {
        if (row.word == args.a) Ramp(canvas, track, row.from, row.to);
    }
    if (args.a == TRACK_CONTRAST) {  // contrast also darkens the dark end
        Ramp(canvas, {0, canvas.Height() / 2, canvas.Width(), canvas.Height() - canvas.Height() / 2}, LightGrey, Black);
    }
    // Drawn only at its natural size, opaque, and stretched over the slider: no key corner, which
    // would show in the key colour at the track's corner.
    canvas.Frame(track, DarkGrey);
}

void Marker(Canvas& canvas, const RecipeArgs& args) {
    switch (args.a) {
        case MARKER_OUTPUT:
            canvas.Triangle(2, 1, 2, 10, 10, 5, Blue);
            break;
        case MARKER_REGIONAL_FIT:
            canvas.Disc(5, 5, 5, LightBlue);
            canvas.Ring(5, 5, 5, Blue);
            canvas.Line(0, 5, 10, 5, Blue);
            canvas.Line(5, 0, 5, 10, Blue);
            break;
        case MARKER_HIDDEN_OPTION:
            canvas.Ring(5, 5, 5, Red);
            canvas.Line(2, 2, 8, 8, Red);
            break;
        default:  // MARKER_GREYED_CONTROL: why the control beside it is greyed
            canvas.Disc(5, 5, 5, Blue);
            canvas.Fill({5, 5, 2, 4}, White);
            canvas.Fill({5, 2, 2, 2}, White);
            break;
    }
}

void Note(Canvas& canvas, const RecipeArgs& args) {
    const Box sheet{8, 4, 32, 40};
    canvas.Fill(sheet, White);
    canvas.Frame(sheet, Black);
    canvas.Triangle(sheet.Right() - 9, sheet.y, sheet.Right() - 1, sheet.y + 8, sheet.Right() - 9, sheet.y + 8,
                    LightGrey);
    DrawTextLines(canvas, {sheet.x + 1, sheet.y + 10, sheet.width - 2, sheet.height - 12}, DarkGrey);
    if (args.a == 2) canvas.Disc(sheet.x + 6, sheet.y + 4, 3, Red);
}

void CheckBox(Canvas& canvas, const RecipeArgs& args) {
    const bool greyed = args.b == GREY;
    // The box stands one pixel inside the picture, whose edge is the key colour: boxes drawn in list
    // rows as high as the picture keep a gap between them rather than joining into a ladder.
    canvas.Fill({0, 0, canvas.Width(), canvas.Height()}, Key);
    const Box box{1, 1, canvas.Width() - 2, canvas.Height() - 2};
    canvas.Fill(box, greyed ? PaleGrey : White);
    canvas.Frame(box, greyed ? DarkGrey : Black);
    if (args.a == 1) {
        const Colour mark = greyed ? DarkGrey : Black;
        for (int thick = 0; thick < 2; ++thick) {
            canvas.Line(3, 6 + thick, 5, 8 + thick, mark);
            canvas.Line(5, 8 + thick, 9, 3 + thick, mark);
        }
    }
    KeyCorner(canvas);
}

}  // namespace tavl::pictures
