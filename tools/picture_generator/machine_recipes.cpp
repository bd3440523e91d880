// The printer pictures: the printer with its trays, options and paper paths, drawn in one frame so
// that the parts drawn over one another make one picture, and the printer symbol.
#include "picture_recipes.h"

namespace tavl::pictures {
namespace {

// Where the parts of the printer lie in the 150 x 60 frame.
constexpr Box kBody{45, 14, 64, 26};
constexpr Box kOutputShelf{50, 10, 46, 3};
constexpr Box kDrawer1{47, 31, 60, 7};
constexpr Box kTray2Unit{45, 41, 64, 13};
constexpr Box kDrawer2{47, 43, 60, 8};
constexpr Box kDuplexUnit{32, 16, 13, 22};
constexpr int kBypassX0 = 109, kBypassY0 = 30, kBypassX1 = 134, kBypassY1 = 22;

void Panel(Canvas& canvas, const Box& box) {
    canvas.Fill(box, LightGrey);
    canvas.Frame(box, DarkGrey);
}

// The paper in a tray, as seen from the front: a thin stack, wide for sheets on their side.
Box PaperIn(int tray, int orientation, int slot) {
    const int width = orientation == LANDSCAPE ? 34 : 20;
    if (tray == TRAY_M || tray == TRAY_SL) return {kBypassX0 + 4 + slot * 2, kBypassY1 + 1 - slot * 2, 16, 4};
    const Box& drawer = (tray == TRAY_T2 || slot == 1) ? kDrawer2 : kDrawer1;
    return {drawer.CentreX() - width / 2, drawer.y + 1, width, 4};
}

void Paper(Canvas& canvas, const Box& box, int media) {
    Box sheet = box;
    if (media == MEDIA_PC || media == MEDIA_PCD) sheet = {box.x + box.width / 4, box.y, box.width / 2, box.height};
    canvas.Fill(sheet, White);
    canvas.Frame(sheet, Red);
    if (media == MEDIA_PCD) canvas.Line(sheet.CentreX(), sheet.y, sheet.CentreX(), sheet.Bottom() - 1, Red);
    if (media == MEDIA_ENVL) {
        canvas.Line(sheet.x, sheet.y, sheet.CentreX(), sheet.Bottom() - 1, Red);
        canvas.Line(sheet.Right() - 1, sheet.y, sheet.CentreX(), sheet.Bottom() - 1, Red);
    }
}

// The trays a tray word names: the automatic choice stands for both drawers.
int TrayCount(int tray) { return tray == TRAY_AT ? 2 : 1; }
int TrayAt(int tray, int index) { return tray == TRAY_AT ? (index == 0 ? TRAY_T1 : TRAY_T2) : tray; }

}  // namespace

void MachinePart(Canvas& canvas, const RecipeArgs& args) {
    if (args.a == PART_TRAY2) {
        Panel(canvas, kTray2Unit);
        canvas.Frame(kDrawer2, DarkGrey);
        canvas.Line(kDrawer2.CentreX() - 6, kDrawer2.CentreY(), kDrawer2.CentreX() + 6, kDrawer2.CentreY(), Black);
        return;
    }
    if (args.a == PART_DUPLEX) {
        Panel(canvas, kDuplexUnit);
        canvas.Arrow(kDuplexUnit.CentreX(), kDuplexUnit.Bottom() - 4, kDuplexUnit.CentreX(), kDuplexUnit.y + 4,
                     DarkGrey);
        return;
    }
    Panel(canvas, kBody);
    Panel(canvas, kOutputShelf);
    canvas.Line(kBody.x + 6, kBody.y + 3, kBody.Right() - 16, kBody.y + 3, Black);  // the output slot
    canvas.Fill({kBody.Right() - 12, kBody.y + 4, 8, 5}, DarkBlue);                 // the panel
    canvas.Dot(kBody.Right() - 6, kBody.y + 6, Green);
    canvas.Frame(kDrawer1, DarkGrey);
    canvas.Line(kDrawer1.CentreX() - 6, kDrawer1.CentreY(), kDrawer1.CentreX() + 6, kDrawer1.CentreY(), Black);
    canvas.Line(kBypassX0, kBypassY0, kBypassX1, kBypassY1, DarkGrey);  // the manual feed tray
    canvas.Line(kBypassX0, kBypassY0 + 1, kBypassX1, kBypassY1 + 1, DarkGrey);
}

void MachineInput(Canvas& canvas, const RecipeArgs& args) {
    for (int i = 0; i < TrayCount(args.b); ++i) Paper(canvas, PaperIn(TrayAt(args.b, i), args.c, i), args.a);
    if (args.b == TRAY_SL) Paper(canvas, PaperIn(TRAY_SL, args.c, 1), args.a);
}

void MachineFeedArrow(Canvas& canvas, const RecipeArgs& args) {
    const int cx = kBody.CentreX(), cy = kBody.CentreY();
    for (int i = 0; i < TrayCount(args.a); ++i) {
        const Box paper = PaperIn(TrayAt(args.a, i), PORTRAIT, i);
        canvas.Line(paper.CentreX() + 14, paper.CentreY(), cx + 10, cy, Red);
    }
    if (args.b == 1) {  // through the duplex unit and back
        canvas.Line(cx, cy - 2, kDuplexUnit.CentreX(), cy - 2, Blue);
        canvas.Line(kDuplexUnit.CentreX(), cy - 2, kDuplexUnit.CentreX(), cy + 6, Blue);
        canvas.Arrow(kDuplexUnit.CentreX(), cy + 6, cx - 6, cy + 6, Blue);
    }
    canvas.Line(cx + 10, cy, cx, cy, Red);
    canvas.Arrow(cx, cy, cx - 4, kOutputShelf.y - 2, Red);
}

void MachineGuide(Canvas& canvas, const RecipeArgs& args) {
    for (int i = 0; i < TrayCount(args.a); ++i) {
        const Box paper = PaperIn(TrayAt(args.a, i), LANDSCAPE, i);
        canvas.Fill({paper.x - 3, paper.y - 1, 2, paper.height + 2}, Yellow);
        canvas.Fill({paper.Right() + 1, paper.y - 1, 2, paper.height + 2}, Yellow);
    }
}

void MachineLever(Canvas& canvas, const RecipeArgs&) {
    canvas.Line(kBody.Right() + 1, kBody.y + 10, kBody.Right() + 7, kBody.y + 2, Orange);
    canvas.Line(kBody.Right() + 2, kBody.y + 10, kBody.Right() + 8, kBody.y + 2, Orange);
    canvas.Disc(kBody.Right() + 8, kBody.y + 2, 2, Orange);
}

void MachineOutput(Canvas& canvas, const RecipeArgs& args) {
    const bool wide = args.b == LANDSCAPE;
    Box sheet = wide ? Box{56, 2, 28, 8} : Box{62, 1, 16, 9};
    if (args.a == MEDIA_PC) sheet = {sheet.x + sheet.width / 4, sheet.y + 2, sheet.width / 2, sheet.height - 2};
    const bool faceUp = (args.c & OUT_FACE_UP) != 0, mono = (args.c & OUT_MONO) != 0;
    canvas.Fill(sheet, faceUp ? PaleGrey : White);
    canvas.Frame(sheet, Black);
    if (!faceUp) {
        canvas.Fill({sheet.x + 2, sheet.y + 2, sheet.width / 2 - 2, 3}, mono ? DarkGrey : Red);
        canvas.Fill({sheet.CentreX() + 1, sheet.y + 2, sheet.width / 2 - 3, 3}, mono ? Black : Blue);
    }
    if (args.a == MEDIA_ENVL) canvas.Line(sheet.x, sheet.y, sheet.CentreX(), sheet.Bottom() - 1, Black);
    if (args.c & OUT_REVERSE) canvas.Arrow(sheet.Right() + 8, sheet.Bottom(), sheet.Right() + 8, sheet.y, Blue);
}

void PrinterSymbol(Canvas& canvas, const RecipeArgs& args) {
    const int w = canvas.Width(), h = canvas.Height();
    const Box body{w / 8, h * 3 / 8, w * 3 / 4, h * 3 / 8};
    const Box paper{w / 4 + 1, h / 8, w / 2 - 2, h / 4 + 2};
    canvas.Fill(paper, White);
    canvas.Frame(paper, Black);
    DrawTextLines(canvas, {paper.x, paper.y, paper.width, paper.height - 2}, DarkGrey);
    if (args.a == 3) {  // with a duplex unit at the side
        canvas.Fill({1, body.y + 2, body.x, body.height - 4}, DarkGrey);
    }
    canvas.Fill(body, LightGrey);
    canvas.Frame(body, Black);
    canvas.Line(body.x + 3, body.y + 3, body.Right() - 4, body.y + 3, Black);
    canvas.Disc(body.Right() - 4, body.Bottom() - 4, 1, Green);
    if (args.a == 2) {  // with a second tray
        const Box tray{body.x + 1, body.Bottom(), body.width - 2, h / 8};
        canvas.Fill(tray, LightGrey);
        canvas.Frame(tray, Black);
    }
}

}  // namespace tavl::pictures
