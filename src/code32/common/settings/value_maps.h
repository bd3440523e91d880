// Value maps of the settings whose stored values differ from their option values.
#pragma once

#include "common/settings/setting_item.h"

namespace tavl {

// Each list holds {stored value, option value} pairs and ends with option value 0. The maps of
// tdmNUPType and tdmDuplexType hold a second list after the first end entry: it serves landscape
// orientation (dmOrientation 2).
extern const ValueMapEntry kDmOrientationMap[3];  // setting 7
extern const ValueMapEntry kDmPaperSizeMap[37];  // setting 8
extern const ValueMapEntry kDmDefaultSourceMap[5];  // setting 13
extern const ValueMapEntry kDmColorMap[3];  // setting 15
extern const ValueMapEntry kTdmPresetNoMap[17];  // setting 37
extern const ValueMapEntry kTdmOutPaperSizeMap[36];  // setting 46
extern const ValueMapEntry kTdmMediaTypeMap[12];  // setting 54
extern const ValueMapEntry kTdmScaleTypeMap[4];  // setting 87
extern const ValueMapEntry kTdmNUPPOSTKindMap[6];  // setting 91
extern const ValueMapEntry kTdmNUPTypeMap[38];  // setting 92
extern const ValueMapEntry kTdmDuplexTypeMap[20];  // setting 94
extern const ValueMapEntry kTdmShiftDirMap[5];  // setting 95
extern const ValueMapEntry kTdmHFDatePosiMap[7];  // setting 108
extern const ValueMapEntry kTdmHFDateFormMap[13];  // setting 109
extern const ValueMapEntry kTdmHFPagePosiMap[17];  // setting 110
extern const ValueMapEntry kTdmHFPageFormMap[6];  // setting 111
extern const ValueMapEntry kTdmHFStrPosiMap[7];  // setting 112
extern const ValueMapEntry kTdmHFStrFormMap[4];  // setting 113
extern const ValueMapEntry kTdmICMTypeMap[3];  // setting 131
extern const ValueMapEntry kTdmICMIntentMap[5];  // setting 132
extern const ValueMapEntry kTdmColorMatchingModeMap[8];  // setting 133
extern const ValueMapEntry kTdmColorModeMap[7];  // setting 134
extern const ValueMapEntry kTdmDitherTypeMap[5];  // setting 137
extern const ValueMapEntry kTdmDstResolutionBothMap[6];  // setting 152
extern const ValueMapEntry kTdmDspUnitMap[3];  // setting 171
extern const ValueMapEntry kTdmExtPrintAreaMap[4];  // setting 173
extern const ValueMapEntry kTdmBalanceMacroMap[6];  // setting 178
extern const ValueMapEntry kTdmResBorderMap[4];  // setting 181
extern const ValueMapEntry kTdmPrnMethodMap[4];  // setting 209
extern const ValueMapEntry kTdmPaperFreeSizeTrayMap[4];  // setting 342
extern const ValueMapEntry kTdmPaperFreeSizeOrientMap[3];  // setting 343
extern const ValueMapEntry kTdmPrintFreeSizeTrayMap[4];  // setting 346
extern const ValueMapEntry kTdmPrintFreeSizeOrientMap[3];  // setting 347
extern const ValueMapEntry kTdmPassModeMap[6];  // setting 398
extern const ValueMapEntry kTdmDitherEDTypeMap[3];  // setting 600
extern const ValueMapEntry kTdmPaperFitTypeMap[5];  // setting 611
extern const ValueMapEntry kTdmSpoolTypeMap[4];  // setting 612
extern const ValueMapEntry kWdmFreeSizeTrayMap[4];  // setting 834
extern const ValueMapEntry kWdmFreeSizeOrientMap[3];  // setting 835
extern const ValueMapEntry kWdmWmEffectMap[5];  // setting 854
extern const ValueMapEntry kWdmWmPosiMap[15];  // setting 855
extern const ValueMapEntry kWdmWmColorMap[8];  // setting 863
extern const ValueMapEntry kWdmWmFontStyleMap[5];  // setting 867
extern const ValueMapEntry kWdmNUPTypeMap[19];  // setting 870
extern const ValueMapEntry kWdmDuplexTypeMap[10];  // setting 871
extern const ValueMapEntry kTdmTray1PaperMap[30];  // setting 10175
extern const ValueMapEntry kTdmTray2PaperMap[30];  // setting 10176
extern const ValueMapEntry kTdmTray1MediaMap[11];  // setting 10207
extern const ValueMapEntry kTdmTray2MediaMap[4];  // setting 10208

}  // namespace tavl
