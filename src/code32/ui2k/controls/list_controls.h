// The list kinds: list box (42), combo box (43), picture list (47), picture combo (48), check list
// (49) and preset list (50). Each shows the options of its setting that no rule disables, the
// option value as item data, and writes the chosen row back through the change path.
#pragma once

#include <cstdint>

#include "platform/base/win_types.h"

namespace tavl {

struct PrinterContext;
struct PageRecord;
struct ControlRecord;

// OnInit: empty the control and add a row per enabled option; all but the plain list box then
// select the current value. 0 always.
int FillListControl(PrinterContext* context, PageRecord* page, ControlRecord* control);
int FillComboControl(PrinterContext* context, PageRecord* page, ControlRecord* control);
int FillPresetList(PrinterContext* context, PageRecord* page, ControlRecord* control);
// OnRefresh: select the row of the current value (none when no row matches).
void SelectListValue(PrinterContext* context, PageRecord* page, ControlRecord* control);
void SelectComboValue(PrinterContext* context, PageRecord* page, ControlRecord* control);
// Kind 48: only when the setting changed, and the selection stays when no row matches.
void SelectPictureComboValue(PrinterContext* context, PageRecord* page, ControlRecord* control);
// OnCommand: LBN_SELCHANGE / CBN_SELCHANGE store the chosen option; 1 when handled.
int ListSelectionChanged(PrinterContext* context, PageRecord* page, ControlRecord* control, WPARAM wParam,
                         LPARAM lParam);
int ComboSelectionChanged(PrinterContext* context, PageRecord* page, ControlRecord* control, WPARAM wParam,
                          LPARAM lParam);
int PresetSelectionChanged(PrinterContext* context, PageRecord* page, ControlRecord* control, WPARAM wParam,
                           LPARAM lParam);
// OnMessage of the owner-drawn kinds.
int PictureListMessage(PrinterContext* context, PageRecord* page, ControlRecord* control, UINT message,
                       WPARAM wParam, LPARAM lParam);
int PictureComboMessage(PrinterContext* context, PageRecord* page, ControlRecord* control, UINT message,
                        WPARAM wParam, LPARAM lParam);
int CheckListMessage(PrinterContext* context, PageRecord* page, ControlRecord* control, UINT message,
                     WPARAM wParam, LPARAM lParam);
int PresetListMessage(PrinterContext* context, PageRecord* page, ControlRecord* control, UINT message,
                      WPARAM wParam, LPARAM lParam);

// OptionPictureTable: the picture drawn beside an option of a picture combo (its greyed form for a
// greyed control when there is one); 0 when no row names the control and option.
uint16_t FindOptionPicture(const ControlRecord* control, uint16_t option);
// The hint string id of that row; 0 when none.
uint16_t FindOptionHint(const ControlRecord* control, uint16_t option);

}  // namespace tavl
