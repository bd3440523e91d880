// The pages, controls, settings and limits of the stamp list and its dialogs.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tavl::edit {

constexpr uint16_t kLayoutPage = 1003;
constexpr uint16_t kTextStampPage = 1032;
constexpr uint16_t kImageStampPage = 1033;
constexpr uint16_t kOverlayPage = 1034;
constexpr uint16_t kMarginPage = 1035;

constexpr uint16_t kWatermarkCheck = 2087;
constexpr uint16_t kStampList = 2088;
constexpr uint16_t kEditStampButton = 2089;
constexpr uint16_t kNewTextStampButton = 2090;
constexpr uint16_t kNewImageStampButton = 2091;
constexpr uint16_t kDeleteStampButton = 2095;
constexpr uint16_t kNewOverlayButton = 2096;
constexpr uint16_t kTextStampFont = 2411;
constexpr uint16_t kTextStampDefault = 2427;

constexpr uint16_t kSettingStampOn = 60;
constexpr uint16_t kSettingStampKind = 117;
constexpr uint16_t kSettingStampFont = 861;

// The first stamps are the model's own and stay; the list holds at most this many.
constexpr int kBuiltInStamps = 5;
constexpr int kStampListLimit = 32;
// A stamp's name field: 32 characters and the terminator.
constexpr size_t kStampNameChars = 33;

// Requests to the opening stamp dialog, carried in the change flags with an id in the low 16 bits:
// reset with the actions of that Default button, or take that string as the title.
constexpr uint32_t kRequestDefaults = 0x20000000u;
constexpr uint32_t kRequestTitle = 0x2000000u;
constexpr uint32_t kRequestIdBits = 0xFFFFu;

// One stamp kind: its dialog, the button that makes a new one, the dialog's Default button, the
// title of the dialog when a stamp is edited, and the edit holding its name.
struct StampKindRow {
    int kind;  // tdmWmKind
    uint16_t dialogPage;
    uint16_t newButton;
    uint16_t defaultButton;
    uint16_t editTitle;
    uint16_t nameControl;
};
constexpr StampKindRow kStampKinds[] = {
    {1, kTextStampPage, kNewTextStampButton, kTextStampDefault, 5005, 2407},
    {2, kImageStampPage, kNewImageStampButton, 2444, 5006, 2437},
    {3, kOverlayPage, kNewOverlayButton, 2451, 5007, 2454},
};
static_assert(sizeof kStampKinds / sizeof kStampKinds[0] == 3);

// The row of the kind; null for a kind outside 1-3.
constexpr const StampKindRow* FindStampKind(long long kind) {
    for (const StampKindRow& row : kStampKinds) {
        if (row.kind == kind) return &row;
    }
    return nullptr;
}

// The controls whose texts a new stamp starts empty: the names, the text and the files.
constexpr uint16_t kStampTextControls[] = {2407, 2437, 2454, 2409, 2439, 2456};

}  // namespace tavl::edit
