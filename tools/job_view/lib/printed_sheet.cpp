// The output paper's size in dots, the scale ratios and the page resampled onto the sheet.
#include "printed_sheet.h"

#include <algorithm>

namespace tavl::view {
namespace {

constexpr uint64_t kTenthsOfMillimetrePerInch = 254;
constexpr uint64_t kPercent = 100;

uint32_t DotsOf(uint32_t tenthsOfMillimetre, uint32_t dpi) {
    return static_cast<uint32_t>(uint64_t{tenthsOfMillimetre} * dpi / kTenthsOfMillimetrePerInch);
}

}  // namespace

SheetGeometry PrintedSheetGeometry(uint32_t pageWidth, uint32_t pageHeight, uint32_t xDpi, uint32_t yDpi,
                                   const HeaderEffects& effects) {
    SheetGeometry sheet{pageWidth, pageHeight};
    const bool onOutputPaper = effects.outputPaper && xDpi != 0 && yDpi != 0;
    if (onOutputPaper) {
        PaperSize paper = *effects.outputPaper;
        // The printer turns the output paper as the page is turned.
        if ((pageWidth > pageHeight) != (paper.width > paper.length)) std::swap(paper.width, paper.length);
        sheet.width = std::max<uint32_t>(DotsOf(paper.width, xDpi), 1);
        sheet.height = std::max<uint32_t>(DotsOf(paper.length, yDpi), 1);
    }
    if (effects.scaling == Scaling::Percent) {
        sheet.numeratorX = effects.scaleWidth;
        sheet.numeratorY = effects.scaleLength;
        sheet.denominatorX = sheet.denominatorY = kPercent;
    } else if (effects.scaling == Scaling::FitToPaper || onOutputPaper) {
        // The larger of the two reductions (or the smaller enlargement) keeps the whole page on the sheet.
        const bool byWidth = uint64_t{sheet.width} * pageHeight <= uint64_t{sheet.height} * pageWidth;
        sheet.numeratorX = sheet.numeratorY = byWidth ? sheet.width : sheet.height;
        sheet.denominatorX = sheet.denominatorY = byWidth ? pageWidth : pageHeight;
    }
    return sheet;
}

PageCanvas PrintSheet(const PageCanvas& page, const SheetGeometry& sheet) {
    PageCanvas printed(sheet.width, sheet.height);
    const uint64_t scaledWidth = uint64_t{page.Width()} * sheet.numeratorX / sheet.denominatorX;
    const uint64_t scaledHeight = uint64_t{page.Height()} * sheet.numeratorY / sheet.denominatorY;
    const uint32_t width = static_cast<uint32_t>(std::min<uint64_t>(scaledWidth, sheet.width));
    const uint32_t height = static_cast<uint32_t>(std::min<uint64_t>(scaledHeight, sheet.height));
    for (uint32_t y = 0; y < height; ++y) {
        const uint32_t from = static_cast<uint32_t>(std::min<uint64_t>(y * sheet.denominatorY / sheet.numeratorY, page.Height() - 1));
        for (uint32_t x = 0; x < width; ++x) {
            const uint32_t column =
                static_cast<uint32_t>(std::min<uint64_t>(x * sheet.denominatorX / sheet.numeratorX, page.Width() - 1));
            printed.Put(x, y, page.At(column, from));
        }
    }
    return printed;
}

}  // namespace tavl::view
