// OptionPictureTable: the pictures and hints of the options of picture combos.
#include <iterator>

#include "common/model_tables/page_table.h"
#include "ui2k/controls/list_control_access.h"
#include "ui2k/controls/list_controls.h"

namespace tavl {
namespace {

// Finds the picture drawn beside an option of a picture combo and the hint shown for it. Both
// lookups go through one search of a constant table by control id and option, and both answer 0
// when no row matches.
struct OptionPictureRow {
    uint16_t controlId;
    uint16_t option;  // 0 ends the table
    uint16_t picture;
    uint16_t greyedPicture;  // 0: the picture serves greyed controls too
    uint16_t hint;
};
// The search stops at the first row whose option is 0, so a new row belongs above the closing zero
// row; below it, it would not be found.
constexpr OptionPictureRow kOptionPictureTable[] = {
    {2050, 39, 6500, 0, 2600},
    {2050, 38, 6500, 0, 2600},
    {2050, 27356, 6500, 0, 2600},
    {2050, 27357, 6500, 0, 2600},
    {0, 0, 0, 0, 0},
};

const OptionPictureRow* FindRow(const ControlRecord* control, uint16_t option) {
    if (!control) return nullptr;
    for (const OptionPictureRow& row : kOptionPictureTable) {
        if (row.option == 0) break;
        if (row.controlId == control->controlId && row.option == option) return &row;
    }
    return nullptr;
}

}  // namespace

uint16_t FindOptionPicture(const ControlRecord* control, uint16_t option) {
    const OptionPictureRow* row = FindRow(control, option);
    if (!row) return 0;
    // Option 39 of control 2050 has 0 as its greyed picture, so it gives 6500 whether the control
    // is greyed or not.
    return IsGreyed(*control) && row->greyedPicture != 0 ? row->greyedPicture : row->picture;
}

uint16_t FindOptionHint(const ControlRecord* control, uint16_t option) {
    const OptionPictureRow* row = FindRow(control, option);
    return row ? row->hint : 0;
}

}  // namespace tavl
