// Paper-code predicates: custom sizes, the "same as source" output paper, custom-size slots.
#pragma once

#include <cstdint>

#include "platform/base/win_types.h"

namespace tavl {

struct PrinterContext;

// tdmOutPaperSize's code for "the same paper as the source paper".
constexpr uint16_t kSameSizeOutputPaper = 1024;

// True for 1024: the output paper is the source paper.
bool IsSameSizeOutputPaper(LONG_PTR code);
// True for the user's custom sizes 384-393, the print custom size 448 and DMPAPER_USER (256).
bool IsCustomPaperSize(LONG_PTR code);
// Whether the code is the paper of one of the custom-size slots; 0 is never found.
bool FindFreeSizePaper(PrinterContext* context, LONG_PTR paper);
// The slot (0-9) of the user custom size that dmPaperSize (setting 8) or tdmOutPaperSize (46)
// holds; -1 when it holds none.
int GetFreeSizeIndexOfPaper(PrinterContext* context);
int GetFreeSizeIndexOfOutputPaper(PrinterContext* context);

}  // namespace tavl
