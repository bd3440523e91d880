// The context's language and common-bitmap resource DLLs and the strings loaded from them.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/base/win_types.h"

namespace tavl {

struct PrinterContext;

// Whether LoadDriverString adds the current value to the strings that carry one.
enum class ExpandValue { No, Yes };

// The context's language resource DLL, loaded on first use; null when it cannot be loaded (the
// next call tries again).
HMODULE LoadLanguageResourceDll(PrinterContext* context);
// The same for the language-neutral common-bitmap DLL.
HMODULE LoadBitmapResourceDll(PrinterContext* context);
// Frees both DLLs of the context and forgets them.
void FreeResourceDlls(PrinterContext* context);

// Empties buffer, then loads string id from the language resource DLL (at most capacity - 1
// characters, terminated); with ExpandValue::Yes the current value of a value-bearing string is
// added within capacity. Without the DLL the buffer stays empty.
void LoadDriverString(PrinterContext* context, uint16_t id, WCHAR* buffer, size_t capacity,
                      ExpandValue expand);

}  // namespace tavl
