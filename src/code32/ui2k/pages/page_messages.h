// Window messages private to the driver's pages, and the command ids of the sheet's extra buttons.
#pragma once

#include <cstdint>

#include "platform/windows/window_input.h"

namespace tavl {

struct PageRecord;
struct ControlRecord;

namespace ui {

enum : UINT {
    kShowDeferredAlert = WM_APP + 1,    // wParam control id, lParam the value-rule alert
    kPressSheetOk = WM_APP + 3,         // 32771 as a command id: press the sheet's OK
    kSelectDuplicatePreset = WM_APP + 4,
    kFitPageToClient = WM_APP + 6,
    kCommandRefused = WM_APP + 7,       // to the feature modules: wParam the alert's message id
};

// Command ids of the sheet button that saves the settings as a preset.
enum : UINT {
    kSavePresetAsCommand = 11111,    // the extra button (or OK relabelled): asks for a name
    kSavePresetNamedCommand = 22222, // OK relabelled: the name is in control 2177
};

// What the page procedure tells the feature modules, with a PageNotification as parameter.
enum : uint32_t {
    kNotifyControlSecretClick = 14,  // right double click with Ctrl and Shift on a flagged control
    kNotifyDialogButton = 25,        // a dialog button of a page without handling of its own
    kNotifyDocumentApplied = 28,     // a document page applied (no parameter)
};
struct PageNotification {
    PageRecord* page;
    ControlRecord* control;
    UINT command;
};

}  // namespace ui
}  // namespace tavl
