// The drawing recipes of the pictures: one function per family of pictures, named in the picture
// list (src/code32/common/model_tables/picture_list.inc) with four arguments each.
#pragma once

#include "picture_canvas.h"

namespace tavl::pictures {

// The words the picture list passes as recipe arguments (numbers are passed as themselves).
enum Word : int {
    PORTRAIT = 1000, LANDSCAPE, ON, GREY, MONO, COLOUR,
    ORDER_A, ORDER_B, ORDER_C, ORDER_D,
    EDGE_LEFT, EDGE_RIGHT, EDGE_TOP, EDGE_BOTTOM,
    BOOK_AL, BOOK_AR, BOOK_A, BOOK_BL, BOOK_BR, BOOK_B, BOOK_AT, BOOK_BT,
    SCALE_SMALLER, SCALE_LARGER, SCALE_FIT,
    MARK_SLIP, MARK_OVER, MARK_HF, MARK_TIMER, MARK_MARGIN, MARK_PREPRINTED,
    PART_BASE, PART_TRAY2, PART_DUPLEX,
    MEDIA_STD, MEDIA_PC, MEDIA_PCD, MEDIA_ENVL,
    TRAY_T1, TRAY_T2, TRAY_AT, TRAY_M, TRAY_SL,
    QUALITY_FINE, QUALITY_STD, QUALITY_STD_S, QUALITY_SPEED, QUALITY_USER,
    TONE_C, TONE_E, TONE_B,
    SYMBOL_ORIENT, SYMBOL_SIZE_ORI, SYMBOL_SIZE_PRI, SYMBOL_GUIDE, SYMBOL_ARR_BASE, SYMBOL_A4FIT,
    SYMBOL_PRE_DEL, SYMBOL_PRE_MOV_U, SYMBOL_PRE_MOV_D, SYMBOL_SCALE, SYMBOL_Q_UFS, SYMBOL_Q_UC,
    SYMBOL_Q_UD, SYMBOL_Q_COLOR, SYMBOL_TIMER, SYMBOL_VER_D,
    UTILITY_STATUS, UTILITY_STATUS_SETUP, UTILITY_CLEANING, UTILITY_REFRESHING, UTILITY_SCAN,
    UTILITY_NOZZLE, UTILITY_HEAD, UTILITY_REGIST, UTILITY_SETTING,
    TRACK_GAMMA_CYAN, TRACK_GAMMA_MAGENTA, TRACK_GAMMA_YELLOW, TRACK_GAMMA_BLACK,
    TRACK_BRIGHTNESS, TRACK_CONTRAST, TRACK_SATURATION, TRACK_RED, TRACK_GREEN, TRACK_BLUE,
    MARKER_OUTPUT, MARKER_REGIONAL_FIT, MARKER_HIDDEN_OPTION, MARKER_GREYED_CONTROL,
};
// Bits of the output pictures' third argument.
enum OutputBits : int { OUT_FACE_UP = 1, OUT_MONO = 2, OUT_REVERSE = 4 };

struct RecipeArgs {
    int a, b, c, d;
};
using Recipe = void (*)(Canvas&, const RecipeArgs&);

// Shared pieces: a sheet of paper (white with a black edge and a grey shadow), grey text lines in
// a box, the page of a paper picture (fixed size) and of a preview picture (fitted to the picture)
// by orientation.
void DrawSheet(Canvas& canvas, const Box& box);
void DrawTextLines(Canvas& canvas, const Box& box, Colour colour);
Box CentredBox(const Canvas& canvas, int width, int height);
Box PaperPicturePage(const Canvas& canvas, int orientation);
Box PreviewPage(const Canvas& canvas, int orientation);
// A rows x columns grid of cells in a box; the cells of an order (A: rows left to right, B: rows
// right to left, C: columns top to bottom, D: columns right to left) are numbered 1..n.
Box GridCell(const Box& box, int columns, int rows, int index, int order);
void GridShape(int count, int orientation, int* columns, int* rows);
// A poster's motif (a sun over a hill) on a sheet, cut by dashed lines into columns x rows pieces.
void DrawPosterMotif(Canvas& canvas, const Box& sheet, int columns, int rows, Colour sun, Colour hill);

// Paper and layout pictures (paper_recipes.cpp).
void PaperPage(Canvas&, const RecipeArgs&);
void NupSheet(Canvas&, const RecipeArgs&);
void PosterSheet(Canvas&, const RecipeArgs&);
void DuplexSheet(Canvas&, const RecipeArgs&);
void BookletSheet(Canvas&, const RecipeArgs&);
void Orientation(Canvas&, const RecipeArgs&);
void Copies(Canvas&, const RecipeArgs&);
void Rotation(Canvas&, const RecipeArgs&);
void CustomSize(Canvas&, const RecipeArgs&);
void ScaleSheet(Canvas&, const RecipeArgs&);
void SimplexMargin(Canvas&, const RecipeArgs&);
void DuplexMargin(Canvas&, const RecipeArgs&);

// The setup page's preview pictures, drawn over one another (preview_recipes.cpp).
void PreviewBase(Canvas&, const RecipeArgs&);
void PreviewNup(Canvas&, const RecipeArgs&);
void PreviewLines(Canvas&, const RecipeArgs&);
void PreviewPoster(Canvas&, const RecipeArgs&);
void PreviewBooklet(Canvas&, const RecipeArgs&);
void PreviewOrder(Canvas&, const RecipeArgs&);
void PreviewBinding(Canvas&, const RecipeArgs&);
void PreviewScale(Canvas&, const RecipeArgs&);
void PreviewMark(Canvas&, const RecipeArgs&);

// The printer and its trays, drawn over one another (machine_recipes.cpp).
void MachinePart(Canvas&, const RecipeArgs&);
void MachineInput(Canvas&, const RecipeArgs&);
void MachineFeedArrow(Canvas&, const RecipeArgs&);
void MachineGuide(Canvas&, const RecipeArgs&);
void MachineLever(Canvas&, const RecipeArgs&);
void MachineOutput(Canvas&, const RecipeArgs&);
void PrinterSymbol(Canvas&, const RecipeArgs&);

// Quality, colour, symbols, markers and small controls (symbol_recipes.cpp).
void Quality(Canvas&, const RecipeArgs&);
void ColourMode(Canvas&, const RecipeArgs&);
void Symbol(Canvas&, const RecipeArgs&);
void Utility(Canvas&, const RecipeArgs&);
void SliderTrack(Canvas&, const RecipeArgs&);
void Marker(Canvas&, const RecipeArgs&);
void Note(Canvas&, const RecipeArgs&);
void CheckBox(Canvas&, const RecipeArgs&);

}  // namespace tavl::pictures
