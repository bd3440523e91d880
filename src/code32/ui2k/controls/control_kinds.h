// The control kinds of the page tables, their per-kind handlers (ControlKindTable) and the framework
// that binds a control window to its record and routes the page's messages to the handlers.
#pragma once

#include <cstdint>

#include "common/model_tables/page_control_kind_data.h"
#include "platform/windows/user32.h"

namespace tavl {

struct PrinterContext;
struct PageRecord;
struct ControlRecord;

// The kind numbers the page tables store.
enum ControlKindId : uint16_t {
    kKindValueText = 1,
    kKindPicture = 2,
    kKindIconPicture = 3,
    kKindGroupValueText = 4,
    kKindValueText5 = 5,
    kKindValueText6 = 6,
    kKindPushButton = 21,
    kKindCheckBox = 22,
    kKindSpinBar = 23,
    kKindUtilityButton = 24,
    kKindRadioButton = 41,
    kKindListBox = 42,
    kKindComboBox = 43,
    kKindValueText44 = 44,
    kKindValueText45 = 45,
    kKindValueText46 = 46,
    kKindPictureList = 47,
    kKindPictureCombo = 48,
    kKindCheckList = 49,
    kKindPresetList = 50,
    kKindTextEdit = 61,
    kKindTextEdit62 = 62,
    kKindNumericEdit = 63,
    kKindValueText64 = 64,
    kKindValueText65 = 65,
    kKindSpinBar81 = 81,
    kKindScrollBar = 82,
    kKindValueText83 = 83,
    kKindSlider = 84,
    kKindTrackBar = 85,
    kKindValueText101 = 101,
    kKindValueText102 = 102,
    kKindTabControl = 104,
    kKindSettingsTree = 105,
};

// Control flags (ControlRecord::flags).
enum : uint32_t {
    kControlUnitConverted = 0x80000000,    // a length in 1/1200 inch shown in the display unit
    kControlVersionTrigger = 0x20000000,   // the version dialog's trigger labels (setting 634 is 0)
    kControlPictureOnlyList = 0x8000000,   // owner-drawn picture list drawing only the option's picture
    kControlPresetNameList = 0x4000000,    // list or combo of the option list or preset name
    kControlSavePresetButton = 0x2000000,  // the save-preset button
    kControlKeepSpaces = 0x800000,         // text edit keeps leading and trailing spaces
    kControlFileNameEdit = 0x400000,       // text edit of a file name (at most 260 characters)
    kControlNoArrowStep = 0x200000,        // numeric edit that does not step with the arrow keys
    kControlPrintTypeList = 0x100000,      // the print-type list; replaces all other bits
};

// The WM_COMMAND code that SelectComboItemByData hands to a combo's OnCommand (notification 1 in
// the high word).
constexpr WPARAM kSelectedByDataCommand = 0x10000;

// The handler slots of one kind; each takes the context, the page and the control first. A null
// slot is skipped.
using ControlActivateProc = int (*)(PrinterContext* context, PageRecord* page, ControlRecord* control,
                                    UINT message, WPARAM wParam, LPARAM lParam);
using ControlInitProc = int (*)(PrinterContext* context, PageRecord* page, ControlRecord* control);
using ControlRefreshProc = void (*)(PrinterContext* context, PageRecord* page, ControlRecord* control);
using ControlCommandProc = int (*)(PrinterContext* context, PageRecord* page, ControlRecord* control,
                                   WPARAM wParam, LPARAM lParam);
using ControlMessageProc = int (*)(PrinterContext* context, PageRecord* page, ControlRecord* control,
                                   UINT message, WPARAM wParam, LPARAM lParam);

struct ControlKind {
    uint16_t kind;
    ControlActivateProc OnActivate;  // non-zero when it changed the value
    ControlInitProc OnInit;          // after subclassing: fills lists, sets limits and texts
    ControlRefreshProc OnRefresh;    // shows the bound setting's current value
    ControlCommandProc OnCommand;    // non-zero when it handled the notification
    ControlMessageProc OnMessage;    // non-zero when it handled the message
    WNDPROC WindowProc;              // installed on the control window
};

// The row of a kind (linear search of the table); null for a kind without handlers.
const ControlKind* FindControlKind(uint16_t kind);

// Binds the control's window to its kind: the feature modules may take the control over (answer 1
// to WM_INITDIALOG, result 0); otherwise the kind's window procedure is installed once (the old one
// kept in the record, the record in GWLP_USERDATA) and OnInit runs. Returns OnInit's result, else 0.
int AttachControl(PrinterContext* context, PageRecord* page, ControlRecord* control);
// Shows the bound value (OnRefresh) unless a feature module answers WM_PAINT with 1.
void RefreshControl(PrinterContext* context, PageRecord* page, ControlRecord* control);
// The kind's OnCommand result; 0 without one.
int RunControlCommand(PrinterContext* context, PageRecord* page, ControlRecord* control, WPARAM wParam,
                      LPARAM lParam);
// WM_COMMAND of the page for this control: the feature modules first, then the kind's command when
// the notification comes from this control. A non-zero result posts WM_PAINT to the page.
int HandleControlCommand(PrinterContext* context, PageRecord* page, ControlRecord* control, WPARAM wParam,
                         LPARAM lParam);
// The kind's OnMessage result (0 without one); a slider's WM_LBUTTONDOWN is never passed.
int RunControlMessage(PrinterContext* context, PageRecord* page, ControlRecord* control, UINT message,
                      WPARAM wParam, LPARAM lParam);
// Any other page message that concerns the control: nothing for a hidden control or a right click
// on control 2001; the feature modules first, then the kind. A non-zero result posts WM_PAINT to the
// page, except for WM_DRAWITEM, WM_CTLCOLORLISTBOX and WM_CTLCOLORSCROLLBAR.
int DispatchControlMessage(PrinterContext* context, PageRecord* page, ControlRecord* control, UINT message,
                           WPARAM wParam, LPARAM lParam);
// Selects the first item of the page's combo with that control id whose item data equals the value,
// then lets the combo's OnCommand store it.
void SelectComboItemByData(PrinterContext* context, PageRecord* page, uint16_t controlId, LONG_PTR value);
// The control's kind data when its first u16 is the type; null otherwise or without kind data.
void* GetKindData(const ControlRecord* control, uint16_t type);

}  // namespace tavl
