// ControlKindTable: the handlers of each control kind, one row per kind.
#include <iterator>

#include "ui2k/controls/control_kinds.h"
#include "ui2k/controls/controls_needs.h"
#include "ui2k/controls/list_controls.h"

namespace tavl {
namespace {

// Maps a control's kind number to the handlers that start it, show its value, store a change and
// answer its messages. FindControlKind is the way in: callers get a row and call its slots,
// testing first for a null row and for null slots. Kinds that behave alike share functions, so a
// change to RefreshValueText or FillListControl reaches several rows. The table is constant and
// holds no state; what differs between two controls of one kind comes from the records passed to
// the handlers.
constexpr WNDPROC kShared = ControlSubclassProc;
// Installed by the two rows whose command is RunButtonItem, the push button and the utility
// button; the other rows use kShared.
constexpr WNDPROC kButton = ButtonControlProc;

// kind, OnActivate, OnInit, OnRefresh, OnCommand, OnMessage, WindowProc
constexpr ControlKind kControlKindTable[] = {
    {kKindValueText, nullptr, nullptr, RefreshValueText, nullptr, nullptr, kShared},
    {kKindPicture, StepPictureOption, nullptr, InvalidatePictureControl, nullptr, nullptr, kShared},
    {kKindIconPicture, StepPictureOption, nullptr, DrawIconPictures, nullptr, nullptr, kShared},
    {kKindGroupValueText, nullptr, nullptr, RefreshValueText, nullptr, nullptr, kShared},
    {kKindValueText5, nullptr, nullptr, RefreshValueText, nullptr, nullptr, kShared},
    {kKindValueText6, nullptr, nullptr, RefreshValueText, nullptr, nullptr, kShared},
    {kKindPushButton, nullptr, InitPushButton, RefreshValueText, RunButtonItem, ButtonMessage, kButton},
    {kKindCheckBox, ToggleCheckBox, nullptr, ShowButtonCheck, CheckStateChanged, nullptr, kShared},
    {kKindSpinBar, nullptr, InitSpinBar, ShowSpinPosition, nullptr, SpinBarMessage, kShared},
    {kKindUtilityButton, nullptr, InitUtilityButton, RefreshValueText, RunButtonItem, ButtonMessage, kButton},
    {kKindRadioButton, SelectRadioButton, nullptr, ShowButtonCheck, CheckStateChanged, nullptr, kShared},
    {kKindListBox, nullptr, FillListControl, SelectListValue, ListSelectionChanged, nullptr, kShared},
    {kKindComboBox, nullptr, FillComboControl, SelectComboValue, ComboSelectionChanged, nullptr, kShared},
    {kKindValueText44, nullptr, nullptr, RefreshValueText, nullptr, nullptr, kShared},
    {kKindValueText45, nullptr, nullptr, RefreshValueText, nullptr, nullptr, kShared},
    {kKindValueText46, nullptr, nullptr, RefreshValueText, nullptr, nullptr, kShared},
    {kKindPictureList, nullptr, FillListControl, nullptr, ListSelectionChanged, PictureListMessage, kShared},
    {kKindPictureCombo, nullptr, FillComboControl, SelectPictureComboValue, ComboSelectionChanged, PictureComboMessage, kShared},
    {kKindCheckList, nullptr, FillListControl, nullptr, ListSelectionChanged, CheckListMessage, kShared},
    {kKindPresetList, nullptr, FillPresetList, nullptr, PresetSelectionChanged, PresetListMessage, kShared},
    {kKindTextEdit, nullptr, InitTextEdit, ShowEditText, StoreEditText, nullptr, kShared},
    {kKindTextEdit62, nullptr, InitTextEdit, ShowEditText, StoreEditText, nullptr, kShared},
    {kKindNumericEdit, nullptr, InitNumericEdit, ShowEditNumber, StoreEditNumber, NumericEditMessage, kShared},
    {kKindValueText64, nullptr, nullptr, RefreshValueText, nullptr, nullptr, kShared},
    {kKindValueText65, nullptr, nullptr, RefreshValueText, nullptr, nullptr, kShared},
    {kKindSpinBar81, nullptr, InitSpinBar, ShowSpinPosition, nullptr, SpinBarMessage, kShared},
    {kKindScrollBar, nullptr, InitScrollBar, ShowScrollPosition, nullptr, HandleSliderMessage, kShared},
    {kKindValueText83, nullptr, nullptr, RefreshValueText, nullptr, nullptr, kShared},
    {kKindSlider, nullptr, InitScrollBar, ShowSliderPosition, nullptr, HandleSliderMessage, kShared},
    {kKindTrackBar, nullptr, InitTrackBar, ShowTrackPosition, nullptr, TrackBarMessage, kShared},
    {kKindValueText101, nullptr, nullptr, RefreshValueText, nullptr, nullptr, kShared},
    {kKindValueText102, nullptr, nullptr, RefreshValueText, nullptr, nullptr, kShared},
    {kKindTabControl, nullptr, InitTabControl, nullptr, nullptr, TabControlMessage, kShared},
    {kKindSettingsTree, nullptr, FillSettingsTree, nullptr, nullptr, SettingsTreeMessage, kShared},
};
// The array takes its size from its rows, so a lost or extra row would otherwise compile
// unnoticed. Change the number together with the table. It does not catch two rows with the same
// kind.
static_assert(std::size(kControlKindTable) == 34);

}  // namespace

// The pointer refers to the static table, so it stays valid and must not be freed.
const ControlKind* FindControlKind(uint16_t kind) {
    // Kind numbers have gaps, so they can't serve as an index: kind 21 is the seventh row. Were a
    // kind listed twice, the earlier row would win.
    for (const ControlKind& row : kControlKindTable) {
        if (row.kind == kind) return &row;
    }
    // A number between the groups, such as 7, ends here.
    return nullptr;
}

}  // namespace tavl
