// The regional standard output paper and the paper a job is printed on.
#pragma once

#include <cstdint>

#include "platform/base/win_types.h"

namespace tavl {

struct PrinterContext;

// Output paper codes of tdmOutPaperSize beside the DMPAPER codes.
enum : int32_t {
    kOutPaperSameAsSource = 1024,
    kOutPaperFirstRegional = 1025,
    kOutPaperLastRegional = 1028,
};

// 1 when ((tdmDriverType and tdmLocaleID both non-zero) XOR tdmHiddenFunc16) is 1, else 0.
int IsLetterPaperRegion(PrinterContext* context);
// The regional standard output paper: the feature modules' answer to notification 54 chooses the
// small (answer 1) or large size, the region the family: Letter (1) or Tabloid (3) in a Letter
// region, else A4 (9) or A3 (8).
int32_t GetRegionalOutputPaper(PrinterContext* context);
// 1 when a job on "same as source" or a regional output paper is to be fitted to the regional
// paper: the front function bit 8 and the A4-fit choice are on, the print method is neither 5 nor
// 7, scaling is off or of type 2, and dmPaperSize differs from the regional paper but is listed
// for it. Otherwise 0.
int ShouldFitToRegionalPaper(PrinterContext* context);
// The paper the job is printed on: for "same as source" (1024) dmPaperSize, or the regional paper
// when the job is fitted to it; for 1025-1028 the regional paper; else tdmOutPaperSize itself.
int32_t GetEffectiveOutputPaper(PrinterContext* context);

}  // namespace tavl
