// The setup page's preview pictures, the size of the preview control. They share one page, fitted to
// the picture, so that several of them drawn over one another (their Key background left
// transparent) make one preview: a page, its layout, then marks such as cell borders, page order or
// the bound edge.
#include <algorithm>
#include <iterator>

#include "picture_recipes.h"

namespace tavl::pictures {
namespace {

constexpr Colour kCellColours[] = {Red, Green, Blue, Orange, Magenta, Cyan};

Box Inside(const Box& box, int by) { return {box.x + by, box.y + by, box.width - 2 * by, box.height - 2 * by}; }

// A small page of content in a cell: a coloured (or grey) block over text lines.
void CellContent(Canvas& canvas, const Box& cell, int index, bool colour) {
    const Box inner = Inside(cell, std::max(1, std::min(cell.width, cell.height) / 8));
    const Colour block = colour ? kCellColours[index % std::size(kCellColours)] : DarkGrey;
    canvas.Fill({inner.x, inner.y, inner.width, std::max(1, inner.height / 3)}, block);
    DrawTextLines(canvas, {inner.x - 2, inner.y + inner.height / 3, inner.width + 2, inner.height * 2 / 3},
                  LightGrey);
}

void Grid(const Canvas& canvas, int count, int orientation, Box* page, int* columns, int* rows) {
    *page = PreviewPage(canvas, orientation);
    GridShape(count, orientation, columns, rows);
}

}  // namespace

// The preview's first picture, under the page of the current settings: a pale desk and no page of its
// own, so that a page drawn on its side over it leaves no upright page showing around it. Its
// bottom-left pixel keeps the key colour, which the driver takes from that pixel.
void PreviewBase(Canvas& canvas, const RecipeArgs&) {
    canvas.Fill({0, 0, canvas.Width(), canvas.Height()}, PaleGrey);
    canvas.Dot(0, canvas.Height() - 1, Key);
}

void PreviewNup(Canvas& canvas, const RecipeArgs& args) {
    Box page{};
    int columns = 1, rows = 1;
    Grid(canvas, args.a, args.c, &page, &columns, &rows);
    DrawSheet(canvas, page);
    for (int i = 0; i < args.a; ++i) {
        CellContent(canvas, GridCell(Inside(page, 2), columns, rows, i, ORDER_A), i, args.b == COLOUR);
    }
}

void PreviewLines(Canvas& canvas, const RecipeArgs& args) {
    Box page{};
    int columns = 1, rows = 1;
    Grid(canvas, args.a, args.b, &page, &columns, &rows);
    for (int i = 0; i < args.a; ++i) canvas.Frame(GridCell(Inside(page, 2), columns, rows, i, ORDER_A), Black);
}

void PreviewPoster(Canvas& canvas, const RecipeArgs& args) {
    Box page{};
    int columns = 1, rows = 1;
    Grid(canvas, args.a, args.c, &page, &columns, &rows);
    DrawSheet(canvas, page);
    const bool colour = args.b == COLOUR;
    DrawPosterMotif(canvas, page, columns, rows, colour ? Red : DarkGrey, colour ? Green : Black);
}

void PreviewBooklet(Canvas& canvas, const RecipeArgs& args) {
    const Box page = PreviewPage(canvas, args.c);
    DrawSheet(canvas, page);
    const bool colour = args.b == COLOUR;
    const bool across = page.width > page.height;
    const Box first = across ? Box{page.x + 2, page.y + 2, page.width / 2 - 2, page.height - 4}
                             : Box{page.x + 2, page.y + 2, page.width - 4, page.height / 2 - 2};
    const Box second = across ? Box{page.CentreX() + 1, page.y + 2, page.width / 2 - 3, page.height - 4}
                              : Box{page.x + 2, page.CentreY() + 1, page.width - 4, page.height / 2 - 3};
    // The booklet's page numbers run the way the booklet opens.
    const bool rightToLeft = args.a == BOOK_AR || args.a == BOOK_BR;
    CellContent(canvas, rightToLeft ? second : first, 0, colour);
    CellContent(canvas, rightToLeft ? first : second, 1, colour);
    if (across) canvas.Line(page.CentreX(), page.y, page.CentreX(), page.Bottom() - 1, DarkBlue);
    else canvas.Line(page.x, page.CentreY(), page.Right() - 1, page.CentreY(), DarkBlue);
    if (args.a == BOOK_BL || args.a == BOOK_BR || args.a == BOOK_B) {
        for (int i = 1; i <= 2; ++i) {
            if (across) canvas.Fill({page.CentreX() - 1, page.y + page.height * i / 3 - 1, 2, 3}, Black);
            else canvas.Fill({page.x + page.width * i / 3 - 1, page.CentreY() - 1, 3, 2}, Black);
        }
    }
}

void PreviewOrder(Canvas& canvas, const RecipeArgs& args) {
    Box page{};
    int columns = 1, rows = 1;
    Grid(canvas, args.a, args.c, &page, &columns, &rows);
    const Box inside = Inside(page, 2);
    for (int i = 0; i + 1 < args.a; ++i) {
        const Box from = GridCell(inside, columns, rows, i, args.b);
        const Box to = GridCell(inside, columns, rows, i + 1, args.b);
        canvas.Arrow(from.CentreX(), from.CentreY(), to.CentreX(), to.CentreY(), Red);
    }
}

void PreviewBinding(Canvas& canvas, const RecipeArgs& args) {
    const Box page = PreviewPage(canvas, args.b);
    Box band{page.x + 1, page.y + 1, 6, page.height - 2};
    if (args.a == EDGE_RIGHT) band.x = page.Right() - 7;
    if (args.a == EDGE_TOP) band = {page.x + 1, page.y + 1, page.width - 2, 6};
    canvas.Fill(band, LightBlue);
    for (int i = 1; i <= 3; ++i) {
        if (args.a == EDGE_TOP) canvas.Disc(band.x + band.width * i / 4, band.CentreY(), 1, DarkBlue);
        else canvas.Disc(band.CentreX(), band.y + band.height * i / 4, 1, DarkBlue);
    }
}

void PreviewScale(Canvas& canvas, const RecipeArgs& args) {
    const Box page = PreviewPage(canvas, args.b);
    DrawSheet(canvas, page);
    const bool larger = args.a == SCALE_LARGER;
    const Box content = larger ? Inside(page, 3) : Inside(page, std::min(page.width, page.height) / 4);
    canvas.Fill(content, larger ? LightBlue : PaleGrey);
    DrawTextLines(canvas, content, DarkGrey);
    // Arrows from the content's corners: outward to enlarge, inward to reduce, both to fit.
    const int cx = page.CentreX(), cy = page.CentreY();
    const int dx = page.width / 2 - 4, dy = page.height / 2 - 4;
    for (int sx : {-1, 1}) {
        for (int sy : {-1, 1}) {
            const int nearX = cx + sx * dx / 3, nearY = cy + sy * dy / 3, farX = cx + sx * dx, farY = cy + sy * dy;
            if (args.a == SCALE_SMALLER) canvas.Arrow(farX, farY, nearX, nearY, Red);
            else canvas.Arrow(nearX, nearY, farX, farY, Red);
        }
    }
}

void PreviewMark(Canvas& canvas, const RecipeArgs& args) {
    const Box page = PreviewPage(canvas, args.b);
    switch (args.a) {
        case MARK_SLIP: {
            const Box slip{page.x - 6, page.y - 5, page.width, page.height};
            DrawSheet(canvas, slip);
            canvas.Fill(Inside(slip, 1), Yellow);
            break;
        }
        case MARK_OVER: {
            const Box logo{page.x + 4, page.y + 4, page.width / 2, 9};
            canvas.Frame(logo, Orange);
            canvas.Text(logo.x + 2, logo.y + 2, "LOGO", Orange);
            canvas.Frame(Inside(page, 2), Orange);
            break;
        }
        case MARK_HF:
            canvas.Fill({page.x + 3, page.y + 2, page.width - 6, 2}, Blue);
            canvas.Fill({page.CentreX() - 4, page.Bottom() - 4, 9, 2}, Blue);
            break;
        case MARK_TIMER:
            canvas.Disc(page.Right() - 8, page.y + 8, 6, White);
            canvas.Ring(page.Right() - 8, page.y + 8, 6, Black);
            canvas.Line(page.Right() - 8, page.y + 8, page.Right() - 8, page.y + 4, Black);
            canvas.Line(page.Right() - 8, page.y + 8, page.Right() - 5, page.y + 8, Red);
            break;
        case MARK_MARGIN: {
            const Box inner = Inside(page, 6);
            canvas.DashedLine(inner.x, page.y + 1, inner.x, page.Bottom() - 2, Blue);
            canvas.DashedLine(inner.Right(), page.y + 1, inner.Right(), page.Bottom() - 2, Blue);
            canvas.DashedLine(page.x + 1, inner.y, page.Right() - 2, inner.y, Blue);
            canvas.DashedLine(page.x + 1, inner.Bottom(), page.Right() - 2, inner.Bottom(), Blue);
            break;
        }
        default: {  // a preprinted form: four boxes to fill in, spread down the page
            const int pitch = (page.height - 8) / 4;
            for (int row = 0; row < 4; ++row) {
                canvas.Frame({page.x + 4, page.y + 6 + row * pitch, page.width - 8, pitch - 3}, Green);
            }
            break;
        }
    }
}

}  // namespace tavl::pictures
