// The small static tables of the model: owner-drawn item sizes, option combinations, picture
// hot spots, the device codes of installed options and the default other-information text.
#pragma once

#include <cstdint>

namespace tavl {

// {dialog control id, item width, item height}; control id 0 ends; 0 x 0 means the system default.
struct OwnerDrawItemSize {
    int16_t controlId;
    int16_t width;
    int16_t height;
};

struct SettingValuePair {
    uint32_t settingId;  // 0 ends a list
    uint32_t value;
};

// One option of the option page that stands for one or two setting values.
struct OptionComboRow {
    uint16_t key;  // string id of the option's list item; 0 ends the table
    uint16_t reserved;
    uint32_t settingId;
    uint32_t value;
    uint32_t secondSettingId;  // 0 = none
    uint32_t secondValue;
    const SettingValuePair* disableCondition;  // while it holds the option is shown disabled; null = none
    const uint16_t* requiredKeys;              // one of them must be on while this one is; null = none
    const SettingValuePair* onList;            // applied when switched on; null = none
    const SettingValuePair* offList;           // applied when switched off; null = none
    uint32_t flag;
    uint32_t repaintFlag;
};

struct HotspotShift {
    int16_t settingId;  // 0 ends the list
    uint16_t reserved;
    int32_t dx;
    int32_t dy;
};

// A hot spot on a preview picture: a rectangle, a condition on settings and the settings to change.
struct PictureHotspot {
    uint32_t unused;
    int32_t left;
    int32_t top;
    int32_t right;
    int32_t bottom;
    int16_t conditionSettingId;
    uint16_t conditionValue;  // 0 ends the table
    int16_t secondConditionSettingId;
    uint16_t reserved;
    int32_t secondConditionValue;
    const HotspotShift* shifts;
};

// {value (setting id), 0, device code}; value 0 ends.
struct DeviceCodeRow {
    uint16_t value;
    uint16_t reserved;
    uint32_t deviceCode;
};

// Each getter returns one static table; a model-class argument is ignored (one model).
const OwnerDrawItemSize* GetOwnerDrawItemSizeTable();
const OptionComboRow* GetOptionComboTable(uint8_t modelClass);
// Hot spots that set the paper-source control.
const PictureHotspot* GetSourceHotspotTable(uint8_t modelClass);
// Hot spots that set the page's control with control id 0.
const PictureHotspot* GetAuxHotspotTable(uint8_t modelClass);
// Device codes of the installed options.
const DeviceCodeRow* GetOptionCodeTable(uint8_t modelClass);
// The default text of setting 10274 (tdmOther) for a driver type; never null.
const char* GetDefaultOtherInfo(uint8_t driverType);

}  // namespace tavl
