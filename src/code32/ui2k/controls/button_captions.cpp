// ButtonCaptionTable and the caption selected for the button face being drawn.
#include "ui2k/controls/button_captions.h"

#include "common/model_tables/page_table.h"

namespace tavl {
namespace {

struct ButtonCaptionRow {
    uint16_t controlId;
    uint16_t stringId;
};
constexpr ButtonCaptionRow kButtonCaptionTable[] = {
    {2007, 27003}, {2175, 27004}, {2176, 27005}, {2172, 27006}, {2258, 27007},
    {2259, 27008}, {2555, 27009}, {2556, 27010}, {0, 0},
};

// The caption lives only while one button face is drawn, on the sheet's thread.
thread_local uint16_t t_selectedCaption = 0;

}  // namespace

uint16_t FindButtonCaption(uint16_t controlId) {
    for (const ButtonCaptionRow* row = kButtonCaptionTable; row->controlId != 0; ++row) {
        if (row->controlId == controlId) return row->stringId;
    }
    return 0;
}

void SelectButtonCaption(PrinterContext*, const ControlRecord* control) {
    t_selectedCaption = control ? FindButtonCaption(control->controlId) : 0;
}

void ClearButtonCaption(PrinterContext*) { t_selectedCaption = 0; }

uint16_t GetButtonCaptionId(const PrinterContext*) { return t_selectedCaption; }

}  // namespace tavl
