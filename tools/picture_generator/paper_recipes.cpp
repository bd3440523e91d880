// Pictures of sheets of paper: the paper previews, the page layouts (n-up, poster, duplex, booklet),
// orientation, copies, rotation, custom sizes, scaling and margins.
#include <algorithm>
#include <string>

#include "picture_recipes.h"

namespace tavl::pictures {
namespace {

// Draws small pictures of paper sheets on a Canvas, from plain sheets to margins and open
// booklets. Each recipe reads its options from args.a to args.d, whose meanings differ between
// recipes, and leaves its result in the canvas. Work goes from back to front, because a later
// pixel replaces an earlier one: shadow and sheet first, then contents, then marks and arrows.
// Recipes with a state argument pass it to SetGreyed before drawing, since colours are greyed as
// they are written. SheetAt places most sheets, while GridShape and GridCell divide one into
// pages.
bool Greyed(int state) { return state == GREY; }

// A sheet of a given orientation, short side `side` and long side `side * 4 / 3`, centred on (cx, cy).
Box SheetAt(int cx, int cy, int side, int orientation) {
    // The product is formed before the division, so the ratio survives integer arithmetic: side 48
    // gives 64, and side 28 gives 37 (37.33 cut down).
    const int shortSide = side, longSide = side * 4 / 3;
    // Any orientation value other than LANDSCAPE gives an upright sheet.
    const int width = orientation == LANDSCAPE ? longSide : shortSide;
    const int height = orientation == LANDSCAPE ? shortSide : longSide;
    // Subtracting half the size the same way CentreX and CentreY add it makes them return exactly
    // cx and cy, for odd sizes too.
    return {cx - width / 2, cy - height / 2, width, height};
}

// A capital A drawn with lines in a box, upright or upside down.
void DrawLetterA(Canvas& canvas, const Box& box, bool upsideDown, Colour colour) {
    // These are the letter's own top and bottom: upside down, the apex goes to the lowest row of
    // the box. Bottom() is one past the last row, hence the - 1.
    const int top = upsideDown ? box.Bottom() - 1 : box.y, bottom = upsideDown ? box.y : box.Bottom() - 1;
    // The crossbar sits one pixel from the middle towards the feet. A box from y 10 with height 12
    // has its middle at 16, so the bar is at 17 upright and 15 upside down.
    const int middle = (box.y + box.Bottom()) / 2 + (upsideDown ? -1 : 1);
    canvas.Line(box.x, bottom, box.CentreX(), top, colour);
    canvas.Line(box.Right() - 1, bottom, box.CentreX(), top, colour);
    // Halfway down, each leg has come in by about a quarter of the width, so the bar is shortened
    // by that much at both ends to meet them.
    canvas.Line(box.x + box.width / 4, middle, box.Right() - 1 - box.width / 4, middle, colour);
}

// Centres the number in the cell. Glyphs are 5 rows high, so starting 2 above the centre puts the
// third row on it; "10" is 7 pixels wide and starts 3 to the left.
void DrawNumber(Canvas& canvas, const Box& cell, int number, Colour colour) {
    const std::string text = std::to_string(number);
    canvas.Text(cell.CentreX() - Canvas::TextWidth(text) / 2, cell.CentreY() - 2, text, colour);
}

// A two-headed dimension arrow.
void DimensionArrow(Canvas& canvas, int x0, int y0, int x1, int y1, Colour colour) {
    // Canvas::Arrow puts a head at its end point alone, so two arrows are drawn outwards from the
    // midpoint.
    canvas.Arrow((x0 + x1) / 2, (y0 + y1) / 2, x0, y0, colour);
    canvas.Arrow((x0 + x1) / 2, (y0 + y1) / 2, x1, y1, colour);
}

// The margin band along one edge of a sheet, with its dashed inner line.
void MarginBand(Canvas& canvas, const Box& sheet, int edge) {
    // The edge must be left, right or top. The band is kept one pixel inside the sheet so that its
    // black frame stays visible.
    constexpr int kBand = 5;
    Box band = sheet;
    if (edge == EDGE_LEFT) band = {sheet.x + 1, sheet.y + 1, kBand, sheet.height - 2};
    if (edge == EDGE_RIGHT) band = {sheet.Right() - 1 - kBand, sheet.y + 1, kBand, sheet.height - 2};
    if (edge == EDGE_TOP) band = {sheet.x + 1, sheet.y + 1, sheet.width - 2, kBand};
    canvas.Fill(band, LightBlue);
    // The dashed line runs just past the band on the side towards the sheet's middle. For a left
    // edge with sheet.x = 100, the band fills columns 101 to 105 and the line is at 106.
    if (edge == EDGE_TOP) {
        canvas.DashedLine(band.x, band.Bottom(), band.Right() - 1, band.Bottom(), Blue);
    } else {
        const int x = edge == EDGE_LEFT ? band.Right() : band.x - 1;
        canvas.DashedLine(x, band.y, x, band.Bottom() - 1, Blue);
    }
}

}  // namespace

// Callers must draw the sheet before its contents, as it fills the whole box with white. It also
// needs 2 pixels beyond the box to the right and below for its shadow.
void DrawSheet(Canvas& canvas, const Box& box) {
    // The shadow is a full box moved by 2 and drawn first; the white sheet then covers all but a
    // strip at the right and bottom.
    canvas.Fill({box.x + 2, box.y + 2, box.width, box.height}, DarkGrey);
    canvas.Fill(box, White);
    canvas.Frame(box, Black);
}

void DrawPosterMotif(Canvas& canvas, const Box& sheet, int columns, int rows, Colour sun, Colour hill) {
    // The shorter side sets the radius, so the disc fits in either orientation: a 48 x 64 sheet
    // gives radius 16, with the centre raised by 5.
    const int radius = std::min(sheet.width, sheet.height) / 3;
    canvas.Disc(sheet.CentreX(), sheet.CentreY() - radius / 3, radius, sun);
    // The hill's peak is the sheet's centre, so it must follow the disc to hide its lower part.
    canvas.Triangle(sheet.x + 3, sheet.Bottom() - 3, sheet.CentreX(), sheet.CentreY(), sheet.Right() - 4,
                    sheet.Bottom() - 3, hill);
    // The cuts come last to stay visible over the motif. Counting from 1 leaves out the outer
    // edge, so one column and one row draw no cut at all.
    for (int c = 1; c < columns; ++c) {
        const int x = sheet.x + sheet.width * c / columns;
        canvas.DashedLine(x, sheet.y, x, sheet.Bottom() - 1, Black);
    }
    for (int r = 1; r < rows; ++r) {
        const int y = sheet.y + sheet.height * r / rows;
        canvas.DashedLine(sheet.x, y, sheet.Right() - 1, y, Black);
    }
}

void DrawTextLines(Canvas& canvas, const Box& box, Colour colour) {
    int line = 0;
    // Lines are 3 rows apart and stop while a free row remains below. A box 12 high gets lines at
    // offsets 2, 5 and 8; offset 11 would touch its end.
    for (int y = box.y + 2; y + 1 < box.Bottom(); y += 3, ++line) {
        // Every fourth line stops at half width, like the end of a paragraph.
        const int end = line % 4 == 3 ? box.x + box.width / 2 : box.Right() - 3;
        // Boxes too narrow for a line of at least two pixels get none, since Line would otherwise
        // draw backwards from the left indent.
        if (end > box.x + 2) canvas.Line(box.x + 2, y, end, y, colour);
    }
}

Box CentredBox(const Canvas& canvas, int width, int height) {
    return {(canvas.Width() - width) / 2, (canvas.Height() - height) / 2, width, height};
}

Box PaperPicturePage(const Canvas& canvas, int orientation) {
    // The paper pictures' page: 50 x 69 upright, 68 x 50 on its side, placed so that the stamp
    // preview, which the driver draws (page size - 2) around the picture's centre moved up and left,
    // lies just inside the page's edge.
    const int cx = canvas.Width() / 2, cy = canvas.Height() / 2;
    // The offsets are deliberately not half the size: upright, the page runs from cx - 26 to cx +
    // 24 and from cy - 36 to cy + 33. The size is fixed, so on a smaller canvas the page is
    // clipped rather than scaled.
    return orientation == LANDSCAPE ? Box{cx - 35, cy - 28, 68, 50} : Box{cx - 26, cy - 36, 50, 69};
}

Box PreviewPage(const Canvas& canvas, int orientation) {
    // The preview pictures' page: as long as the picture's short side allows beside a margin and the
    // sheet's shadow, in the paper pictures' proportions, so that the whole page shows in a preview
    // control of the picture's size, upright or on its side.
    constexpr int kMargin = 3, kShadow = 2;
    // For a 100 x 80 canvas this is 80 - 6 - 2 = 72, and the short side becomes 72 * 50 / 69 = 52.
    const int longSide = std::min(canvas.Width(), canvas.Height()) - 2 * kMargin - kShadow;
    const int shortSide = longSide * 50 / 69;
    const int width = orientation == LANDSCAPE ? longSide : shortSide;
    const int height = orientation == LANDSCAPE ? shortSide : longSide;
    // The shadow counts as part of the page when centring. In the same example an upright page has
    // y = (80 - 72 - 2) / 2 = 3, and its shadow ends at 77, leaving 3 pixels below as well.
    return {(canvas.Width() - width - kShadow) / 2, (canvas.Height() - height - kShadow) / 2, width, height};
}

// Finds the smallest square grid that holds count pages: 4 gives 2 x 2 and 9 gives 3 x 3. The
// count must be at least 1, because the strip below would otherwise have zero columns or rows, by
// which GridCell divides.
void GridShape(int count, int orientation, int* columns, int* rows) {
    int side = 1;
    while (side * side < count) ++side;
    *columns = side;
    *rows = side;
    // The test catches every count that is not a perfect square, so each of those becomes a single
    // row or column.
    if (side * side != count) {  // two pages: side by side on a wide sheet, stacked on a tall one
        *columns = orientation == LANDSCAPE ? count : 1;
        *rows = orientation == LANDSCAPE ? 1 : count;
    }
}

// Returns the cell of the page with the zero-based index, which must be below columns * rows.
// Orders other than B, C and D fill row by row from the left. In a 2 x 2 grid, index 1 lands top
// right by default, top left in B, bottom left in C and bottom right in D.
Box GridCell(const Box& box, int columns, int rows, int index, int order) {
    int column = index % columns, row = index / columns;
    if (order == ORDER_B) column = columns - 1 - column;
    // C and D run down the columns, so the index is divided by the rows instead; D then mirrors
    // the columns, as B does for rows.
    if (order == ORDER_C || order == ORDER_D) {
        column = index / rows;
        row = index % rows;
        if (order == ORDER_D) column = columns - 1 - column;
    }
    // Both edges are computed from the whole width, so neighbours share an edge and the remainder
    // is spread: 61 pixels in 3 columns give edges at 20, 40 and 61, leaving no gap at the end.
    const int left = box.x + box.width * column / columns, right = box.x + box.width * (column + 1) / columns;
    const int top = box.y + box.height * row / rows, bottom = box.y + box.height * (row + 1) / rows;
    return {left, top, right - left, bottom - top};
}

// Uses args.a as the orientation and args.b as the choice of contents: plain text, text under a
// heading, text under a picture, or two columns.
void PaperPage(Canvas& canvas, const RecipeArgs& args) {
    const Box page = PaperPicturePage(canvas, args.a);
    DrawSheet(canvas, page);
    const Box inside{page.x + 3, page.y + 3, page.width - 6, page.height - 6};
    // The remainder lets any non-negative number pick a layout, so 5 looks like 1.
    switch (args.b % 4) {
        case 0:
            DrawTextLines(canvas, inside, DarkGrey);
            break;
        case 1:
            // The heading bar is indented by 2 to line up with the left indent of DrawTextLines.
            canvas.Fill({inside.x + 2, inside.y + 1, inside.width - 4, 4}, Blue);
            DrawTextLines(canvas, {inside.x, inside.y + 6, inside.width, inside.height - 6}, DarkGrey);
            break;
        case 2: {
            // On an upright page the inside is 44 x 63, so the picture is 40 x 31. The text below
            // starts at offset 34 and is 28 high, ending at 62, within the inside area.
            const Box picture{inside.x + 2, inside.y + 2, inside.width - 4, inside.height / 2};
            canvas.Fill(picture, LightBlue);
            canvas.Disc(picture.Right() - 7, picture.y + 6, 3, Yellow);
            canvas.Triangle(picture.x, picture.Bottom() - 1, picture.x + picture.width / 3, picture.y + 8,
                            picture.CentreX() + 4, picture.Bottom() - 1, Green);
            DrawTextLines(canvas, {inside.x, picture.Bottom() + 1, inside.width, inside.height / 2 - 3}, DarkGrey);
            break;
        }
        default:
            DrawTextLines(canvas, {inside.x, inside.y, inside.width / 2, inside.height}, DarkGrey);
            DrawTextLines(canvas, {inside.CentreX(), inside.y, inside.width / 2, inside.height}, DarkGrey);
            break;
    }
}

// Takes the page count from args.a, the order from args.b, the orientation from args.c and the
// state from args.d.
void NupSheet(Canvas& canvas, const RecipeArgs& args) {
    canvas.SetGreyed(Greyed(args.d));
    // The centre is moved up and left by one to balance the 2-pixel shadow on the other sides.
    const Box sheet = SheetAt(canvas.Width() / 2 - 1, canvas.Height() / 2 - 1, 48, args.c);
    DrawSheet(canvas, sheet);
    int columns = 1, rows = 1;
    GridShape(args.a, args.c, &columns, &rows);
    const Box inside{sheet.x + 2, sheet.y + 2, sheet.width - 4, sheet.height - 4};
    for (int i = 0; i < args.a; ++i) {
        const Box cell = GridCell(inside, columns, rows, i, args.b);
        // Each frame is one pixel smaller than its cell all round, so neighbouring pages stand 2
        // pixels apart.
        canvas.Frame({cell.x + 1, cell.y + 1, cell.width - 2, cell.height - 2}, LightGrey);
        DrawNumber(canvas, cell, i + 1, Blue);
    }
}

void PosterSheet(Canvas& canvas, const RecipeArgs& args) {
    canvas.SetGreyed(Greyed(args.c));
    const Box sheet = SheetAt(canvas.Width() / 2 - 1, canvas.Height() / 2 - 1, 48, args.b);
    DrawSheet(canvas, sheet);
    int columns = 1, rows = 1;
    // The grid is the one NupSheet uses, so two parts give one upright cut on a wide sheet and one
    // level cut on a tall sheet.
    GridShape(args.a, args.b, &columns, &rows);
    DrawPosterMotif(canvas, sheet, columns, rows, Red, Green);
}

void DuplexSheet(Canvas& canvas, const RecipeArgs& args) {
    canvas.SetGreyed(Greyed(args.c));
    const int cx = canvas.Width() / 2, cy = canvas.Height() / 2;
    const Box back = SheetAt(cx + 6, cy + 2, 28, args.b);
    const Box front = SheetAt(cx - 6, cy - 2, 28, args.b);
    // The back sheet goes first, so the front one overlaps it; its grey fill leaves out the border
    // pixels to keep the frame.
    DrawSheet(canvas, back);
    canvas.Fill({back.x + 1, back.y + 1, back.width - 2, back.height - 2}, PaleGrey);
    DrawSheet(canvas, front);
    DrawTextLines(canvas, {front.x + 2, front.y + 2, front.width - 4, front.height - 4}, LightGrey);
    // The bound edge: a thick bar with three holes.
    Box bar{front.x, front.y, 4, front.height};
    if (args.a == EDGE_RIGHT) bar = {front.Right() - 4, front.y, 4, front.height};
    if (args.a == EDGE_TOP) bar = {front.x, front.y, front.width, 4};
    canvas.Fill(bar, DarkBlue);
    // The holes sit at the quarters of the bar: a height of 37 puts them at 9, 18 and 27. White is
    // left alone by greying, so they still show on a greyed bar.
    for (int i = 1; i <= 3; ++i) {
        if (args.a == EDGE_TOP) canvas.Dot(bar.x + bar.width * i / 4, bar.y + 2, White);
        else canvas.Dot(bar.x + 2, bar.y + bar.height * i / 4, White);
    }
}

void BookletSheet(Canvas& canvas, const RecipeArgs& args) {
    canvas.SetGreyed(Greyed(args.c));
    const bool acrossTop = args.a == BOOK_AT || args.a == BOOK_BT;
    const int cx = canvas.Width() / 2;
    // An open booklet: two pages meeting at the spine, and an arrow above (or beside) it showing
    // which way the pages turn.
    const Box first = acrossTop ? Box{cx - 24, 3, 36, 19} : Box{cx - 30, 9, 30, 33};
    const Box second = acrossTop ? Box{cx - 24, 22, 36, 19} : Box{cx, 9, 30, 33};
    for (const Box& page : {first, second}) {
        DrawSheet(canvas, page);
        DrawTextLines(canvas, {page.x + 2, page.y + 2, page.width - 4, page.height - 4}, LightGrey);
    }
    // The spine line goes over the two page frames that meet here, so it must follow the loop.
    if (acrossTop) canvas.Line(first.x, second.y, first.Right() - 1, second.y, DarkBlue);
    else canvas.Line(cx, first.y, cx, first.Bottom() - 1, DarkBlue);
    const bool stapled = args.a == BOOK_BL || args.a == BOOK_BR || args.a == BOOK_BT;
    if (stapled) {
        for (int i = 1; i <= 2; ++i) {
            // The staples lie across the spine at its thirds, at 12 and 24 of 36 pixels; the - 1
            // centres each 3-pixel length on its point.
            if (acrossTop) canvas.Fill({first.x + first.width * i / 3 - 1, second.y - 1, 3, 2}, Black);
            else canvas.Fill({cx - 1, first.y + first.height * i / 3 - 1, 2, 3}, Black);
        }
    }
    // The arrow lies on row 3, above pages that start at row 9. Its head reaches from row -1 to 7,
    // and Dot drops the part outside the canvas.
    if (args.a == BOOK_AL || args.a == BOOK_BL) canvas.Arrow(second.Right() - 2, 3, first.x + 2, 3, Red);
    else if (args.a == BOOK_AR || args.a == BOOK_BR) canvas.Arrow(first.x + 2, 3, second.Right() - 2, 3, Red);
    else canvas.Arrow(first.Right() + 8, second.Bottom() - 2, first.Right() + 8, first.y + 2, Red);
}

void Orientation(Canvas& canvas, const RecipeArgs& args) {
    canvas.SetGreyed(Greyed(args.b));
    const Box sheet = SheetAt(canvas.Width() / 2, canvas.Height() / 2, 32, args.a);
    DrawSheet(canvas, sheet);
    // The letter's box is the same for both orientations, so only the paper turns around an
    // upright A.
    DrawLetterA(canvas, {sheet.CentreX() - 7, sheet.CentreY() - 8, 15, 16}, false, Blue);
}

void Copies(Canvas& canvas, const RecipeArgs& args) {
    canvas.SetGreyed(Greyed(args.d));
    const bool collated = args.a == 1, reversed = args.b == 1, faceUp = args.c == 1;
    for (int stack = 0; stack < 2; ++stack) {
        // Positions are fixed, not centred: the stacks start at 12 and 54, and with offsets and
        // shadows they need a canvas of at least 84 x 42 to show whole.
        const int left = 12 + stack * 42;
        for (int sheet = 0; sheet < 3; ++sheet) {
            const Box box{left + sheet * 4, 6 + sheet * 4, 20, 26};
            DrawSheet(canvas, box);
            if (faceUp) canvas.Fill({box.x + 1, box.y + 1, box.width - 2, box.height - 2}, PaleGrey);
            // The sheet on top is the last drawn; collated sets run 1, 2, 3 (3, 2, 1 reversed).
            const int inSet = reversed ? sheet + 1 : 3 - sheet;
            DrawNumber(canvas, box, collated ? inSet : stack + 1, faceUp ? DarkGrey : Blue);
        }
    }
}

void Rotation(Canvas& canvas, const RecipeArgs& args) {
    const Box left = SheetAt(22, canvas.Height() / 2, 28, args.b);
    // The right sheet stands 24 from its edge against 22 on the left, which leaves room for its
    // shadow.
    const Box right = SheetAt(canvas.Width() - 24, canvas.Height() / 2, 28, args.b);
    DrawSheet(canvas, left);
    DrawSheet(canvas, right);
    DrawLetterA(canvas, {left.CentreX() - 5, left.CentreY() - 6, 11, 12}, false, Blue);
    DrawLetterA(canvas, {right.CentreX() - 5, right.CentreY() - 6, 11, 12}, args.a == 2, Blue);
    const int cx = canvas.Width() / 2;
    canvas.Ring(cx, canvas.Height() / 2, 7, Red);
    // Painting the background colour over the ring's centre row and below leaves an upper arc. It
    // erases whatever else lies there, so the arrowhead on the arc's right end must be drawn
    // afterwards.
    canvas.Fill({cx - 8, canvas.Height() / 2, 17, 8}, Key);
    canvas.Triangle(cx + 4, canvas.Height() / 2, cx + 10, canvas.Height() / 2, cx + 7, canvas.Height() / 2 + 4, Red);
}

void CustomSize(Canvas& canvas, const RecipeArgs& args) {
    // The sheet is moved right and down to leave room for the dimension arrows on its left and
    // above it.
    const Box sheet = SheetAt(canvas.Width() / 2 + 6, canvas.Height() / 2 + 2, 30, args.b);
    DrawSheet(canvas, sheet);
    DimensionArrow(canvas, sheet.x, sheet.y - 4, sheet.Right() - 1, sheet.y - 4, Blue);
    DimensionArrow(canvas, sheet.x - 5, sheet.y, sheet.x - 5, sheet.Bottom() - 1, Blue);
    // The edge that feeds first.
    const int y = args.a == EDGE_TOP ? sheet.y + 1 : sheet.Bottom() - 3;
    canvas.Fill({sheet.x + 1, y, sheet.width - 2, 2}, Red);
}

void ScaleSheet(Canvas& canvas, const RecipeArgs& args) {
    const Box small = SheetAt(18, canvas.Height() / 2, 20, args.a);
    const Box large = SheetAt(canvas.Width() - 26, canvas.Height() / 2, 32, args.a);
    DrawSheet(canvas, small);
    DrawSheet(canvas, large);
    // Line spacing is fixed, so the larger sheet shows more and longer lines, not magnified ones.
    DrawTextLines(canvas, small, LightGrey);
    DrawTextLines(canvas, large, LightGrey);
    canvas.Arrow(small.Right() + 4, canvas.Height() / 2, large.x - 4, canvas.Height() / 2, Red);
}

void SimplexMargin(Canvas& canvas, const RecipeArgs& args) {
    canvas.SetGreyed(Greyed(args.d));
    const Box sheet = SheetAt(canvas.Width() / 2, canvas.Height() / 2, 32, args.c);
    DrawSheet(canvas, sheet);
    // The band must come before the letter, which would be painted over where they overlap.
    MarginBand(canvas, sheet, args.a);
    DrawLetterA(canvas, {sheet.CentreX() - 5, sheet.CentreY() - 6, 11, 12}, args.b == 1, Blue);
    // The side the margin is made on.
    const int x = args.a == EDGE_LEFT ? sheet.x - 14 : sheet.Right() + 14;
    // The arrow starts 4 pixels outside the sheet and points away from it, with its tip at 14.
    canvas.Arrow(args.a == EDGE_LEFT ? sheet.x - 4 : sheet.Right() + 4, sheet.CentreY(), x, sheet.CentreY(), Red);
}

void DuplexMargin(Canvas& canvas, const RecipeArgs& args) {
    canvas.SetGreyed(Greyed(args.c));
    // The centres are 40 apart. Sheets of side 30 on their side are 40 wide and just meet, and the
    // back then covers the front's shadow at the join.
    const Box front = SheetAt(canvas.Width() / 2 - 20, canvas.Height() / 2, 30, args.b);
    const Box back = SheetAt(canvas.Width() / 2 + 20, canvas.Height() / 2, 30, args.b);
    DrawSheet(canvas, front);
    DrawSheet(canvas, back);
    // The back of a sheet bound at one side has its margin on the other side.
    const int backEdge = args.a == EDGE_LEFT ? EDGE_RIGHT : args.a == EDGE_RIGHT ? EDGE_LEFT : EDGE_TOP;
    // A top margin stays at the top on both sheets, so both calls get the edge MarginBand expects
    // as long as args.a is one of its three.
    MarginBand(canvas, front, args.a);
    MarginBand(canvas, back, backEdge);
    DrawNumber(canvas, front, 1, Blue);
    DrawNumber(canvas, back, 2, Blue);
}

}  // namespace tavl::pictures
