// The options module: the list of installable options (device sheet "Options" page, initial-settings
// dialog), switched through the model's option-combination table, and the rest of those two pages.
#pragma once

#include <cstdint>

#include "platform/base/win_types.h"

namespace tavl {

struct PrinterContext;
struct PageRecord;
struct ControlRecord;
struct OptionComboRow;

// The list of installable options (TPD_IDC_OPTION_CHOICE_OPTION / TPD_IDC_OPTION_CHOICE_OPTION2).
constexpr uint16_t kOptionListControl = 2123;

// The option-combination row of the list item key, or null.
const OptionComboRow* FindOptionComboRow(uint16_t key, uint8_t modelClass);
// Switches on an option that a switched-on option needs when none of those it names is on (not the
// row just changed when another is listed); bit 1 and bit 2 of the answer are the flag and the
// repaint flag of the options switched on.
int ApplyOptionCombinations(PrinterContext* context, const OptionComboRow* changed);
// The option list (2123): a click or a space switches the selected option, WM_DRAWITEM draws a row
// with its check picture. 1 when handled.
int OptionListMessage(PrinterContext* context, PageRecord* page, ControlRecord* control, UINT message,
                      WPARAM wParam, LPARAM lParam);
// The options page and the initial-settings dialog: the option list, the tray frames' lines, the
// Default buttons, the print-area warning and the dialog's captions. 1 when handled.
LRESULT OptionPageMessage(PrinterContext* context, PageRecord* page, ControlRecord* control, UINT message,
                          WPARAM wParam, LPARAM lParam);
// OnPageMessage of the options module: the options page (1005) and the initial-settings dialog (1011).
LRESULT OptionModulePageMessage(PrinterContext* context, PageRecord* page, ControlRecord* control, UINT message,
                                WPARAM wParam, LPARAM lParam, void* privateData);

}  // namespace tavl
