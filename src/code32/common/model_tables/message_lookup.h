// Lookups in a context's message table (or the template's when the context is null, where allowed).
#pragma once

#include <cstdint>

#include "common/model_tables/message_table.h"
#include "common/context/printer_context.h"

namespace tavl {

// Number of rows of the context's message table; 0 for a null context.
int GetMessageCount(const PrinterContext* context);
// The index-th row of the context's message table; null for a null context or an index out of range.
const MessageRecord* GetMessageRecord(const PrinterContext* context, int index);
// The row with that message id; null when none.
const MessageRecord* FindMessage(const PrinterContext* context, uint16_t messageId);
// The row with that key name (case-sensitive); null when none or the name is null.
const MessageRecord* FindMessageByName(const PrinterContext* context, const char* name);

}  // namespace tavl
