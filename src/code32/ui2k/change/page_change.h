// The model side of the property-sheet pages: binding controls to their settings and model items,
// the change path a control runs when it writes a new value (value rules, alerts, actions, preset
// follow-up), the layout of a page by its controls' disabled and hidden states, and the hint pop-up.
#pragma once

#include <cstdint>

#include "common/model_image/model_image.h"
#include "platform/base/win_types.h"

namespace tavl {

struct PrinterContext;
struct PageRecord;
struct ControlRecord;

// A value-rule alert is the model's AlertRule record of the item (its key is the message id; it
// carries the message-box buttons, 0 MB_OK or 1 MB_OKCANCEL, and the MB_ICON value). Posted to a
// page (message 0x8001, wParam the control id) it travels as the address of its bytes in the
// context's model image, which lives as long as the context.
LPARAM AlertToMessageParam(ImageRecord alert);
// The alert a posted message names; null when the address does not lie in the context's image.
ImageRecord AlertFromMessageParam(const PrinterContext* context, LPARAM param);

// ---- Binding and layout ---------------------------------------------------------------------
// Binds every control of every page to its setting and model item, once per context, and prepares
// the page layer's shared state (cursors, brushes, preset name, stamp, user quality).
void InitPageControls(PrinterContext* context, PageRecord* page);
// Refreshes, greys and hides the page's controls by their current states; full treats every
// setting as changed.
void LayoutPage(PrinterContext* context, PageRecord* page, int full);

// ---- The change path ------------------------------------------------------------------------
// ApplyControlChange with write 1.
int ChangeControlValue(PrinterContext* context, PageRecord* page, ControlRecord* control, LONG_PTR value);
// Writes the value (write 1), runs the item's value rules and alerts, its actions and the preset
// follow-up; 1 when the change was refused at an alert (the old value is written back), else 0.
int ApplyControlChange(PrinterContext* context, PageRecord* page, ControlRecord* control, LONG_PTR value,
                       int write);
// The message-box answer of the item's first firing value rule (its rule actions run), 0 when none.
int CheckItemAlert(PrinterContext* context, PageRecord* page, ImageRecord item);
// Runs the item's actions and the refresh action; 1 when an action named a sub-dialog and it was
// opened.
int RunControlActions(PrinterContext* context, PageRecord* page, ImageRecord item, int refreshCode);
// Shows the alert's message (caption: its caption string or the printer name); the MessageBoxW
// answer, 0 when the message is unknown.
int ShowRuleMessage(PrinterContext* context, ImageRecord alert, HWND window);

// 1 when any setting item is marked changed.
int HasChangedSettingItems(PrinterContext* context);
// Clears every setting item's change mark; answers the item count.
int ClearItemChangeStates(PrinterContext* context);

// ---- The hint pop-up ------------------------------------------------------------------------
// Makes the hint of the control (hidden, shown by the page's timer); index is the combo entry.
void ShowHintPopup(PrinterContext* context, ControlRecord* control, HWND pageWindow, int x, int y, int index);
// ShowHintPopup without a control: destroys the hint.
void HideHintPopup(PrinterContext* context, ControlRecord* control, HWND pageWindow);
// Paints the hint window's text on its pale yellow face.
void PaintHintPopup(PrinterContext* context);
// The font height for the hint: unchanged.
int ScaleFontHeight(HDC dc, int height);

}  // namespace tavl
