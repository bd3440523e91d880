// Least working stand-ins for operations of other areas that the model's option rules call.
#include "common/model_tables/model_rules_needs.h"

namespace tavl {

// No regional paper is known yet: 0, which lists the papers of the regions other than A4 and Letter.
LONG_PTR GetRegionalOutputPaper(PrinterContext*) { return 0; }

}  // namespace tavl
