// The user print-quality sheet's controls bound to the colour settings of one object: all objects
// in common, or text, graphics (lines) or images each with settings of their own.
#pragma once

#include <cstdint>

#include "common/model_tables/page_control_kind_data.h"

namespace tavl {

struct PrinterContext;
struct ControlRecord;

// The pages of the user print-quality sheet whose controls the objects rebind.
constexpr uint16_t kUserQualityPage = 1014;    // TPD_IDD_DIALOG_USER_PQC
constexpr uint16_t kColourBalancePage = 1015;  // TPD_IDD_DIALOG_USER_BALANCE

// The objects whose colour settings the sheet edits, in the column order of the binding table.
enum class ColourObject : uint8_t { Common, Text, Line, Image };
constexpr int kColourObjectCount = 4;

// ColourObjectBindingTable row: a control of a quality page and its setting per object (all 0 for
// the sample picture, whose kind data names the settings instead). A zero control id ends the table.
struct ColourObjectBinding {
    uint16_t pageId;
    uint16_t controlId;
    uint16_t settings[kColourObjectCount];  // common, text, line, image
};
static_assert(sizeof(ColourObjectBinding) == 12);

// The sample picture's kind data, one copy per object; the module keeps them per context.
struct ColourSampleCopies {
    ColourSampleData objects[kColourObjectCount];
};

// The table's rows, ended by a zero control id.
const ColourObjectBinding* GetColourObjectBindings();

// Binds the control to the setting (none when the catalogue lacks it) and marks the setting changed,
// so that the next layout shows its value.
void BindControlSetting(PrinterContext* context, ControlRecord* control, uint16_t settingId);
// Binds every control of the table that the context's pages have to the object's setting and marks
// that setting changed; the sample picture gets the object's six adjustment settings in its copy of
// the kind data (none without copies).
void BindColourObject(PrinterContext* context, ColourObject object, ColourSampleCopies* copies);

}  // namespace tavl
