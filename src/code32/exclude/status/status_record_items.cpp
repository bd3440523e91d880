// The handlers of the status items with records of their own.
#include "exclude/status/status_record_items.h"

namespace tavl::exc {

// Until these items are built they answer as items without handlers: a set fails with the general
// error and a get returns -1.
StatusHandlers GetRecordItemHandlers(uint32_t) { return {nullptr, nullptr, nullptr}; }

}  // namespace tavl::exc
