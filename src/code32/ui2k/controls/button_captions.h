// The captions of the owner-drawn push buttons that show a text of their own (ButtonCaptionTable):
// the button face drawn while a caption is selected shows it.
#pragma once

#include <cstdint>

namespace tavl {

struct PrinterContext;
struct ControlRecord;

// The caption the next button face shows: 0 draws "...", 0xFFFF no caption.
constexpr uint16_t kNoButtonCaption = 0xFFFF;

// The string id of the control's row (0 when it has none); ButtonCaptionTable, control id 0 ends.
uint16_t FindButtonCaption(uint16_t controlId);
// Makes the control's caption the selected one, and back to 0.
void SelectButtonCaption(PrinterContext* context, const ControlRecord* control);
void ClearButtonCaption(PrinterContext* context);
// The selected caption's string id.
uint16_t GetButtonCaptionId(const PrinterContext* context);

}  // namespace tavl
