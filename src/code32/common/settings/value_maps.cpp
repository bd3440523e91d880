// Value maps of the settings whose stored values differ from their option values.
#include "common/settings/value_maps.h"

namespace tavl {

const ValueMapEntry kDmOrientationMap[3] = {
    {1, 2042}, {2, 2043}, {0, kValueMapEnd},
};
const ValueMapEntry kDmPaperSizeMap[37] = {
    {267, 27045}, {268, 27046}, {66, 27047}, {512, 512}, {8, 40}, {9, 41}, {11, 42}, {70, 43}, {43, 44}, {82, 520}, {270, 27048}, {271, 27049}, {269, 27050}, {12, 45}, {13, 46}, {88, 47}, {1, 48}, {5, 49}, {6, 50}, {3, 51}, {73, 521}, {74, 522}, {71, 523}, {91, 524}, {36, 525}, {256, 751}, {384, 109}, {385, 110}, {386, 111}, {387, 112}, {388, 113}, {389, 114}, {390, 115}, {391, 116}, {392, 117}, {393, 118}, {0, kValueMapEnd},
};
const ValueMapEntry kDmDefaultSourceMap[5] = {
    {7, 1}, {1, 2}, {3, 3}, {4, 4}, {0, kValueMapEnd},
};
const ValueMapEntry kDmColorMap[3] = {
    {2, 2018}, {1, 2019}, {0, kValueMapEnd},
};
const ValueMapEntry kTdmPresetNoMap[17] = {
    {0, 119}, {1, 120}, {2, 121}, {3, 122}, {4, 123}, {5, 124}, {6, 125}, {7, 126}, {8, 127}, {9, 128}, {10, 129}, {11, 130}, {12, 131}, {13, 132}, {14, 133}, {15, 134}, {0, kValueMapEnd},
};
const ValueMapEntry kTdmOutPaperSizeMap[36] = {
    {1024, 52}, {1025, 39}, {1026, 38}, {1027, 27356}, {1028, 27357}, {512, 512}, {8, 40}, {9, 41}, {11, 42}, {70, 43}, {43, 44}, {82, 520}, {12, 45}, {13, 46}, {88, 47}, {1, 48}, {5, 49}, {6, 50}, {3, 51}, {73, 521}, {74, 522}, {71, 523}, {91, 524}, {36, 525}, {448, 751}, {384, 109}, {385, 110}, {386, 111}, {387, 112}, {388, 113}, {389, 114}, {390, 115}, {391, 116}, {392, 117}, {393, 118}, {0, kValueMapEnd},
};
const ValueMapEntry kTdmMediaTypeMap[12] = {
    {1, 10}, {259, 29}, {3, 27}, {2, 13}, {385, 31}, {273, 30}, {386, 32}, {275, 34}, {274, 33}, {276, 35}, {257, 15}, {0, kValueMapEnd},
};
const ValueMapEntry kTdmScaleTypeMap[4] = {
    {2, 61}, {1, 62}, {3, 63}, {0, kValueMapEnd},
};
const ValueMapEntry kTdmNUPPOSTKindMap[6] = {
    {1, 64}, {2, 65}, {3, 66}, {4, 67}, {9, 203}, {0, kValueMapEnd},
};
const ValueMapEntry kTdmNUPTypeMap[38] = {
    {1, 6201}, {2, 6202}, {3, 6241}, {33, 6205}, {34, 6206}, {37, 6204}, {38, 6203}, {65, 6209}, {66, 6210}, {69, 6208}, {70, 6207}, {97, 6213}, {98, 6214}, {101, 6212}, {102, 6211}, {32769, 6215}, {32770, 6216}, {32771, 6217}, {0, kValueMapEnd},
    {1, 6201}, {2, 6202}, {3, 6241}, {33, 6242}, {34, 6243}, {37, 6244}, {38, 6245}, {65, 6246}, {66, 6247}, {69, 6248}, {70, 6249}, {97, 6250}, {98, 6251}, {101, 6252}, {102, 6253}, {32769, 6254}, {32770, 6255}, {32771, 6256}, {0, kValueMapEnd},
};
const ValueMapEntry kTdmDuplexTypeMap[20] = {
    {1, 6283}, {2, 6282}, {3, 6281}, {17, 6299}, {18, 6287}, {19, 6286}, {20, 6298}, {21, 6285}, {22, 6284}, {0, kValueMapEnd},
    {1, 6297}, {2, 6296}, {3, 6295}, {17, 6299}, {18, 6287}, {19, 6286}, {20, 6298}, {21, 6285}, {22, 6284}, {0, kValueMapEnd},
};
const ValueMapEntry kTdmShiftDirMap[5] = {
    {1, 551}, {2, 552}, {3, 553}, {4, 554}, {0, kValueMapEnd},
};
const ValueMapEntry kTdmHFDatePosiMap[7] = {
    {1, 701}, {2, 702}, {3, 703}, {4, 704}, {5, 705}, {6, 706}, {0, kValueMapEnd},
};
const ValueMapEntry kTdmHFDateFormMap[13] = {
    {0, 711}, {1, 712}, {2, 713}, {3, 714}, {4, 715}, {5, 716}, {16, 717}, {17, 718}, {18, 719}, {19, 720}, {20, 721}, {21, 722}, {0, kValueMapEnd},
};
const ValueMapEntry kTdmHFPagePosiMap[17] = {
    {1, 701}, {2, 702}, {3, 703}, {4, 704}, {5, 705}, {6, 706}, {7, 27369}, {8, 27367}, {9, 27370}, {10, 27368}, {11, 27376}, {12, 27373}, {13, 27375}, {14, 27372}, {15, 27374}, {16, 27371}, {0, kValueMapEnd},
};
const ValueMapEntry kTdmHFPageFormMap[6] = {
    {1, 731}, {2, 732}, {3, 733}, {0, 734}, {4, 735}, {0, kValueMapEnd},
};
const ValueMapEntry kTdmHFStrPosiMap[7] = {
    {1, 701}, {2, 702}, {3, 703}, {4, 704}, {5, 705}, {6, 706}, {0, kValueMapEnd},
};
const ValueMapEntry kTdmHFStrFormMap[4] = {
    {0, 741}, {1, 742}, {2, 743}, {0, kValueMapEnd},
};
const ValueMapEntry kTdmICMTypeMap[3] = {
    {0, 422}, {1, 423}, {0, kValueMapEnd},
};
const ValueMapEntry kTdmICMIntentMap[5] = {
    {0, 427}, {1, 426}, {2, 425}, {3, 424}, {0, kValueMapEnd},
};
const ValueMapEntry kTdmColorMatchingModeMap[8] = {
    {16, 96}, {0, 97}, {1, 98}, {2, 99}, {5, 100}, {6, 101}, {7, 102}, {0, kValueMapEnd},
};
const ValueMapEntry kTdmColorModeMap[7] = {
    {16, 90}, {0, 91}, {1, 92}, {3, 94}, {2, 93}, {4, 95}, {0, kValueMapEnd},
};
const ValueMapEntry kTdmDitherTypeMap[5] = {
    {257, 84}, {259, 85}, {258, 86}, {260, 87}, {0, kValueMapEnd},
};
const ValueMapEntry kTdmDstResolutionBothMap[6] = {
    {33, 801}, {34, 802}, {35, 803}, {36, 804}, {17, 805}, {0, kValueMapEnd},
};
const ValueMapEntry kTdmDspUnitMap[3] = {
    {0, 2282}, {1, 2283}, {0, kValueMapEnd},
};
const ValueMapEntry kTdmExtPrintAreaMap[4] = {
    {0, 59}, {1, 60}, {2, 58}, {0, kValueMapEnd},
};
const ValueMapEntry kTdmBalanceMacroMap[6] = {
    {18, 2012}, {16, 2014}, {19, 2031}, {17, 2013}, {32, 2015}, {0, kValueMapEnd},
};
const ValueMapEntry kTdmResBorderMap[4] = {
    {0, 82}, {3, 81}, {1, 83}, {0, kValueMapEnd},
};
const ValueMapEntry kTdmPrnMethodMap[4] = {
    {0, 53}, {5, 54}, {7, 432}, {0, kValueMapEnd},
};
const ValueMapEntry kTdmPaperFreeSizeTrayMap[4] = {
    {1, 2}, {3, 3}, {4, 4}, {0, kValueMapEnd},
};
const ValueMapEntry kTdmPaperFreeSizeOrientMap[3] = {
    {1, 2351}, {2, 2352}, {0, kValueMapEnd},
};
const ValueMapEntry kTdmPrintFreeSizeTrayMap[4] = {
    {1, 2}, {3, 3}, {4, 4}, {0, kValueMapEnd},
};
const ValueMapEntry kTdmPrintFreeSizeOrientMap[3] = {
    {1, 2351}, {2, 2352}, {0, kValueMapEnd},
};
const ValueMapEntry kTdmPassModeMap[6] = {
    {0, 811}, {2, 813}, {1, 812}, {3, 814}, {4, 815}, {0, kValueMapEnd},
};
const ValueMapEntry kTdmDitherEDTypeMap[3] = {
    {0, 27354}, {1, 27355}, {0, kValueMapEnd},
};
const ValueMapEntry kTdmPaperFitTypeMap[5] = {
    {1, 27358}, {2, 27359}, {3, 27360}, {4, 27361}, {0, kValueMapEnd},
};
const ValueMapEntry kTdmSpoolTypeMap[4] = {
    {1, 27362}, {2, 27363}, {3, 27364}, {0, kValueMapEnd},
};
const ValueMapEntry kWdmFreeSizeTrayMap[4] = {
    {1, 2}, {3, 3}, {4, 4}, {0, kValueMapEnd},
};
const ValueMapEntry kWdmFreeSizeOrientMap[3] = {
    {1, 2328}, {2, 2329}, {0, kValueMapEnd},
};
const ValueMapEntry kWdmWmEffectMap[5] = {
    {0, 188}, {1, 189}, {2, 190}, {3, 191}, {0, kValueMapEnd},
};
const ValueMapEntry kWdmWmPosiMap[15] = {
    {0, 157}, {1, 158}, {2, 159}, {4, 160}, {8, 161}, {16, 162}, {32, 163}, {64, 246}, {65, 247}, {66, 248}, {68, 249}, {72, 250}, {80, 251}, {96, 252}, {0, kValueMapEnd},
};
const ValueMapEntry kWdmWmColorMap[8] = {
    {0, 192}, {1, 193}, {2, 194}, {3, 195}, {4, 196}, {5, 197}, {6, 198}, {0, kValueMapEnd},
};
const ValueMapEntry kWdmWmFontStyleMap[5] = {
    {0, 184}, {1, 185}, {2, 186}, {3, 187}, {0, kValueMapEnd},
};
const ValueMapEntry kWdmNUPTypeMap[19] = {
    {1, 207}, {2, 208}, {3, 221}, {33, 209}, {34, 210}, {37, 211}, {38, 212}, {65, 213}, {66, 214}, {69, 215}, {70, 216}, {97, 217}, {98, 218}, {101, 219}, {102, 220}, {32769, 222}, {32770, 223}, {32771, 224}, {0, kValueMapEnd},
};
const ValueMapEntry kWdmDuplexTypeMap[10] = {
    {3, 226}, {2, 227}, {1, 225}, {18, 230}, {19, 229}, {17, 228}, {21, 233}, {22, 232}, {20, 231}, {0, kValueMapEnd},
};
const ValueMapEntry kTdmTray1PaperMap[30] = {
    {0, 204}, {8, 40}, {9, 41}, {11, 42}, {70, 43}, {43, 44}, {82, 520}, {12, 45}, {13, 46}, {88, 47}, {1, 48}, {5, 49}, {6, 50}, {3, 51}, {73, 521}, {74, 522}, {71, 523}, {91, 524}, {36, 525}, {384, 109}, {385, 110}, {386, 111}, {387, 112}, {388, 113}, {389, 114}, {390, 115}, {391, 116}, {392, 117}, {393, 118}, {0, kValueMapEnd},
};
const ValueMapEntry kTdmTray2PaperMap[30] = {
    {0, 204}, {8, 40}, {9, 41}, {11, 42}, {70, 43}, {43, 44}, {82, 520}, {12, 45}, {13, 46}, {88, 47}, {1, 48}, {5, 49}, {6, 50}, {3, 51}, {73, 521}, {74, 522}, {71, 523}, {91, 524}, {36, 525}, {384, 109}, {385, 110}, {386, 111}, {387, 112}, {388, 113}, {389, 114}, {390, 115}, {391, 116}, {392, 117}, {393, 118}, {0, kValueMapEnd},
};
const ValueMapEntry kTdmTray1MediaMap[11] = {
    {0, 204}, {1, 10}, {259, 29}, {3, 27}, {2, 13}, {273, 30}, {275, 34}, {274, 33}, {276, 35}, {257, 15}, {0, kValueMapEnd},
};
const ValueMapEntry kTdmTray2MediaMap[4] = {
    {0, 204}, {1, 10}, {259, 29}, {0, kValueMapEnd},
};

}  // namespace tavl
