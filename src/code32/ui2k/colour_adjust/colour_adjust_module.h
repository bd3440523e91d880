// The colour-adjustment feature module: the user print-quality sheet edits colour settings in common
// or per object (text, lines, images), and the setup page applies and stores the user qualities.
#pragma once

#include <cstdint>

#include "platform/base/win_types.h"
#include "ui2k/colour_adjust/colour_object_bindings.h"

namespace tavl {

struct PrinterContext;
struct PageRecord;
struct ControlRecord;

// The module's per-context data: the sample picture's kind data per object.
struct ColourAdjustState {
    ColourSampleCopies samples;
};

// OnAction, codes 100-110: 100 clears the mode choice; 101 / 102 / 103 / 107 bind the quality sheet
// to the text / line / image / common settings; 104 / 105 / 106 / 108 bind and refresh; 109 binds
// the object setting 129 names; 110 binds the intent choice by the matching method. 1 for those
// codes, 0 for any other.
int ColorAdjustAction(PrinterContext* context, uint16_t action, void* privateData);
// OnPageMessage: the setup page (1001) and the quality page (1014) go to UserQualityPageMessage.
LRESULT ColorAdjustPageMessage(PrinterContext* context, PageRecord* page, ControlRecord* control, UINT message,
                               WPARAM wParam, LPARAM lParam, void* privateData);
// WM_COMMAND of the user-quality choice (2015) and its button (2017): the chosen user quality is
// applied, and after the button's sheet was accepted stored again. 1 when handled.
LRESULT UserQualityPageMessage(PrinterContext* context, PageRecord* page, ControlRecord* control, UINT message,
                               WPARAM wParam, LPARAM lParam);

// Called by the settings-file dialogs after a file was loaded into the open sheet: the modules keep
// nothing that a load makes stale, so it does nothing and answers 0.
int SettingsFileLoadedHook(PrinterContext* context);

}  // namespace tavl
