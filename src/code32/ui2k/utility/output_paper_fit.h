// The output paper kept in step with the regional paper after the print method or the initial
// settings changed.
#pragma once

namespace tavl {

struct PrinterContext;

// When the job is to be fitted to the regional paper, "same as source" becomes the regional output
// paper (and the refresh action 1 runs); otherwise a regional output paper becomes "same as source"
// and, unless scaling of a type other than 2 is on, both scale values become 100.
void FitOutputPaperToRegion(PrinterContext* context);

}  // namespace tavl
