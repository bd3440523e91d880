// The stamp drawn into a painted paper picture, in the picture's page fitted to its layout row.
#include "common/model_tables/picture_layout_table.h"
#include "ui2k/pictures/paper_picture_notice.h"
#include "ui2k/pictures/picture_drawing.h"
#include "ui2k/pictures/stamp_preview.h"

namespace tavl {
namespace {

// The area fitted to the layout row: the row's width unless centred horizontally (kept at the right
// edge when right-anchored), its height unless centred vertically (kept at the bottom when bottom-
// anchored), then moved by the row's offset.
RECT FitToRow(RECT area, const PictureLayoutRow& row) {
    if (!(row.placementFlags & kPictureCentreX)) {
        if (row.placementFlags & kPictureRightX) area.left = area.right - row.width;
        else area.right = area.left + row.width;
    }
    if (!(row.placementFlags & kPictureCentreY)) {
        if (row.placementFlags & kPictureBottomY) area.top = area.bottom - row.height;
        else area.bottom = area.top + row.height;
    }
    return {area.left + row.x, area.top + row.y, area.right + row.x, area.bottom + row.y};
}

}  // namespace

void DrawPaperPictureStamp(PrinterContext* context, const PaperPictureNotice& notice) {
    if (!notice.area) return;
    const PictureLayoutRow* rows = GetPictureLayoutTable();
    int count = 0;
    while (rows[count].pictureId != 0) ++count;
    RECT area = *notice.area;
    if (notice.layoutRow >= 0 && notice.layoutRow < count) area = FitToRow(area, rows[notice.layoutRow]);
    DrawPreview(context, notice.control, notice.pageWidth, notice.pageHeight, &area);
}

}  // namespace tavl
