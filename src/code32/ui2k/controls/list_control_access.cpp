// The rows of list and combo controls, the options of their items and the refusal of hidden options.
#include "ui2k/controls/list_control_access.h"

#include "common/availability/control_state.h"
#include "common/context/printer_context.h"
#include "common/model_image/model_image_layout.h"
#include "common/model_tables/page_table.h"
#include "common/resources/resource_dlls.h"
#include "common/rules/rules_option_state.h"
#include "platform/windows/commctrl.h"
#include "ui2k/controls/control_kinds.h"

namespace tavl {
namespace {

// The values are matched to the fields of ListMessages by position alone. All are UINT, so a
// swapped pair would compile and send the wrong message; both tables must keep the order of the
// struct.
constexpr ListMessages kListBoxMessages{LB_RESETCONTENT, LB_ADDSTRING, LB_GETCOUNT, LB_GETCURSEL,
                                        LB_SETCURSEL,    LB_GETITEMDATA, LB_SETITEMDATA, LB_GETTEXT};
constexpr ListMessages kComboBoxMessages{CB_RESETCONTENT, CB_ADDSTRING, CB_GETCOUNT, CB_GETCURSEL,
                                         CB_SETCURSEL,    CB_GETITEMDATA, CB_SETITEMDATA, CB_GETLBTEXT};

LRESULT Send(const ControlRecord& control, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
    return SendMessageW(control.window, message, wParam, lParam);
}

// One of the two pick bits within the block mask is enough; other kinds have no option list to
// walk.
bool IsOptionList(ImageRecord item) {
    const uint16_t kind = item.U16(image::item::kKind) & image::kind::kBlockMask;
    return (kind & (image::kind::kPickOne | image::kind::kPickMany)) != 0;
}

const RuleMarkerData* RuleMarkerOf(const ControlRecord& control) {
    return static_cast<const RuleMarkerData*>(GetKindData(&control, kKindDataRuleMarker));
}

// The option is cut to 16 bits, so a row value of -1 would be looked up as 65535. A control
// without an image item hides nothing.
bool IsHiddenByRule(PrinterContext* context, const ControlRecord& control, LONG_PTR option) {
    const ImageRecord item = GetControlImageItem(context, &control);
    return item && IsOptionHidden(item, static_cast<uint16_t>(option), context) != 0;
}

}  // namespace

// Kinds not named here get the LB_ messages, so a new combo kind must be added to this test. The
// LB_ numbers do not mean the same to a combo box.
const ListMessages& MessagesOf(const ControlRecord& control) {
    const bool combo = control.kind == kKindComboBox || control.kind == kKindPictureCombo;
    return combo ? kComboBoxMessages : kListBoxMessages;
}

// A negative row is answered here, since the cast to WPARAM would turn it into a huge index.
// Windows also reports a failed read as -1, so a stored value of -1 cannot be told from an error.
LONG_PTR RowData(const ControlRecord& control, int row) {
    return row < 0 ? -1 : Send(control, MessagesOf(control).getData, static_cast<WPARAM>(row));
}

int SelectedRow(const ControlRecord& control) {
    return static_cast<int>(Send(control, MessagesOf(control).getSelection));
}

// Asks the control row by row. With item data 5, 9, 9 the value 9 gives row 1. A failed count is
// -1, so the loop does not run and the answer is -1.
int FindRowByData(const ControlRecord& control, LONG_PTR value) {
    const int count = static_cast<int>(Send(control, MessagesOf(control).count));
    for (int row = 0; row < count; ++row) {
        if (RowData(control, row) == value) return row;
    }
    return -1;
}

void SelectRowOfValue(const ControlRecord& control, LONG_PTR value, KeepWhenMissing keep) {
    const int row = FindRowByData(control, value);
    if (row < 0 && keep == KeepWhenMissing::Yes) return;
    if (row >= 0 && row == SelectedRow(control)) return;
    // A missing value arrives here as row -1, which clears the selection. Selecting by message
    // sends no change notification to the parent, so a refresh does not run the change path.
    Send(control, MessagesOf(control).setSelection, static_cast<WPARAM>(row));
}

ImageRecord GetListItem(const PrinterContext* context, const ControlRecord& control) {
    const ImageRecord item = GetControlImageItem(context, &control);
    return item && IsOptionList(item) ? item : ImageRecord{};
}

std::vector<uint16_t> EnabledOptions(PrinterContext* context, ImageRecord item) {
    std::vector<uint16_t> options;
    if (!item || !context->modelImage) return options;
    const ModelImageView view(context->modelImage);
    ForEachInList(view, item.Link(image::item::kValueBlock), image::option::kNext, LinkForm::Plain,
                  [&](ImageRecord node) {
                      const uint16_t option = node.U16(image::option::kValueId);
                      // A value of 0 ends the walk, whatever follows it: from 3, 5, 0, 7 with 5
                      // disabled the result is just 3.
                      if (option == 0) return false;
                      // Only disabled options are left out. One that is merely hidden stays in the
                      // list, where HiddenOptionMarker can mark it and RefusesHiddenOption can
                      // turn down its choice.
                      if (!IsOptionDisabled(item, option, context)) options.push_back(option);
                      return true;
                  });
    return options;
}

bool IsGreyed(const ControlRecord& control) { return (control.state & kControlWindowGreyedBits) != 0; }

bool RefusesHiddenOption(PrinterContext* context, const ControlRecord& control, LONG_PTR option) {
    const RuleMarkerData* marker = RuleMarkerOf(control);
    // The message id is required because ShowRefusal loads its text by it. The rule lookup comes
    // last, so it runs only for controls that ask for the refusal.
    return marker && marker->refuseHidden != 0 && control.messageId != 0 &&
           IsHiddenByRule(context, control, option);
}

// Unlike RefusesHiddenOption this does not look at the message id, so an option can carry the
// marker and still be accepted when chosen.
uint16_t HiddenOptionMarker(PrinterContext* context, const ControlRecord& control, LONG_PTR option) {
    const RuleMarkerData* marker = RuleMarkerOf(control);
    if (!marker || marker->refuseHidden == 0 || marker->markerPicture == 0) return 0;
    return IsHiddenByRule(context, control, option) ? marker->markerPicture : 0;
}

// The work area must exist and the message id be set; RefusesHiddenOption checks just the id. The
// text goes through the shared workText buffer and overwrites what a caller left there.
void ShowRefusal(PrinterContext* context, const ControlRecord& control) {
    WCHAR* text = context->workArea->ui.workText;
    LoadDriverString(context, control.messageId, text, kWorkTextChars, ExpandValue::No);
    MessageBoxW(control.window, text, u"Information", MB_ICONINFORMATION);
}

}  // namespace tavl
