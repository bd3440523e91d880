// The context's three-deep DevModeStack and the copy of its setting table.
#pragma once

#include "platform/base/win_types.h"

namespace tavl {

struct PrinterContext;
struct SettingItemTable;

// Saves the whole device mode and the change flags in slot 0 (the oldest of three saved states is
// lost on a fourth push); feature notification 26. False for a context without stack.
bool PushDevMode(PrinterContext* context);
// With restore, copies slot 0 back over the device mode and change flags, clears the dirty flag and
// every setting's changed bits (feature notification 27). Either way the stack moves up one, slot 2
// keeping its content. Nothing is restored from a slot no push filled; false then.
bool PopDevMode(PrinterContext* context, bool restore);

// A copy of every row of the table (keys, storage kinds, state words); null without memory.
SettingItemTable* CopySettingItemTable(const SettingItemTable* table);
// Copies the rows back into the context's table and frees the copy; a null copy does nothing.
void RestoreSettingItemTable(PrinterContext* context, SettingItemTable* copy);

}  // namespace tavl
