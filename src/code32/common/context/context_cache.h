// The per-process cache of two parked printer contexts, taken back by an identical open.
#pragma once

#include <cstdint>

#include "platform/base/win_types.h"

namespace tavl {

struct PrinterContext;

// How long a parked context may be taken back: one parked longer is destroyed.
constexpr DWORD kContextCacheLifetimeMs = 500;

// The parked context opened for the same printer handle, kind-and-flags (0 only), access word and
// printer name; it leaves its slot. Null in terminal-services mode or when none matches. Expired
// contexts are destroyed first.
PrinterContext* TakeCachedContext(HANDLE printer, uint16_t kindAndFlags, uint32_t accessWord);
// Decides the fate of a closing context: null when it was parked, else the context the caller must
// destroy (the closing context itself, or the former occupant of the second slot it displaced).
// Never parks in terminal-services mode, with job-stacker bit 0 set, or with keep non-zero. A context
// that is parked already leaves its slot and is returned, so that no slot holds a destroyed context.
PrinterContext* CacheContext(PrinterContext* context, uint16_t keep);
// Destroys the parked contexts: all of them when all is non-zero, else those parked more than
// kContextCacheLifetimeMs ago (the tick difference taken in unsigned arithmetic).
void FlushContextCache(uint32_t all);
// Empties the slot that holds the context, if any; true when it was parked. Called before a context
// is destroyed by any path.
bool LeaveContextSlot(const PrinterContext* context);
// Whether the context is parked in a slot now.
bool IsContextParked(const PrinterContext* context);

}  // namespace tavl
