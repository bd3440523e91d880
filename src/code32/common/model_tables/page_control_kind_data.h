// The optional kind-data blocks of the page controls: one block per control that needs one, keyed
// by page id and control id, bound to the ControlRecord rows when the page tables are built. Each
// typed block starts with its type word; a check list's block is a plain array of setting ids.
#pragma once

#include <cstdint>
#include <span>

namespace tavl {

// Kind data types: the first u16 of a control's kind data block.
enum KindDataType : uint16_t {
    kKindDataColourSample = 1,
    kKindDataSliderSteps = 3,
    kKindDataRuleMarker = 4,
    kKindDataRepeatTargets = 5,
    kKindDataTabs = 6,
    kKindDataStampKeys = 8,
    kKindDataUtilityButton = 9,
};

// Type 1: the colour sample's six adjustment entries (brightness, contrast, saturation, red, green,
// blue balance). The table holds control ids; the binding set-up turns them into setting ids in its
// own copy (an entry of 0 takes its default setting).
struct ColourSampleData {
    uint16_t type;  // kKindDataColourSample
    uint16_t first;
    uint16_t second;
    uint16_t adjustments[6];
};

// Type 3: a slider with minus and plus buttons.
struct SliderStepData {
    uint16_t type;  // kKindDataSliderSteps
    uint16_t lineStep;
    uint16_t pageStep;
    uint16_t trackPicture;
};

// Type 4: options hidden by a rule are refused with the control's message id (flag) and, with a
// marker picture, drawn grey with the marker.
struct RuleMarkerData {
    uint16_t type;  // kKindDataRuleMarker
    uint16_t zero;
    uint32_t refuseHidden;
    uint16_t markerPicture;  // 7005, or 0
};

// Type 4 on the maintenance dialog's settings summary: its rows, each a label string and the option
// keys of the value shown (a second key, when not 0, is shown while the first one's value is 1).
// The row count is not 0 where a rule marker's block holds 0.
struct SummaryRow {
    uint16_t labelId;
    uint16_t valueKey;
    uint16_t secondValueKey;
};
struct SummaryRowData {
    uint16_t type;  // kKindDataRuleMarker
    uint16_t rowCount;
    const SummaryRow* rows;
};

// Type 5: a repeat button steps the setting of each target control by its step.
struct RepeatTarget {
    uint16_t controlId;
    int16_t step;
};
struct RepeatTargetData {
    uint16_t type;  // kKindDataRepeatTargets
    uint16_t count;
    const RepeatTarget* targets;
};

// Type 6: a tab control's tabs, each with the controls it shows.
struct TabEntry {
    uint16_t captionStringId;
    int16_t controlCount;
    const uint16_t* controlIds;
};
struct TabData {
    uint16_t type;  // kKindDataTabs
    int16_t tabCount;
    const TabEntry* tabs;
};

// Type 8: the option keys of the stamp settings a paper preview draws (0 = none), in this order.
enum StampKeySlot : uint16_t {
    kStampText,
    kStampFontName,
    kStampFontStyle,
    kStampEffect,
    kStampColour,
    kStampDensity,
    kStampAngle,
    kStampPointSize,
    kStampImageFile,
    kStampImageScale,
    kStampPosition,
    kStampTiling,
    kStampOpaque,
    kStampPage,
    kStampKeyCount,
};
struct StampKeyData {
    uint16_t type;  // kKindDataStampKeys
    uint16_t keys[kStampKeyCount];
};

// Type 9: a utility button's title and description strings and its rule flag.
struct UtilityButtonData {
    uint16_t type;  // kKindDataUtilityButton
    uint16_t titleStringId;
    uint16_t descriptionStringId;
    uint16_t zero;
    uint32_t ruleFlag;
};

static_assert(sizeof(ColourSampleData) == 18);
static_assert(sizeof(SliderStepData) == 8);
static_assert(sizeof(RuleMarkerData) == 12);
static_assert(sizeof(RepeatTarget) == 4);
static_assert(sizeof(StampKeyData) == 30);
static_assert(sizeof(UtilityButtonData) == 12);

// One row of the kind-data table.
struct ControlKindDataRow {
    uint16_t pageId;
    uint16_t controlId;
    const void* block;  // a typed block above, or a check list's setting-id array
};

// Every row of the table, in page order.
std::span<const ControlKindDataRow> GetControlKindDataRows();

// The kind data of the page's control; null when it has none.
const void* FindControlKindData(uint16_t pageId, uint16_t controlId);

}  // namespace tavl
