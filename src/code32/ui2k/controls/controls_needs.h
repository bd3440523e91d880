// Operations of other areas that the control kinds call: some declared here (their bodies live with
// their own areas), the rest with the headers included.
#pragma once

#include <cstdint>

#include "platform/windows/user32.h"
#include "ui2k/change/page_change.h"
#include "platform/gdi/wingdi.h"
#include "ui2k/pictures/control_drawing.h"
#include "ui2k/pictures/picture_drawing.h"

namespace tavl {

struct PrinterContext;
struct PageRecord;
struct ControlRecord;
struct ImageItem;

// ---- Shared control window procedure and the other kinds' handlers ---------------------------
LRESULT ControlSubclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Kinds 21 and 24: ControlSubclassProc for a window with a record, else 0.
LRESULT ButtonControlProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Pictures.
int StepPictureOption(PrinterContext* context, PageRecord* page, ControlRecord* control, UINT message,
                      WPARAM wParam, LPARAM lParam);
void InvalidatePictureControl(PrinterContext* context, PageRecord* page, ControlRecord* control);
void DrawIconPictures(PrinterContext* context, PageRecord* page, ControlRecord* control);
void PaintPictureControl(PrinterContext* context, PageRecord* page, ControlRecord* control, HDC target,
                         const RECT* rectangle);
// Buttons, check boxes, radio buttons, value texts, tabs and the settings tree.
void RefreshValueText(PrinterContext* context, PageRecord* page, ControlRecord* control);
int InitPushButton(PrinterContext* context, PageRecord* page, ControlRecord* control);
int InitUtilityButton(PrinterContext* context, PageRecord* page, ControlRecord* control);
int RunButtonItem(PrinterContext* context, PageRecord* page, ControlRecord* control, WPARAM wParam,
                  LPARAM lParam);
int ButtonMessage(PrinterContext* context, PageRecord* page, ControlRecord* control, UINT message,
                  WPARAM wParam, LPARAM lParam);
int ToggleCheckBox(PrinterContext* context, PageRecord* page, ControlRecord* control, UINT message,
                   WPARAM wParam, LPARAM lParam);
int SelectRadioButton(PrinterContext* context, PageRecord* page, ControlRecord* control, UINT message,
                      WPARAM wParam, LPARAM lParam);
void ShowButtonCheck(PrinterContext* context, PageRecord* page, ControlRecord* control);
int CheckStateChanged(PrinterContext* context, PageRecord* page, ControlRecord* control, WPARAM wParam,
                      LPARAM lParam);
int InitTabControl(PrinterContext* context, PageRecord* page, ControlRecord* control);
// Hides the controls listed under every other tab of the tab control, then shows those of the tab.
void ShowTabPageControls(PageRecord* page, ControlRecord* control, int tab);
// Each tab control of the page shows its current tab's controls again and hides the other tabs',
// so that a layout, which shows every control no rule hides, leaves only the chosen tab in view.
void ShowCurrentTabPages(PageRecord* page);
int TabControlMessage(PrinterContext* context, PageRecord* page, ControlRecord* control, UINT message,
                      WPARAM wParam, LPARAM lParam);
int FillSettingsTree(PrinterContext* context, PageRecord* page, ControlRecord* control);
int SettingsTreeMessage(PrinterContext* context, PageRecord* page, ControlRecord* control, UINT message,
                        WPARAM wParam, LPARAM lParam);
// Edits.
int InitTextEdit(PrinterContext* context, PageRecord* page, ControlRecord* control);
void ShowEditText(PrinterContext* context, PageRecord* page, ControlRecord* control);
int StoreEditText(PrinterContext* context, PageRecord* page, ControlRecord* control, WPARAM wParam,
                  LPARAM lParam);
int InitNumericEdit(PrinterContext* context, PageRecord* page, ControlRecord* control);
void ShowEditNumber(PrinterContext* context, PageRecord* page, ControlRecord* control);
int StoreEditNumber(PrinterContext* context, PageRecord* page, ControlRecord* control, WPARAM wParam,
                    LPARAM lParam);
int NumericEditMessage(PrinterContext* context, PageRecord* page, ControlRecord* control, UINT message,
                       WPARAM wParam, LPARAM lParam);
// Spin bars, scroll bars, the slider and the track bar.
int InitSpinBar(PrinterContext* context, PageRecord* page, ControlRecord* control);
void ShowSpinPosition(PrinterContext* context, PageRecord* page, ControlRecord* control);
int SpinBarMessage(PrinterContext* context, PageRecord* page, ControlRecord* control, UINT message,
                   WPARAM wParam, LPARAM lParam);
int InitScrollBar(PrinterContext* context, PageRecord* page, ControlRecord* control);
void ShowScrollPosition(PrinterContext* context, PageRecord* page, ControlRecord* control);
void ShowSliderPosition(PrinterContext* context, PageRecord* page, ControlRecord* control);
int HandleSliderMessage(PrinterContext* context, PageRecord* page, ControlRecord* control, UINT message,
                        WPARAM wParam, LPARAM lParam);
int InitTrackBar(PrinterContext* context, PageRecord* page, ControlRecord* control);
void ShowTrackPosition(PrinterContext* context, PageRecord* page, ControlRecord* control);
int TrackBarMessage(PrinterContext* context, PageRecord* page, ControlRecord* control, UINT message,
                    WPARAM wParam, LPARAM lParam);

// ---- Pictures and presets -----------------------------------------------------------------------
// Reads part 0 (file), 1 (name) or 2 (comment) of a preset list's entry into the buffer.
void ReadPresetListEntry(PrinterContext* context, ControlRecord* list, int index, int part, WCHAR* buffer,
                         size_t capacity);

}  // namespace tavl
