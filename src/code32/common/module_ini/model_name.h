// The printer's model name: the driver name's entry of the model INI's "Models" section.
#pragma once

#include <cstddef>

#include "platform/base/win_types.h"

namespace tavl {

struct PrinterContext;

// Moves text past its leading blanks and tabs in place; returns text (null for null).
WCHAR* SkipLeadingBlanks(WCHAR* text);
// Reads the model name anew into the work area's model-name text (at most 32 characters, leading
// blanks skipped); the text, or null when it is empty.
const WCHAR* GetModelName(PrinterContext* context);
// The same for a printer handle into destination (capacity characters); destination, or null when
// the name is empty or an argument is missing.
WCHAR* CopyModelName(HANDLE printer, WCHAR* destination, size_t capacity);

}  // namespace tavl
