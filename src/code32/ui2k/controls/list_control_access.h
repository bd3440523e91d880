// What the list kinds share: the messages of a list box or a combo box, the rows of a control, the
// options of its item and the refusal of options that a rule hides.
#pragma once

#include <cstdint>
#include <vector>

#include "common/model_image/model_image.h"
#include "platform/base/win_types.h"

namespace tavl {

struct PrinterContext;
struct PageRecord;
struct ControlRecord;

// The messages of one control class.
struct ListMessages {
    UINT reset;
    UINT add;
    UINT count;
    UINT getSelection;
    UINT setSelection;
    UINT getData;
    UINT setData;
    UINT getText;
};
// Combo kinds (43, 48) use the CB_ messages, the others the LB_ messages.
const ListMessages& MessagesOf(const ControlRecord& control);

// The row's item data; -1 for no row.
LONG_PTR RowData(const ControlRecord& control, int row);
int SelectedRow(const ControlRecord& control);
// The first row whose item data is the value; -1 when none.
int FindRowByData(const ControlRecord& control, LONG_PTR value);
// Selects the row of the value unless it is already selected; without one clears the selection, or
// with KeepWhenMissing::Yes leaves it.
enum class KeepWhenMissing { No, Yes };
void SelectRowOfValue(const ControlRecord& control, LONG_PTR value, KeepWhenMissing keep);

// The control's compiled item when it is a list of options; a null record otherwise.
ImageRecord GetListItem(const PrinterContext* context, const ControlRecord& control);
// The option values of the list item in list order until an option value of 0, without those that
// a rule disables.
std::vector<uint16_t> EnabledOptions(PrinterContext* context, ImageRecord item);

// The control is greyed (its disabled state is set).
bool IsGreyed(const ControlRecord& control);
// Whether choosing the option is refused: the control's type-4 kind data asks for it, the control
// has a message id and a rule hides the option.
bool RefusesHiddenOption(PrinterContext* context, const ControlRecord& control, LONG_PTR option);
// Whether the option is hidden and the type-4 kind data names a marker picture to draw it with.
uint16_t HiddenOptionMarker(PrinterContext* context, const ControlRecord& control, LONG_PTR option);
// Shows the control's refusal message in an information box owned by the control.
void ShowRefusal(PrinterContext* context, const ControlRecord& control);

}  // namespace tavl
