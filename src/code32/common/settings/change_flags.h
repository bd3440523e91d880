// The context's change-flag word: one pending refresh code in the low 16 bits, group flags above.
#pragma once

#include <cstdint>

namespace tavl {

struct PrinterContext;

// Value 0 clears the whole word. Otherwise, when the value has bits in its low 16 bits, the word's
// low 16 bits (the pending code) are first cleared; then the value is ORed in.
void RaiseChangeFlags(PrinterContext* context, uint32_t value);
// The word; 0 for a context without work area.
uint32_t GetChangeFlags(const PrinterContext* context);
// Clears the bits in the word; when any of bits 28-31 is among them, the same bits are also
// cleared in the three saved copies of the device-mode stack.
void ClearChangeFlags(PrinterContext* context, uint32_t bits);

}  // namespace tavl
