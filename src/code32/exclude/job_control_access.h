// The application library's direct access to the job-control library: one value read or written
// per call, the library loaded and freed within it; and the exchange of job values for a context
// (the common exchange on NT, value by value on the 9x platform).
#pragma once

#include <cstdint>

#include "platform/base/win_types.h"

namespace tavl {
struct PrinterContext;
}

namespace tavl::exc {

// The most bytes one value read takes, by item code: 18 for 1, 3, 4, 7, 8; 34 for 2, 5; 130 for 6;
// 2 for any other code.
uint32_t JobControlReadLimit(uint32_t itemCode);

// Reads the value of the item into buffer (JobControlReadLimit(itemCode) bytes); a longer value is
// cut to limit / 2 - 1 characters and the text always ends within the buffer. 1 when a value was
// read, else 0 with buffer untouched.
int ReadJobControlValue(HANDLE printer, uint32_t itemCode, uint32_t selector, WCHAR* buffer);
// Hands bytes of data to the library for the item; 1 when the library was reached, else 0.
int WriteJobControlValue(HANDLE printer, uint32_t itemCode, uint32_t selector, const WCHAR* data, uint32_t bytes);

// The masked job values into the context's settings; see the .cpp for the result.
uint32_t LoadJobControlValues(PrinterContext* context, uint32_t mask);
// One job value (a single mask bit) from the context's settings to the library.
void StoreJobControlValue(PrinterContext* context, uint32_t bit);

}  // namespace tavl::exc
