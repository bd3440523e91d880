// The key lists of custom-size and stamp entries, one setting a line.
#include "common/model_lists/default_list_keys.h"

namespace tavl {
namespace {

constexpr uint16_t kFreeSizeKeys[] = {
    831,  // wdmFreeSizeName
    832,  // wdmFreeSizeWidth
    833,  // wdmFreeSizeLength
    834,  // wdmFreeSizeTray
    835,  // wdmFreeSizeOrient
};

constexpr uint16_t kStampKeys[] = {
    117,   // tdmWmKind
    851,   // wdmWmOpaque
    852,   // wdmWmUnit
    853,   // wdmWmDensity
    854,   // wdmWmEffect
    855,   // wdmWmPosi
    856,   // wdmWmPosiTile
    857,   // wdmWmPage
    858,   // wdmWmStartPage
    859,   // wdmWmEndPage
    860,   // wdmWmAngle
    118,   // tdmWmID
    861,   // wdmWmFontName
    862,   // wdmWmFontPoint
    863,   // wdmWmColor
    864,   // wdmWmColorR
    865,   // wdmWmColorG
    866,   // wdmWmColorB
    867,   // wdmWmFontStyle
    868,   // wdmWmFontScale
    845,   // wdmWmChar
    846,   // wdmWmImage
    847,   // wdmWmCharName
    848,   // wdmWmImageName
    849,   // wdmWmFont
    996,   // wdmWMPrinterStamp2PlanePrint
    1013,  // wdmWMFuncSelectOrder
};

}  // namespace

std::span<const uint16_t> FreeSizeEntryKeys() { return kFreeSizeKeys; }
std::span<const uint16_t> StampEntryKeys() { return kStampKeys; }

}  // namespace tavl
