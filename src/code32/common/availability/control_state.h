// The disabled and hidden states of page controls computed from the compiled model's rules, and
// whether a control's stored state has become stale.
#pragma once

#include <cstdint>

#include "common/model_image/model_image.h"

namespace tavl {

struct PrinterContext;
struct PageRecord;
struct ControlRecord;

// A control's state word: bits 0-1 hold its disabled state, bits 2-3 its hidden state.
constexpr uint16_t kControlDisabledBits = 0x3;
constexpr uint16_t kControlHiddenBits = 0xC;
constexpr int kControlHiddenShift = 2;
// What the two pairs do to the control's window: a disabled item or option (bits 0-1) hides the
// window; the computed hidden state (bits 2-3) greys it.
constexpr uint16_t kControlWindowHiddenBits = kControlDisabledBits;
constexpr uint16_t kControlWindowGreyedBits = kControlHiddenBits;

// Feature notification sent before the hidden state is computed; a module may write the control's
// hidden bits itself and answer non-zero.
constexpr uint32_t kNotifyControlHidden = 3;
struct ControlHiddenQuery {
    ControlRecord* control;
    PageRecord* page;
    uint32_t answer;  // 0 when sent
};

// The control's compiled item in the context's image; null when it has none or the item does not
// lie in that image.
ImageRecord GetControlImageItem(const PrinterContext* context, const ControlRecord* control);
// Binds the control to an item of the context's image (a null item unbinds it).
void SetControlImageItem(const PrinterContext* context, ControlRecord* control, ImageRecord item);

// The option id of a list item's option node, the first u16 of a String item's value block, 0 for
// other kinds. ruleList, when given, receives the item's per-option rule list when the id is
// non-zero and the item has one, else a null record.
uint16_t FindItemOptionNode(ImageRecord item, ImageRecord node, ImageRecord* ruleList = nullptr);
// The next option node of a list item; null for other kinds. From the item's value block the two
// walk a list item's options.
ImageRecord GetNextOptionNode(ImageRecord item, ImageRecord node);

// FALSE for key 0 or a key without item; else the item's own disabling test.
bool IsOptionKeyDisabled(PrinterContext* context, uint16_t optionKey);
// 0 without item; the item's own disabling test when it holds; else, for a list item, the option's.
int32_t IsItemOrOptionDisabled(PrinterContext* context, ImageRecord item, uint16_t optionId);
// The control's hidden state now; the control's state word is left as it was.
int32_t ComputeControlHiddenState(PrinterContext* context, PageRecord* page, ControlRecord* control);
// Whether the stored state differs from the state now, or a condition of that kind of the item or
// of one of its per-option rules names a setting marked changed.
bool IsControlHiddenStateStale(PrinterContext* context, PageRecord* page, ControlRecord* control);
bool IsControlDisabledStateStale(PrinterContext* context, ControlRecord* control);

}  // namespace tavl
