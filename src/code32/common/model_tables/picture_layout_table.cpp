// The PictureLayoutTable, built from the picture list the common-bitmap DLL's pictures are drawn from.
#include "common/model_tables/picture_layout_table.h"

#include "common/model_tables/picture_list.inc"

namespace tavl {
namespace {

#define TAVL_PICTURE_LAYOUT_ROW(id, name, width, height, x, y, flags, mode, colour, recipe, a, b, c, d) \
    {id, 0, x, y, flags, width, height, mode, colour},

constexpr PictureLayoutRow kPictureLayoutRows[] = {
    TAVL_PICTURE_LIST(TAVL_PICTURE_LAYOUT_ROW)
    {0, 0, 0, 0, 0, 0, 0, 0, 0},
};

#undef TAVL_PICTURE_LAYOUT_ROW

}  // namespace

const PictureLayoutRow* GetPictureLayoutTable() { return kPictureLayoutRows; }

}  // namespace tavl
